// What the game says aloud. Every text goes through SpeakIt, which speaks only while sound
// effects are on; texts queue and never cut into each other.

#include "game/Game.h"

void Game::SpeakIt(const QString &text)
{
    // ps.soundon must be exactly 1. Any other value, or a quit in progress, drops the text without
    // a word.
    if (ps.soundon != 1 || quitting())
        return;
    m_platform.speech.say(text);
}

void Game::SpellIt(const QString &word)
{
    QString spelled;
    // Spaces are dropped and each other character is followed by a full stop, comma and space, so
    // "to be" is spoken as "t., o., b., e., ", one letter at a time.
    for (const QChar c : word) {
        if (c == u' ')
            continue;
        spelled += c;
        spelled += QStringLiteral("., ");
    }
    SpeakIt(spelled);
}

void Game::speakcurrentcategory()
{
    switch (ps.wordsource) {
    case 0:
        SpeakIt(QStringLiteral("The Category is Enter Word."));
        break;
    case 1:
        SpeakIt(QStringLiteral("The Category is Use Random Words."));
        break;
    case 2:
        SpeakIt(QStringLiteral("The Category is Use Photo Words."));
        break;
    case 3:
        // value() yields an empty name for a missing index instead of failing. The custom case
        // below instead checks its index and says nothing when the index is out of range.
        SpeakIt(QStringLiteral("The Category is ") + BuiltInCategories.value(ps.builtincatindex) + QStringLiteral("."));
        break;
    case 4:
        if (ps.customcatindex >= 0 && ps.customcatindex < qint64(CustomCategories.size()))
            SpeakIt(QStringLiteral("The Category is ") + CustomCategories[std::size_t(ps.customcatindex)] +
                    QStringLiteral("."));
        break;
    default:
        break;
    }
}

void Game::speakthegamestate()
{
    speakcurrentcategory();
    SpeakIt(QStringLiteral("Maximum Guesses is set to ") + QString::number(ps.maxguesses) + QStringLiteral("guesses."));
    SpeakIt(QString::number(guesstogo) + QStringLiteral(" guesses remaining."));
    SpeakIt(isgameinprogress() ? QStringLiteral("The game is in progress.")
                               : QStringLiteral("No letters have been guessed yet."));
}

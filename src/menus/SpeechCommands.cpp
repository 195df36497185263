/*
 * Turns the game's counters and texts into spoken sentences for the Speech menu. Each command
 * first calls StopTheTimer on the shared Game, then passes text to SpeakIt or to one of the game's
 * own speaking methods. The letters-and-words command splits the puzzle text on blanks and speaks
 * each word separately. Until any letter of the puzzle is revealed it gives only lengths; after
 * that it also reads each character or says "blank".
 */
#include "menus/SpeechCommands.h"

#include "game/Game.h"

#include <cstdlib>

namespace {

QString number(qint64 n) { return QString::number(n); }

} // namespace

void SpeechCommands::speakRemainingGuesses()
{
    m_game.StopTheTimer();
    m_game.SpeakIt(number(m_game.guesstogo) + QStringLiteral(" guesses remaining."));
}

void SpeechCommands::speakCurrentCategory()
{
    m_game.StopTheTimer();
    m_game.speakcurrentcategory();
}

void SpeechCommands::speakGameState()
{
    m_game.StopTheTimer();
    m_game.speakthegamestate();
}

void SpeechCommands::speakCurrentStatistics()
{
    m_game.StopTheTimer();
    const Game &g = m_game;
    const qint64 streak = g.tempstreakcount;
    // A streak of -3 is spoken as "minus 3", not read from a leading "-" sign.
    const QString s = streak >= 0 ? number(streak) : QStringLiteral("minus ") + number(-streak);
    m_game.SpeakIt(QStringLiteral("Games: ") + number(g.tempwins + g.templosses) + QStringLiteral(", Wins: ") +
                   number(g.tempwins) + QStringLiteral(", Losses: ") + number(g.templosses) +
                   QStringLiteral(", Winning Streak: ") + s);
}

void SpeechCommands::speakCumulativeStatistics()
{
    m_game.StopTheTimer();
    const ThePrefsStruct &ps = m_game.ps;
    m_game.SpeakIt(QStringLiteral("Total Games: ") + number(ps.totalgames) + QStringLiteral(", Total Wins: ") +
                   number(ps.totalwins) + QStringLiteral(", Total Losses: ") + number(ps.totallosses) +
                   QStringLiteral(", Program Starts: ") + number(ps.programstarts));
}

void SpeechCommands::speakLettersAndWords()
{
    m_game.StopTheTimer();
    const Game &g = m_game;
    const qint64 n = g.numberofwords;
    // Only a count above 1 takes the plural, so 1 gives "1 word. " and 3 gives "3 words. ".
    m_game.SpeakIt(number(n) + (n > 1 ? QStringLiteral(" words. ") : QStringLiteral(" word. ")));

    // A character counts as revealed only when letterIndexOf gives it a slot and that slot of
    // letters is nonzero. Characters with no slot are read as "blank".
    const auto revealed = [&g](char32_t c) {
        const qint64 k = Game::letterIndexOf(c);
        return k >= 0 && g.letters[std::size_t(k)] != 0;
    };

    // The words of the puzzle, as runs of characters between blanks.
    QList<QList<char32_t>> words{{}};
    // Stays false until some character is revealed, and until then only lengths are spoken.
    bool showsALetter = false;
    // words starts with one empty word so the first character has somewhere to go, and each blank
    // opens a new one. "AB CD" gives [A,B] and [C,D].
    for (const char32_t c : g.theword.toUcs4()) {
        if (c == U' ') {
            words.append(QList<char32_t>());
            continue;
        }
        words.last().append(c);
        showsALetter = showsALetter || revealed(c);
    }

    for (qint64 i = 1; i <= n; ++i) {
        QString text = n > 1 ? QStringLiteral("Word ") + number(i) + QStringLiteral(", ") : QString();
        // Falls back to 0 letters when numberofletters holds fewer entries than numberofwords.
        const qint64 count = i - 1 < qint64(g.numberofletters.size()) ? g.numberofletters[std::size_t(i - 1)] : 0;
        text += number(count) + (count == 1 ? QStringLiteral(" letter, ") : QStringLiteral(" letters, "));
        // A word number past the split words gets its length only.
        if (showsALetter && i - 1 < words.size()) {
            for (const char32_t c : words[i - 1]) {
                if (revealed(c))
                    text += QString::fromUcs4(&c, 1) + QStringLiteral("., ");
                else
                    text += QStringLiteral("blank, ");
            }
        }
        // One SpeakIt per word, so each word is queued as its own utterance.
        m_game.SpeakIt(text);
    }
}

void SpeechCommands::speakInformationArea()
{
    m_game.StopTheTimer();
    m_game.SpeakIt(m_game.infotext);
}

void SpeechCommands::speakHint()
{
    m_game.StopTheTimer();
    // Falls back to HintTextNotAvailableString whenever hintAvailable is false.
    m_game.SpeakIt(m_game.hintAvailable() ? m_game.thenexthinttext : m_game.HintTextNotAvailableString);
}

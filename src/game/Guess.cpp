// A letter guess, its test against the word, and the end of a game.

#include "game/Game.h"

#include "assets/Assets.h"

namespace {

constexpr qint64 kTimeOutGuess = -100;

// Keeps a flag raised (a guess being resolved, the queue being worked through) until finish()
// or until the guard goes out of scope, also when a failure escapes.
class RaisedFlag {
public:
    explicit RaisedFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RaisedFlag() { m_flag = false; }
    void finish() { m_flag = false; }
    RaisedFlag(const RaisedFlag &) = delete;
    RaisedFlag &operator=(const RaisedFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

void Game::doguess(qint64 letterNumber)
{
    const qint64 i = letterNumber - 1;
    if (i < 0 || i > 25) {
        m_platform.alert.beep();
        return;
    }
    if (m_resolving) {
        // Once the game's result is known (its last guess gone, or its ending under way) a letter
        // guesses nothing more: it is refused as it comes, as a guess with none left is.
        if (m_ending || guesstogo < 1) {
            m_platform.alert.beep();
            return;
        }
        // While the game goes on, it waits its turn.
        m_queuedLetters.append({letterNumber, m_gameSerial});
        return;
    }
    if (letters[std::size_t(i)] == 1 || guesstogo < 1) {
        m_platform.alert.beep();
        return;
    }
    RaisedFlag resolving(m_resolving);
    letters[std::size_t(i)] = 1;
    if (ps.timerchoice != 0) {
        SecondsSinceGuess = 0;
        tick1flag = 0;
        tick2flag = 0;
        m_window.setGuessTimerEnabled(true);
        m_window.repaintNow(Area::TimerArea);
    }
    m_window.repaintNow(Area::WordArea);
    m_window.repaintLater(Area::LetterArea);
    dotheresult(testguess(i));
    resolving.finish();
    guessQueuedLetters();
}

void Game::guessQueuedLetters()
{
    // Only the outermost caller works through the queue, so letters go in the order they came.
    if (m_guessingQueue)
        return;
    if (quitting()) {
        m_queuedLetters.clear();  // the game is closing: they guess nothing
        return;
    }
    RaisedFlag guessing(m_guessingQueue);
    while (!m_queuedLetters.isEmpty() && !m_resolving) {
        const QueuedLetter next = m_queuedLetters.takeFirst();
        const std::size_t i = std::size_t(next.letterNumber - 1);
        if (next.gameSerial != m_gameSerial || ClickToContinueFlag) {
            // Its game has ended: the letter belonged to it and guesses nothing in the next.
            m_platform.alert.beep();
        } else if (letters[i] == 1) {
            // Used meanwhile, by the letter queued before it: as a used letter typed or pressed.
            if (ps.soundon == 1)
                m_platform.sound.play(assets::Scratch());
        } else {
            doguess(next.letterNumber);
        }
    }
}

qint64 Game::testguess(qint64 letterIndex)
{
    const QList<uint> chars = theword.toUcs4();
    const qsizetype length = qMin<qsizetype>(wordlength, chars.size());

    bool hit = false;
    for (qsizetype p = 0; p < length && !hit; ++p)
        hit = letterIndexOf(chars[p]) == letterIndex;

    if (hit) {
        playgotletter();
    } else {
        playmissletter();
        guesstogo -= 1;
        flashguessarea();
        // Closed during the flash: the game goes no further and is neither won nor lost.
        if (quitting())
            return 0;
        m_window.repaintNow(Area::GuessArea);
        if (guesstogo == 0) {
            if (ps.soundon == 1)
                m_platform.sound.play(assets::doordrop());
            if (facestate != -1) {
                facestate = -1;
                m_window.repaintNow(Area::FaceArea);
            }
        }
        m_window.repaintNow(Area::HangArea);
        if (guesstogo == 1 && ps.soundon == 1)
            m_platform.sound.play(assets::gasp());
    }

    bool complete = true;
    for (qsizetype p = 0; p < length && complete; ++p) {
        const qint64 k = letterIndexOf(chars[p]);
        complete = k < 0 || letters[std::size_t(k)] == 1;
    }
    if (complete)
        return 1;
    return guesstogo == 0 ? 2 : 0;
}

void Game::dotheresult(qint64 result)
{
    if (result != 1 && result != 2) {
        m_window.repaintNow(Area::MessageArea);
        return;
    }
    const bool won = result == 1;
    RaisedFlag ending(m_ending);
    // Letters still waiting their turn came too late for this game: refused now, with one beep,
    // rather than once the ending is over.
    if (!m_queuedLetters.isEmpty()) {
        m_queuedLetters.clear();
        m_platform.alert.beep();
    }

    StopTheTimer();
    drawhintarea(0);

    ps.totalgames += 1;
    if (won) {
        ps.totalwins += 1;
        tempwins += 1;
        tempstreakcount = tempstreakcount <= 0 ? 1 : tempstreakcount + 1;
    } else {
        ps.totallosses += 1;
        templosses += 1;
        tempstreakcount = tempstreakcount >= 0 ? -1 : tempstreakcount - 1;
    }
    m_window.repaintNow(Area::ScoreArea);

    const qint64 face = won ? 1 : -1;
    if (facestate != face) {
        facestate = face;
        m_window.repaintNow(Area::FaceArea);
    }

    if (won)
        playwingame();
    else
        playlosegame();

    if (EnterPictureFlag) {
        TimeToUseEnterPictureFlag = true;
        m_window.repaintNow(Area::CatPictArea);
    }
    if (ps.wordsource == 2 || ps.wordsource == 4) {
        TimeToUsePhotoPictureFlag = true;
        TimeToUseCustomPictureFlag = true;
        m_window.repaintNow(Area::CatPictArea);
    }

    if (!won) {
        // Reveal the missing letters one by one, in the order of their first occurrence.
        const QList<uint> chars = theword.toUcs4();
        const qsizetype length = qMin<qsizetype>(wordlength, chars.size());
        for (qsizetype p = 0; p < length; ++p) {
            const qint64 k = letterIndexOf(chars[p]);
            if (k < 0 || letters[std::size_t(k)] != 0)
                continue;
            letters[std::size_t(k)] = 1;
            m_window.repaintNow(Area::WordArea);
            m_window.repaintLater(Area::LetterArea);  // the letter is used: its icon shows it
            if (ps.soundon == 1)
                m_platform.sound.play(assets::showletter());
            delay(15);
            // Closed during the reveal: the game has been counted; nothing more is shown or heard.
            if (quitting())
                return;
        }
    }

    drawinfotext(thenextinfotext);

    // Speaking only queues the texts: the word display flashes while they are spoken, over the
    // jingle (the sound stream lowers the effects while a text plays).
    if (won ? ps.spellwordwon == 1 : ps.spellwordlost == 1)
        SpellIt(theword);
    if (won ? ps.speakwordwon == 1 : ps.speakwordlost == 1)
        SpeakIt(theword + QStringLiteral("."));
    if (won && ps.speakphrasewon == 1 && ps.numwinphrases > 0)
        SpeakIt(ps.winphrases(int(getrandomnumber(0, ps.numwinphrases - 1))));
    if (!won && ps.speakphraselost == 1 && ps.numlosephrases > 0)
        SpeakIt(ps.losephrases(int(getrandomnumber(0, ps.numlosephrases - 1))));

    flashwordarea();
    if (quitting())
        return;

    if (ps.speakinfo == 1)
        SpeakIt(thenextinfotext);

    ClickToContinueFlag = true;
    drawhintarea(3);
}

bool Game::isgameinprogress() const
{
    for (const qint64 used : letters)
        if (used == 1)
            return true;
    return false;
}

void Game::blowaguess()
{
    if (m_resolving)
        return;
    RaisedFlag resolving(m_resolving);
    dotheresult(testguess(kTimeOutGuess));
    resolving.finish();
    guessQueuedLetters();
}

bool Game::refuseNewGameWhileResolving()
{
    if (!m_resolving)
        return false;
    m_platform.alert.beep();
    return true;
}

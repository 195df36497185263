#pragma once
// The game half of the main window: its state and every operation that changes it. Game code
// never paints; it asks the window (WindowPort) to repaint areas and reaches the platform
// through its ports. The board's input handlers live here too: they only change state, ask
// for repaints and call into the game.

#include "game/GameState.h"
#include "game/WindowPort.h"
#include "platform/Ports.h"
#include "words/CustomWords.h"

#include <array>
#include <memory>

namespace words {
struct PhotoListing;
}

class Game : public GameState {
public:
    Game(Platform &platform, WindowPort &window);
    virtual ~Game() = default;
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    Platform &platform() { return m_platform; }
    WindowPort &window() { return m_window; }

    // --- The preferences record: defaults and checks (app/PrefsRules.cpp) ---
    void inittheprefs();
    bool checktheprefs();

    // --- Word rules and accent folding (game/WordRules.cpp) ---
    bool iswordok(const QString &word, bool showErrors);
    static bool islongphrasedivisible(const QString &phrase, qint64 &breakPosition);
    void parsewords();
    static QString getbasechar(const QString &character);
    // The letter (0 = A ... 25 = Z) a character of the word stands for once folded, or -1 for a
    // blank or anything that is no letter.
    static qint64 letterIndexOf(char32_t character);
    bool isallowableletter(const QString &character) const;

    // --- Sound effects, random numbers and waits (game/Effects.cpp) ---
    void playmissletter();
    void playgotletter();
    void playwingame();
    void playlosegame();
    qint64 getrandomnumber(qint64 low, qint64 high);
    // Waits while events are processed; returns at once when the game is closing.
    void delay(qint64 ticks);
    // The player has closed the game (or it ends after a failure): every wait returns at
    // once, and what was waiting goes no further: no sound, no speech, nothing counted.
    bool quitting() const { return m_platform.process.quitting(); }

    // --- Guess and end of game (game/Guess.cpp) ---
    void doguess(qint64 letterNumber);   // 1 = A ... 26 = Z
    qint64 testguess(qint64 letterIndex); // 0 = A ... 25 = Z, or -100 for a time-out
    void dotheresult(qint64 result);     // 0 goes on, 1 won, 2 lost
    bool isgameinprogress() const;
    void blowaguess();

    // While a guess or a time-out is being resolved (from doguess or blowaguess until
    // dotheresult returns), timer ticks do nothing and nothing may start a new game: one game
    // counts one result. Letters that arrive meanwhile are queued and guessed in order once it
    // has been resolved, while the same game goes on. Once the game's result is known (its last
    // guess gone, or its ending begun) a letter is refused with a beep as it arrives, and the
    // letters still queued are refused with one beep as the ending begins.
    bool isResolvingGuess() const { return m_resolving; }
    // For the commands that would start a new game: beeps and answers true while a guess is
    // being resolved.
    bool refuseNewGameWhileResolving();
    // The new game's word waits for a large photo folder to be listed (the message bar says so).
    bool isReadingPhotoFolder() const { return m_readingPhotoFolder; }
    // Counts the games started in this run; a press taken in one game never acts in the next.
    quint64 gameSerial() const { return m_gameSerial; }

    // --- New game and word choice (game/NewGame.cpp) ---
    void newgame();
    void getaword();

    // --- Guess timer (game/GuessTimer.cpp) ---
    void MyTimer_Action();
    void StopTheTimer();

    // --- Speech (menus/Speech.cpp) ---
    void SpeakIt(const QString &text);
    void SpellIt(const QString &word);
    void speakcurrentcategory();
    void speakthegamestate();

    // --- Board operations that game code calls (board/) ---
    void flashwordarea();
    void flashguessarea();
    void drawinfotext(const QString &text);
    void drawhintarea(qint64 kind);      // 0 nothing, 1 title, 2 hint, 3 continue
    void figurelettericonsxpositions(qint64 width);
    // A hint can be offered: the word has one and the hint mode allows it now.
    bool hintAvailable() const;

    // --- Board input (board/): a MouseDown result says whether the area takes the press ---
    bool LetterArea_MouseDown(qint64 x, qint64 y);
    void LetterArea_MouseDrag(qint64 x, qint64 y);
    void LetterArea_MouseUp(qint64 x, qint64 y);
    bool WordArea_MouseDown(qint64 x, qint64 y);
    bool WordUpDownArea_MouseDown(qint64 x, qint64 y);
    void WordUpDownArea_MouseUp(qint64 x, qint64 y);
    void WordUpDownArea_MouseDrag(qint64 x, qint64 y);
    bool LetterUpDownArea_MouseDown(qint64 x, qint64 y);
    void LetterUpDownArea_MouseDrag(qint64 x, qint64 y);
    void LetterUpDownArea_MouseUp(qint64 x, qint64 y);
    bool FaceArea_MouseDown(qint64 x, qint64 y);
    bool ScoreArea_MouseDown(qint64 x, qint64 y);
    bool TimerArea_MouseDown(qint64 x, qint64 y);
    void TimerArea_MouseDrag(qint64 x, qint64 y);
    void TimerArea_MouseUp(qint64 x, qint64 y);
    bool GuessArea_MouseDown(qint64 x, qint64 y);
    bool HangArea_MouseDown(qint64 x, qint64 y);
    bool CatPictArea_MouseDown(qint64 x, qint64 y);
    bool InfoTextArea_MouseDown(qint64 x, qint64 y);
    bool InfoTextArea_KeyDown(const QString &key);
    bool MessageArea_MouseDown(qint64 x, qint64 y);
    void MessageArea_MouseDrag(qint64 x, qint64 y);
    void MessageArea_MouseUp(qint64 x, qint64 y);

    // --- Built-in words and photo words (words/) ---
    void getcategoryword(qint64 category, QString &word, QString &information, QString &hint);
    qint64 getrandomcatword(qint64 category, qint64 count);
    qint64 getrandomphotonumber(qint64 count);
    static QString removeextension(const QString &name);
    // Fills the catalogue's captions, pictures, word lists and NumBuiltinCategories.
    void fillBuiltInCatalogue();

    // --- Custom words (words/CustomWords.cpp) ---
    bool getcustomcategoryword(QString &word, QString &information, QString &hint, QString &picture);

protected:
    Platform &m_platform;
    WindowPort &m_window;

private:
    template <std::size_t N>
    void playRandomSound(const std::array<SoundRef, N> &table);

    bool m_resolving = false;
    bool m_ending = false;  // dotheresult is ending a won or lost game
    bool m_readingPhotoFolder = false;
    quint64 m_gameSerial = 0;

    // Letters that arrived while a guess was being resolved, with the game they belong to.
    struct QueuedLetter {
        qint64 letterNumber;
        quint64 gameSerial;
    };
    QList<QueuedLetter> m_queuedLetters;
    bool m_guessingQueue = false;
    void guessQueuedLetters();
    // The game in which the letter strip's last press armed an icon: its release guesses only
    // in that game.
    quint64 m_letterPressSerial = 0;

    // The memory of the non-repeating pick of built-in words: one category at a time.
    struct CategoryPickMemory {
        std::array<quint8, 500> usedwords{};
        qint64 thelastcategory = -1;
        qint64 thelastwordmax = -1;
    } m_categoryPick;

    // The memory of the non-repeating pick of photos.
    struct PhotoPickMemory {
        std::array<quint8, 500> used{};
        qint64 lastCount = -1;
    } m_photoPick;

    // The custom word files, with the memory of their non-repeating pick.
    words::CustomWords m_customWords;

    // A photo word from the folder's listing; false when it breaks the word rules
    // (game/NewGame.cpp). A large folder is listed away from this thread: until its listing
    // arrives the new game waits for its word as for a guess being resolved.
    bool takePhotoWord(const words::PhotoListing &listing);
    // The last steps of getaword, once the word is there.
    void handOverWord(bool photoFailed);
    // Lives as long as this game: a listing that arrives later finds out whether it is wanted.
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};

// A word in capitals, one character at a time, so that every character stays one character
// (ß, ﬁ and ﬂ have no single capital and stay as they are).
QString toCapitals(const QString &text);

// The accented and special characters that count as letters, in their table order.
QStringList specialCharsTable();
// The accented capitals in the order of their cells in the letter sheet.
QStringList specialUppersTable();

#pragma once
// The game half of the main window: its state and every operation that changes it. Game code
// never paints; it asks the window (WindowPort) to repaint areas and reaches the platform
// through its ports.

#include "game/GameState.h"
#include "game/WindowPort.h"
#include "platform/Ports.h"

class Game : public GameState {
public:
    Game(Platform &platform, WindowPort &window);
    virtual ~Game() = default;
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    Platform &platform() { return m_platform; }
    WindowPort &window() { return m_window; }

    // --- The preferences record: defaults and checks ---
    void inittheprefs();
    bool checktheprefs();

    // --- Word rules and accent folding ---
    bool iswordok(const QString &word, bool showErrors);
    static bool islongphrasedivisible(const QString &phrase, qint64 &breakPosition);
    void parsewords();
    static QString getbasechar(const QString &character);
    bool isallowableletter(const QString &character) const;

    // --- Sound effects, random numbers and waits ---
    void playmissletter();
    void playgotletter();
    void playwingame();
    void playlosegame();
    qint64 getrandomnumber(qint64 low, qint64 high);
    void delay(qint64 ticks);

protected:
    Platform &m_platform;
    WindowPort &m_window;

private:
    template <std::size_t N>
    void playRandomSound(const std::array<SoundRef, N> &table);
};

// A word in capitals, one character at a time, so that every character stays one character
// (ß, ﬁ and ﬂ have no single capital and stay as they are).
QString toCapitals(const QString &text);

// The accented and special characters that count as letters, in their table order.
QStringList specialCharsTable();
// The accented capitals in the order of their cells in the letter sheet.
QStringList specialUppersTable();

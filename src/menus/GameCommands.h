#pragma once
// The menu commands that change the game: New Game, the word sources, the statistics resets,
// the two web pages, Reset Window Position, and the Speech menu's two category steppers.
//
// Every command but Reset Window Position stops the guess timer first. A command that would
// abandon a game in progress asks the game-reset question and goes on only after Yes (the
// steppers excepted); one that would start a new game while a guess is being resolved is
// refused with a beep.

#include <QString>

class Window1;

namespace menus {

// The author's web site, as set when the program was built; the two web-page commands open its
// root page and its "/amazon" page.
QString authorsSite();
QString amazonPage();
// What the player is told when no browser could be asked to open a page.
QString pageNotOpenedMessage(const QString &address);

} // namespace menus

class GameCommands {
public:
    explicit GameCommands(Window1 &window) : m_window(window) {}

    void newGame();
    // 0 entered word, 1 random words, 2 photo words.
    void useWordSource(int32_t source);
    void resetCurrentStatistics();
    void resetCumulativeStatistics();
    void visitAuthorsSite();
    void visitAmazon();
    // Left 5, top 50, 850 by 600; the guess timer keeps running.
    void resetWindowPosition();
    // The next (+1) or previous (-1) built-in category, wrapping at either end; from any other
    // word source the first category. Starts the new game at once and says the category.
    void stepCategory(int direction);

private:
    // The game-reset question when a game is in progress; false when the command must stop
    // (a guess being resolved, or an answer other than Yes).
    bool mayAbandonGame();
    // Hands the address to the player's browser; says so when none could take it.
    void openWebPage(const QString &address);

    Window1 &m_window;
};

#pragma once
// The main window: the game board with its twelve areas, the guess timer and the menu bar. It
// holds the whole game state (it is the Game) and is what game code asks to repaint (it is the
// WindowPort). One exists for the whole run.

#include "game/Game.h"
#include "game/WindowPort.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class BoardCanvas;
class GameWindows;
class InfoTextView;
class MenuBar1;
class QTimer;

class Window1 : public QMainWindow, public WindowPort, public Game {
    Q_OBJECT
public:
    // The board (the window's content below the menu bar) when the window is built; it is
    // never smaller and at most kMaximumSize in either direction.
    static constexpr int kBoardWidth = 850;
    static constexpr int kBoardHeight = 600;
    static constexpr int kMaximumSize = 32000;
    // Where the window goes when its stored place lies on no screen.
    static constexpr int kDefaultLeft = 5;
    static constexpr int kDefaultTop = 50;
    static constexpr int kTimerPeriodMs = 1000;

    // Builds the window: installs the menu bar (menuBar, or one of its own when none is given),
    // applies the window's settings, creates the twelve areas and the guess timer (running) with
    // their handlers and binds the menu commands. The start-up then runs Event_Open.
    explicit Window1(Platform &platform, MenuBar1 *menuBar = nullptr);
    ~Window1() override;

    // The main window of the run; nullptr while there is none.
    static Window1 *instance();

    // --- The controls, in the order they are created (also the tab order) ---
    BoardCanvas *LetterArea = nullptr;
    BoardCanvas *WordArea = nullptr;
    BoardCanvas *WordUpDownArea = nullptr;
    BoardCanvas *LetterUpDownArea = nullptr;
    BoardCanvas *FaceArea = nullptr;
    BoardCanvas *ScoreArea = nullptr;
    BoardCanvas *TimerArea = nullptr;
    BoardCanvas *GuessArea = nullptr;
    BoardCanvas *HangArea = nullptr;
    BoardCanvas *CatPictArea = nullptr;
    InfoTextView *InfoTextArea = nullptr;
    BoardCanvas *MessageArea = nullptr;
    QTimer *MyTimer = nullptr;

    // The menu bar; its menus and entries are members named as the items.
    MenuBar1 &menus() const { return *m_menuBar; }
    // The widget that holds the twelve areas.
    QWidget *board() const { return m_board; }
    QWidget *areaWidget(Area area) const;
    // The colour the board shows behind its areas.
    QColor windowBackground() const;

    // --- Window events ---
    // Open: fills the start tables.
    void Event_Open();
    // Close: stores the frame in the record, saves the preferences and quits.
    void Event_Close();
    // Activate: shows the chosen window colour.
    void Event_Activate();

    // --- Start tables (game/StartTables.cpp, words/BuiltinMenu.cpp) ---
    void initializestuff();
    void initializebuiltinwords();
    void initializecustomwords();

    // --- Applying the preferences and the maximum of guesses (game/ApplyPrefs.cpp) ---
    void postprefs();
    void changemaxguesses(qint64 n, bool announce);
    bool yesnocancel(const QString &question);

    // --- Menu commands, bound to their entries by name. Each returns true once it has run ---
    void AddMenuHandlers();
    bool _FileVisitAuthorsWebSite_Action();
    bool _AboutItem_Action();
    bool _AboutMenuItem_Action();
    bool _EditPreferences_Action();
    bool _HelpQuillgroveHelp_Action();
    bool _EnterWordItem_Action();
    bool _ResetCumulativeItem_Action();
    bool _ResetCurrentItem_Action();
    bool _UsePhotoItem_Action();
    bool _UseRandomItem_Action();
    bool _FileNew_Action();
    bool _Guess4Item_Action();
    bool _Guess6Item_Action();
    bool _Guess8Item_Action();
    bool _Guess10Item_Action();
    bool _Guess12Item_Action();
    bool _SpeechEditWinningPhrases_Action();
    bool _SpeechEditLosingPhrases_Action();
    bool _SpeechSelectandSpeakNextCategory_Action();
    bool _SpeechSelectandSpeakPreviousCategory_Action();
    bool _SpeechSpeakCumulativeStatistics_Action();
    bool _SpeechSpeakHint_Action();
    bool _SpeechSpeakCurrentCategory_Action();
    bool _SpeechSpeakCurrentStatistics_Action();
    bool _SpeechSpeakGameState_Action();
    bool _SpeechSpeakInformationArea_Action();
    bool _SpeechSpeakLettersandWords_Action();
    bool _SpeechSpeakRemainingGuesses_Action();
    bool _WordsMenuHelpItem_Action();
    bool _CustomWordsMenuHelpItem_Action();
    bool _FileResetWindowPosition_Action();
    bool _FileVisitAmazon_Action();

    // --- Menu enabling, check marks and the category items (menus/, words/) ---
    void Event_EnableMenuItems();
    void checkthewordmenu();
    void checkthemaxguessesmenu();
    bool DoBuilltinCategory(qint64 n);
    bool DoCustomCategory(qint64 n);

    // The dialogs and help windows, one of each at a time (dialogs/GameWindows.h).
    GameWindows &windows() { return *m_windows; }

    // --- The frame as the preferences record keeps it: the left and top edges of the window's
    // content and the width and height of its board ---
    QRect boardFrame() const;
    // Places the window so; a frame that lies on no screen keeps its size and takes the default
    // position.
    void setBoardFrame(const QRect &frame);
    // Brings the whole window, menu bar and frame included, onto a screen once the window
    // manager has framed it: a window larger than the screen is made smaller to fit it (never
    // below its smallest size), then it moves as little as needed (placeBoardOnScreens), so the
    // player can always take hold of it.
    void startFittingToScreens();

    // --- WindowPort ---
    void repaintNow(Area area) override;
    void repaintLater(Area area) override;
    void showInfoText(const QString &text) override;
    void setGuessTimerEnabled(bool enabled) override;
    bool guessTimerEnabled() const override;
    QSize areaSize(Area area) const override;
    void setWindowBackground(const QColor &colour) override;
    void runDialog(GameDialog dialog) override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    using MenuCommand = std::function<bool()>;

    // The two building steps.
    void Layout(MenuBar1 *menuBar);
    void CreateControls();

    BoardCanvas *addCanvas(const char *name, const QRect &rect, const char *locks,
                           void (*paint)(QPainter &, QSize, Game &));
    void bindMenuCommand(QAction *entry, MenuCommand command);
    // The commands of the game (menus/) and those that open a window (dialogs/).
    void bindGameCommands();
    void bindWindowCommands();
    // Clears the five MaxGuesses check marks, in menu order, and checks the one of n.
    void markMaxGuesses(qint64 n);
    int menuBarHeight() const;

    MenuBar1 *m_menuBar = nullptr;
    QWidget *m_board = nullptr;
    // Set once the start has given the window its stored frame (after the first game began).
    bool m_framePlaced = false;
    // Set while the start's placement still waits for the window manager's frame, so the whole
    // window is fitted to the screens once the frame is known.
    bool m_fitPending = false;
    // The board's place and size as last asked for (the record's terms), and the window's
    // content asked for with it.
    QRect m_askedBoard;
    QRect m_askedGeometry;
    void askGeometry(const QRect &content);
    // The place asked for before the fit, which the window manager may still carry out after it
    // (it was on its way when the window was framed): for a moment after the fit, a window that
    // comes to that place and size (or to one of them, the other still the fitted one) is taken
    // back to the fitted one. A place or size of the player's is kept.
    struct OvertakenPlace {
        QRect geometry;
        QDeadlineTimer until;
        int retaken = 0;
    };
    std::optional<OvertakenPlace> m_overtaken;
    void retakeFittedPlace();
    // The content of a window whose board stands at `board`, brought onto the screens; nothing
    // while the window is not framed yet.
    std::optional<QRect> fittedToScreens(const QRect &board) const;
    void fitToScreens();
    QHash<QString, MenuCommand> m_menuCommands;
    std::unique_ptr<GameWindows> m_windows;
};

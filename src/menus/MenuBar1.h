#pragma once
// The game's one menu bar: File, Edit, Words, CustomWords, MaxGuesses, Speech and Help. Every
// menu and every fixed entry carries its name (its object name) and is reached through the
// member of that name; the main window binds its commands to the entries by name.
//
// Shortcuts use Ctrl where a Mac would use Cmd. About, Preferences and Quit carry their
// platform roles, so a platform with an application menu shows them there; every other entry
// has no role. The category entries of the Words and CustomWords menus are appended at run time
// behind the fixed entries (8 and 2 of them).

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>

class QMenu;

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    static constexpr int kWordsMenuFixedEntries = 8;
    static constexpr int kCustomWordsMenuFixedEntries = 2;

    explicit MenuBar1(QWidget *parent = nullptr);

    // The menu or fixed entry of that name (menus answer with their menu action); nullptr for
    // a name the menu bar does not have.
    QAction *entry(const QString &name) const;
    // Every fixed entry of every menu, separators included, in menu order.
    QList<QAction *> fixedEntries() const { return m_entries; }

    // The menus.
    QMenu *FileMenu = nullptr;
    QMenu *EditMenu = nullptr;
    QMenu *WordsMenu = nullptr;
    QMenu *CustomWordsMenu = nullptr;
    QMenu *MaxGuessesMenu = nullptr;
    QMenu *SpeechMenu = nullptr;
    QMenu *HelpMenu = nullptr;

    // File
    QAction *FileNew = nullptr;
    QAction *UntitledSeparator = nullptr;
    QAction *ResetCurrentItem = nullptr;
    QAction *ResetCumulativeItem = nullptr;
    QAction *UntitledSeparator1 = nullptr;
    QAction *FileVisitAuthorsWebSite = nullptr;
    QAction *FileVisitAmazon = nullptr;
    QAction *UntitledSeparator2 = nullptr;
    QAction *FileResetWindowPosition = nullptr;
    QAction *FileQuit = nullptr;
    // Edit
    QAction *EditUndo = nullptr;
    QAction *UntitledMenu1 = nullptr;
    QAction *EditCut = nullptr;
    QAction *EditCopy = nullptr;
    QAction *EditPaste = nullptr;
    QAction *EditClear = nullptr;
    QAction *UntitledMenu0 = nullptr;
    QAction *EditSelectAll = nullptr;
    QAction *AboutMenuItem = nullptr;
    QAction *EditPreferences = nullptr;
    // Words
    QAction *WordsMenuHelpItem = nullptr;
    QAction *UntitledSeparator9 = nullptr;
    QAction *EnterWordItem = nullptr;
    QAction *UntitledSeparator0 = nullptr;
    QAction *UseRandomItem = nullptr;
    QAction *UntitledSeparator3 = nullptr;
    QAction *UsePhotoItem = nullptr;
    QAction *UntitledSeparator4 = nullptr;
    // CustomWords
    QAction *CustomWordsMenuHelpItem = nullptr;
    QAction *UntitledSeparator10 = nullptr;
    // MaxGuesses
    QAction *Guess4Item = nullptr;
    QAction *Guess6Item = nullptr;
    QAction *Guess8Item = nullptr;
    QAction *Guess10Item = nullptr;
    QAction *Guess12Item = nullptr;
    // Speech
    QAction *SpeechSpeakRemainingGuesses = nullptr;
    QAction *SpeechSpeakCurrentCategory = nullptr;
    QAction *SpeechSpeakGameState = nullptr;
    QAction *SpeechSpeakCurrentStatistics = nullptr;
    QAction *SpeechSpeakCumulativeStatistics = nullptr;
    QAction *SpeechSpeakLettersandWords = nullptr;
    QAction *SpeechSpeakInformationArea = nullptr;
    QAction *SpeechSpeakHint = nullptr;
    QAction *UntitledSeparator6 = nullptr;
    QAction *SpeechSelectandSpeakPreviousCategory = nullptr;
    QAction *SpeechSelectandSpeakNextCategory = nullptr;
    QAction *UntitledSeparator8 = nullptr;
    QAction *SpeechEditWinningPhrases = nullptr;
    QAction *SpeechEditLosingPhrases = nullptr;
    // Help
    QAction *HelpQuillgroveHelp = nullptr;
    QAction *AboutItem = nullptr;

private:
    // Each builds one menu, in the order of the bar.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void Untitled6();

    QMenu *addNamedMenu(const char *name, const QString &caption);
    QAction *addEntry(QMenu *menu, const char *name, const QString &caption,
                      const QKeySequence &shortcut = {}, QAction::MenuRole role = QAction::NoRole);
    QAction *addSeparator(QMenu *menu, const char *name);

    QList<QAction *> m_entries;
};

// A caption made from data (a category name, a file name): "&" stands for itself and marks no
// mnemonic.
QString menuCaption(const QString &text);

// Sets or clears an entry's check mark. An entry is checkable only while it carries the mark, so
// no style draws an empty box beside the others, and Qt's own toggle of a chosen entry can only
// ever take a mark away (the command puts the marks where the game says). An entry's icon is
// drawn with the mark over it while it carries the mark.
void setMenuMark(QAction *entry, bool checked);

/*
 * Builds the game's menu bar from seven menus, one Untitled method per menu, called in bar order
 * by the constructor. It also provides two free helpers: one for captions and one for check marks.
 * addNamedMenu gives a menu and its menu action the same object name. addEntry and addSeparator
 * create each entry as a child of its menu, name it and append it to m_entries, so entry() finds
 * any fixed entry or menu by name and fixedEntries() lists them in creation order. setMenuMark
 * keeps an entry's own icon in a dynamic property while the entry shows a marked copy, and puts it
 * back when the mark goes.
 */
#include "menus/MenuBar1.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QMenu>
#include <QVariant>

namespace {

// Combines Ctrl with one key; for example, ctrl(Qt::Key_N) gives the Ctrl+N shortcut of New Game.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

} // namespace

// Qt reads a single ampersand as a mnemonic marker and shows a doubled one as a plain ampersand,
// so "Salt & Pepper" becomes "Salt && Pepper" and is shown as "Salt & Pepper" with no underlined
// letter.
QString menuCaption(const QString &text)
{
    QString caption = text;
    // Every ampersand is doubled, even one already doubled: "a&&b" becomes "a&&&&b" and is shown
    // as "a&&b", so the text appears exactly as given.
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

namespace {

// Where a checked entry keeps its own icon while it shows the marked one.
constexpr char kIconAside[] = "qgIconAside";

// The entry's icon with a check mark drawn over its lower right: the icon a little smaller in
// the upper left, the mark in the menu's text colour on a rim of its background colour, so it
// reads on the icon, on the menu and on the highlight alike. Drawn for plain and double density
// screens.
QIcon markedIcon(const QIcon &icon)
{
    constexpr int kSide = 16;     // the menus' icon size
    constexpr int kInner = 12;    // the icon's own picture inside it
    const QPalette colours = QGuiApplication::palette();
    QIcon marked;
    // One pixmap per density. At 2.0 the pixmap is 32x32 device pixels, but with its device pixel
    // ratio set it paints in 16x16 logical units, so the same coordinates below serve both.
    for (const qreal density : {1.0, 2.0}) {
        QPixmap picture(QSize(kSide, kSide) * density);
        picture.setDevicePixelRatio(density);
        picture.fill(Qt::transparent);
        QPainter g(&picture);
        g.setRenderHint(QPainter::Antialiasing);
        // The icon is squeezed into the 12x12 upper left, which leaves a 4-pixel strip on the
        // right and bottom. The mark's path runs from x 6.5 to 15 and y 5.5 to 13.5, so it crosses
        // that strip and the icon's lower right corner.
        g.drawPixmap(QRect(0, 0, kInner, kInner), icon.pixmap(QSize(kInner, kInner), density));
        QPainterPath mark;
        mark.moveTo(6.5, 10.5);
        mark.lineTo(9.5, 13.5);
        mark.lineTo(15.0, 5.5);
        // The 4-wide background stroke goes first and the 2-wide text stroke over it, which leaves
        // a 1-pixel rim on each side; in the other order the wide stroke would cover the mark.
        g.strokePath(mark, QPen(colours.color(QPalette::Base), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.strokePath(mark, QPen(colours.color(QPalette::Text), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Ends painting before the pixmap is handed to the icon; otherwise the painter would stay
        // bound to it until the end of the loop body.
        g.end();
        // Both densities end up in one icon, and Qt picks the pixmap that matches the screen it
        // draws on.
        marked.addPixmap(picture);
    }
    return marked;
}

} // namespace

void setMenuMark(QAction *entry, bool checked)
{
    if (checked) {
        // Styles show the mark of an entry with an icon only as a frame around the icon, and
        // the icon (a category's information marker) must stay: while the entry is checked it
        // shows one icon drawn with both, its own and the mark.
        if (!entry->icon().isNull() && !entry->property(kIconAside).isValid()) {
            // Thanks to the property check above, a second call with checked true does not save
            // the already marked icon as the original. An entry with no icon skips this and gets
            // only the plain check.
            entry->setProperty(kIconAside, QVariant::fromValue(entry->icon()));
            // Built from the icon just saved, so the mark is always drawn over the original
            // picture, never over an earlier marked one.
            entry->setIcon(markedIcon(entry->icon()));
        }
        // Checkable comes first because QAction only lets a checkable action be checked.
        entry->setCheckable(true);
        entry->setChecked(true);
    } else {
        // Also fine for an entry that was never marked: the property is then invalid and the icon
        // is left as it is.
        entry->setChecked(false);
        entry->setCheckable(false);
        const QVariant aside = entry->property(kIconAside);
        if (aside.isValid()) {
            entry->setIcon(aside.value<QIcon>());
            // Setting a dynamic property to an invalid QVariant removes it, so a later mark saves
            // the icon afresh.
            entry->setProperty(kIconAside, QVariant());
        }
    }
}

MenuBar1::MenuBar1(QWidget *parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    // Each addMenu appends, so this call order fixes both the order of the menus on the bar and
    // the order of m_entries.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
}

QAction *MenuBar1::entry(const QString &name) const
{
    // Fixed entries are searched first and separators are included, since they carry names too.
    // Menu actions are not in m_entries, so a menu's name is only matched in the second loop.
    for (QAction *action : m_entries)
        if (action->objectName() == name)
            return action;
    // Null menus are skipped; that matters only if a lookup happens before the constructor has
    // built them all.
    for (QMenu *menu : {FileMenu, EditMenu, WordsMenu, CustomWordsMenu, MaxGuessesMenu, SpeechMenu, HelpMenu})
        if (menu && menu->objectName() == name)
            return menu->menuAction();
    return nullptr;
}

QMenu *MenuBar1::addNamedMenu(const char *name, const QString &caption)
{
    // Parented to the bar, so the menu is deleted with it.
    auto *menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    // The default text-heuristic role could move an action whose caption looks like About,
    // Preferences or Quit into a platform application menu; NoRole rules that out.
    menu->menuAction()->setMenuRole(QAction::NoRole);
    addMenu(menu);
    return menu;
}

QAction *MenuBar1::addEntry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                            QAction::MenuRole role)
{
    // The entry's parent is its menu, so it is deleted with the menu; m_entries only holds
    // pointers to it.
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setMenuRole(role);
    menu->addAction(action);
    // Recording the entry here is what makes entry() and fixedEntries() see it; actions added to
    // these menus by other means are not in the list.
    m_entries.append(action);
    return action;
}

QAction *MenuBar1::addSeparator(QMenu *menu, const char *name)
{
    auto *action = new QAction(menu);
    action->setObjectName(QLatin1String(name));
    // Separators count among the fixed entries. In Words, four commands and four separators make
    // kWordsMenuFixedEntries 8; in CustomWords, one command and one separator make 2.
    action->setSeparator(true);
    action->setMenuRole(QAction::NoRole);
    menu->addAction(action);
    m_entries.append(action);
    return action;
}

void MenuBar1::Untitled0()
{
    FileMenu = addNamedMenu("FileMenu", QStringLiteral("&File"));
    FileNew = addEntry(FileMenu, "FileNew", QStringLiteral("New Game"), ctrl(Qt::Key_N));
    UntitledSeparator = addSeparator(FileMenu, "UntitledSeparator");
    ResetCurrentItem = addEntry(FileMenu, "ResetCurrentItem", QStringLiteral("Reset Current Statistics..."));
    ResetCumulativeItem = addEntry(FileMenu, "ResetCumulativeItem", QStringLiteral("Reset Cumulative Statistics..."));
    UntitledSeparator1 = addSeparator(FileMenu, "UntitledSeparator1");
    FileVisitAuthorsWebSite = addEntry(FileMenu, "FileVisitAuthorsWebSite", QStringLiteral("Visit Author's Web Site..."));
    FileVisitAmazon = addEntry(FileMenu, "FileVisitAmazon", QStringLiteral("Visit Amazon..."));
    UntitledSeparator2 = addSeparator(FileMenu, "UntitledSeparator2");
    FileResetWindowPosition = addEntry(FileMenu, "FileResetWindowPosition", QStringLiteral("Reset Window Position"));
    // QuitRole lets a platform with an application menu move Quit there, with its Ctrl+Q shortcut.
    FileQuit = addEntry(FileMenu, "FileQuit", QStringLiteral("&Quit"), ctrl(Qt::Key_Q), QAction::QuitRole);
    // Quit is the application's: its shortcut works from whichever of the game's windows is
    // active, not only from the main window. A dialog that takes all input while its command
    // waits for it (Preferences, Enter Word, the phrase editors) holds it back, as it holds
    // back the menu bar; the About window, whose command does not wait, lets it through.
    FileQuit->setShortcutContext(Qt::ApplicationShortcut);
}

void MenuBar1::Untitled1()
{
    EditMenu = addNamedMenu("EditMenu", QStringLiteral("&Edit"));
    EditUndo = addEntry(EditMenu, "EditUndo", QStringLiteral("&Undo"), ctrl(Qt::Key_Z));
    UntitledMenu1 = addSeparator(EditMenu, "UntitledMenu1");
    EditCut = addEntry(EditMenu, "EditCut", QStringLiteral("Cu&t"), ctrl(Qt::Key_X));
    EditCopy = addEntry(EditMenu, "EditCopy", QStringLiteral("&Copy"), ctrl(Qt::Key_C));
    EditPaste = addEntry(EditMenu, "EditPaste", QStringLiteral("&Paste"), ctrl(Qt::Key_V));
    EditClear = addEntry(EditMenu, "EditClear", QStringLiteral("&Delete"));
    UntitledMenu0 = addSeparator(EditMenu, "UntitledMenu0");
    EditSelectAll = addEntry(EditMenu, "EditSelectAll", QStringLiteral("Select &All"), ctrl(Qt::Key_A));
    // About appears twice: here with AboutRole and in Help with no role. On a platform with an
    // application menu this one moves there, while the Help copy stays in Help.
    AboutMenuItem = addEntry(EditMenu, "AboutMenuItem", QStringLiteral("About Quillgrove..."), {}, QAction::AboutRole);
    EditPreferences =
        addEntry(EditMenu, "EditPreferences", QStringLiteral("Preferences..."), {}, QAction::PreferencesRole);
}

void MenuBar1::Untitled2()
{
    WordsMenu = addNamedMenu("WordsMenu", QStringLiteral("Words"));
    WordsMenuHelpItem = addEntry(WordsMenu, "WordsMenuHelpItem", QStringLiteral("Words Menu Help..."));
    UntitledSeparator9 = addSeparator(WordsMenu, "UntitledSeparator9");
    EnterWordItem = addEntry(WordsMenu, "EnterWordItem", QStringLiteral("Enter word..."), ctrl(Qt::Key_E));
    UntitledSeparator0 = addSeparator(WordsMenu, "UntitledSeparator0");
    UseRandomItem = addEntry(WordsMenu, "UseRandomItem", QStringLiteral("Use Random Words"), ctrl(Qt::Key_R));
    UntitledSeparator3 = addSeparator(WordsMenu, "UntitledSeparator3");
    UsePhotoItem = addEntry(WordsMenu, "UsePhotoItem", QStringLiteral("Use Photo Words"), ctrl(Qt::Key_P));
    // This trailing separator is the Words menu's eighth entry, so categories appended at run time
    // start at action index 8.
    UntitledSeparator4 = addSeparator(WordsMenu, "UntitledSeparator4");
}

void MenuBar1::Untitled3()
{
    CustomWordsMenu = addNamedMenu("CustomWordsMenu", QStringLiteral("CustomWords"));
    CustomWordsMenuHelpItem =
        addEntry(CustomWordsMenu, "CustomWordsMenuHelpItem", QStringLiteral("CustomWords Menu Help..."));
    // The help entry and this separator are the two fixed entries behind which custom categories
    // are appended.
    UntitledSeparator10 = addSeparator(CustomWordsMenu, "UntitledSeparator10");
}

void MenuBar1::Untitled4()
{
    MaxGuessesMenu = addNamedMenu("MaxGuessesMenu", QStringLiteral("MaxGuesses"));
    // Ctrl+1 to Ctrl+5 choose 4, 6, 8, 10 and 12 guesses; Ctrl+6 to Ctrl+0 go on in the Speech
    // menu, so each digit key is used once.
    Guess4Item = addEntry(MaxGuessesMenu, "Guess4Item", QStringLiteral("4 Guesses"), ctrl(Qt::Key_1));
    Guess6Item = addEntry(MaxGuessesMenu, "Guess6Item", QStringLiteral("6 Guesses"), ctrl(Qt::Key_2));
    Guess8Item = addEntry(MaxGuessesMenu, "Guess8Item", QStringLiteral("8 Guesses"), ctrl(Qt::Key_3));
    Guess10Item = addEntry(MaxGuessesMenu, "Guess10Item", QStringLiteral("10 Guesses"), ctrl(Qt::Key_4));
    Guess12Item = addEntry(MaxGuessesMenu, "Guess12Item", QStringLiteral("12 Guesses"), ctrl(Qt::Key_5));
}

void MenuBar1::Untitled5()
{
    SpeechMenu = addNamedMenu("SpeechMenu", QStringLiteral("Speech"));
    SpeechSpeakRemainingGuesses = addEntry(SpeechMenu, "SpeechSpeakRemainingGuesses",
                                           QStringLiteral("Speak Remaining Guesses"), ctrl(Qt::Key_6));
    SpeechSpeakCurrentCategory = addEntry(SpeechMenu, "SpeechSpeakCurrentCategory",
                                          QStringLiteral("Speak Current Category"), ctrl(Qt::Key_7));
    SpeechSpeakGameState =
        addEntry(SpeechMenu, "SpeechSpeakGameState", QStringLiteral("Speak Game State"), ctrl(Qt::Key_8));
    SpeechSpeakCurrentStatistics = addEntry(SpeechMenu, "SpeechSpeakCurrentStatistics",
                                            QStringLiteral("Speak Current Statistics"), ctrl(Qt::Key_9));
    SpeechSpeakCumulativeStatistics = addEntry(SpeechMenu, "SpeechSpeakCumulativeStatistics",
                                               QStringLiteral("Speak Cumulative Statistics"), ctrl(Qt::Key_0));
    SpeechSpeakLettersandWords = addEntry(SpeechMenu, "SpeechSpeakLettersandWords",
                                          QStringLiteral("Speak Letters and Words"), ctrl(Qt::Key_L));
    SpeechSpeakInformationArea = addEntry(SpeechMenu, "SpeechSpeakInformationArea",
                                          QStringLiteral("Speak Information Area"), ctrl(Qt::Key_I));
    SpeechSpeakHint = addEntry(SpeechMenu, "SpeechSpeakHint", QStringLiteral("Speak Hint"), ctrl(Qt::Key_T));
    UntitledSeparator6 = addSeparator(SpeechMenu, "UntitledSeparator6");
    SpeechSelectandSpeakPreviousCategory =
        addEntry(SpeechMenu, "SpeechSelectandSpeakPreviousCategory",
                 QStringLiteral("Select and Speak Previous Category"), ctrl(Qt::Key_BracketLeft));
    SpeechSelectandSpeakNextCategory = addEntry(SpeechMenu, "SpeechSelectandSpeakNextCategory",
                                                QStringLiteral("Select and Speak Next Category"),
                                                ctrl(Qt::Key_BracketRight));
    UntitledSeparator8 = addSeparator(SpeechMenu, "UntitledSeparator8");
    SpeechEditWinningPhrases =
        addEntry(SpeechMenu, "SpeechEditWinningPhrases", QStringLiteral("Edit Winning Phrases..."));
    SpeechEditLosingPhrases = addEntry(SpeechMenu, "SpeechEditLosingPhrases", QStringLiteral("Edit Losing Phrases..."));
}

void MenuBar1::Untitled6()
{
    HelpMenu = addNamedMenu("HelpMenu", QStringLiteral("Help"));
    HelpQuillgroveHelp = addEntry(HelpMenu, "HelpQuillgroveHelp", QStringLiteral("Quillgrove Help..."));
    AboutItem = addEntry(HelpMenu, "AboutItem", QStringLiteral("About Quillgrove..."));
}

// The help window with its topic list, the Words and CustomWords menu help windows and the
// About window: what they show, how they keep their controls in place when resized, that each
// exists once, and how they close.

#include "assets/Assets.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/GameWindows.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MenuHelpWindow.h"
#include "menus/MenuBar1.h"
#include "support/TestResources.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Help file base names, in the same order as kTopics. The _data rows pair them by index, so row n
// of the topic list is expected to show kHelpFiles[n] + ".txt". Both lists must keep the same
// length and order.
const QStringList kHelpFiles = {
    "qgh_programinfo", "qgh_file",   "qgh_preferences",     "qgh_words",  "qgh_customwords",
    "qgh_maxguesses",  "qgh_speech", "qgh_colorinfo", "qgh_languagesupport", "qgh_thanks",
};

// Captions expected in the help window's topic list, top to bottom. The opening test compares the
// whole list, so adding or reordering a topic means changing both this list and kHelpFiles.
const QStringList kTopics = {
    "Program Info", "File Menu",   "Preferences", "Words Menu",       "CustomWords Menu",
    "MaxGuesses Menu", "Speech Menu", "Color Info", "Language Support", "Thanks",
};

// A help text of its own for every file: markup that rich text would swallow, accented
// letters, and enough lines to scroll.
QString helpTextOf(const QString &file)
{
    // The first line holds tags, an ampersand and an accented letter. The text area's plain text
    // must equal this string exactly, so a window that rendered rich text or read the file other
    // than as UTF-8 would fail the comparison.
    QString text = QStringLiteral("<b>%1</b> & <a href=\"x\">café</a>\n").arg(file);
    // Two hundred lines make the text tall enough that scrollToEnd moves the bar above zero, which
    // several tests check. Putting the file name in each line keeps any two topics' texts
    // different.
    for (int line = 1; line <= 200; ++line)
        text += QStringLiteral("Line %1 of %2.\n").arg(line).arg(file);
    return text;
}

// A Resources folder with the test pictures and sounds and every help text, minus the files
// named in `missing`.
class HelpResources {
public:
    // First copies the top-level files of the catalogue folder, such as the pictures, then writes
    // one help text per name in kHelpFiles. A name listed in missing is skipped, so the window
    // later finds no such file.
    explicit HelpResources(const QStringList &missing = {})
    {
        const QDir from(testresources::catalogueFolder());
        for (const QString &name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), dir.filePath(name));
        for (const QString &file : kHelpFiles) {
            if (missing.contains(file))
                continue;
            // Each help text is saved as UTF-8 in "<name>.txt" beside the pictures. If the file
            // cannot be opened for writing, nothing is written and the name ends up absent, just
            // like a missing one.
            QFile out(dir.filePath(file + QStringLiteral(".txt")));
            if (out.open(QIODevice::WriteOnly))
                out.write(helpTextOf(file).toUtf8());
        }
    }
    // Deletes one file from the folder. Tests call it before opening the window, so the window
    // looks for a file that is gone.
    void remove(const QString &fileName) { QFile::remove(dir.filePath(fileName)); }
    QString path() const { return dir.path(); }

private:
    // QTemporaryDir deletes the folder and its contents when HelpResources is destroyed, so every
    // test starts from freshly written files.
    QTemporaryDir dir;
};

// The game's window over the fakes, reading its assets from a HelpResources folder.
struct HelpFixture {
    // Members are built in declaration order: f first, then resources from missing, and only then
    // this body. The body points the platform's resources folder at the temporary folder and calls
    // assets::setFolders before f.open(), so the window opens reading the test files.
    explicit HelpFixture(const QStringList &missing = {}) : resources(missing)
    {
        f.platform.resources = resources.path();
        assets::setFolders(&f.platform);
        f.open();
    }
    MenuBar1 &menus() { return f.window->menus(); }
    GameWindows &windows() { return f.window->windows(); }

    WindowFixture f;
    HelpResources resources;
};

// Names one of the four windows. The three helpers below map a Kind to its menu command, to the
// window GameWindows reports as open, and to its closing button.
enum class Kind { Help, WordsHelp, CustomWordsHelp, About };

// Of the two About actions, this picks AboutItem; bothAboutCommandsShowOneWindow covers
// AboutMenuItem. The nullptr after the switch is reached only for a value outside the enum.
QAction *commandOf(MenuBar1 &m, Kind kind)
{
    switch (kind) {
    case Kind::Help: return m.HelpQuillgroveHelp;
    case Kind::WordsHelp: return m.WordsMenuHelpItem;
    case Kind::CustomWordsHelp: return m.CustomWordsMenuHelpItem;
    case Kind::About: return m.AboutItem;
    }
    return nullptr;
}

// Returns the window of that kind that GameWindows currently holds. Tests treat a null result as
// "the window is closed".
QDialog *openWindowOf(GameWindows &w, Kind kind)
{
    switch (kind) {
    case Kind::Help: return w.openHelpWindow();
    case Kind::WordsHelp: return w.openWordsMenuHelpWindow();
    case Kind::CustomWordsHelp: return w.openCustomWordsMenuHelpWindow();
    case Kind::About: return w.openAboutWindow();
    }
    return nullptr;
}

// The static_casts rely on kind matching the window's real class, so pass the same kind the window
// was opened with. The About window is closed by its Thank You button.
QPushButton *closeButtonOf(QDialog *window, Kind kind)
{
    switch (kind) {
    case Kind::Help: return static_cast<HelpWindow *>(window)->closeButton();
    case Kind::WordsHelp:
    case Kind::CustomWordsHelp: return static_cast<MenuHelpWindow *>(window)->closeButton();
    case Kind::About: return static_cast<AboutWindow *>(window)->thankYouButton();
    }
    return nullptr;
}

// Opens the window by its menu command and waits until it is shown.
QDialog *openByMenu(HelpFixture &h, Kind kind)
{
    // A missing or disabled command yields null, so the caller's QVERIFY fails instead of the test
    // dereferencing a bad pointer.
    QAction *command = commandOf(h.menus(), kind);
    if (!command || !command->isEnabled())
        return nullptr;
    command->trigger();
    // The window is taken from GameWindows rather than from the action, so the test also checks
    // that the command registered the window there.
    QDialog *window = openWindowOf(h.windows(), kind);
    // Waits until the window system has shown the window. On a timeout it returns null, so later
    // geometry and grab checks only ever run on a shown window.
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

// Clicks a row of the list as the player would, with the given keys held.
void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // Clicks the row's centre in viewport coordinates, so the list's own mouse handling and
    // selection rules apply. Calling setCurrentRow would skip both.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, rect.center());
}

int selectedRow(QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    // Returns -1 when nothing is selected, which is the state right after the help window opens.
    // Otherwise it returns the row of the first selected item.
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Zero means the text is shown from its first line.
int scrollPosition(QPlainTextEdit *text) { return text->verticalScrollBar()->value(); }

void scrollToEnd(QPlainTextEdit *text)
{
    // Jumps straight to the maximum. A later value of 0 then proves the window itself reset the
    // scroll position.
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
}

// Whether two colours match within what JPEG compression leaves of a flat square.
bool near(const QColor &a, const QColor &b)
{
    // Each channel may differ by at most 8. For example, (200,10,10) is near (193,17,2), since the
    // differences are 7, 7 and 8. It is not near (191,10,10), where the red differs by 9.
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

// Counts only visible top-level widgets whose title matches exactly. A result of 1 therefore means
// one shown instance, and hidden windows with that title are ignored.
int topLevelCount(const QString &title)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            ++n;
    return n;
}

} // namespace

// Registers Kind with the meta-type system so that QTest::addColumn<Kind> and QFETCH can carry it
// in data rows.
Q_DECLARE_METATYPE(Kind)

class TestHelpWindows : public QObject {
    Q_OBJECT

private slots:
    // --- the help window ---

    void helpWindowOpensOnProgramInfoWithNoTopicChosen()
    {
        // At opening, the help window is 794 x 547 with no topic selected. It nevertheless shows
        // the Program Info text, from the top, read-only.
        HelpFixture h;
        auto *help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Quillgrove Help"));
        QCOMPARE(help->size(), QSize(794, 547));
        QListWidget *list = help->categoryList();
        QStringList captions;
        for (int row = 0; row < list->count(); ++row)
            captions << list->item(row)->text();
        QCOMPARE(captions, kTopics);
        QCOMPARE(selectedRow(list), -1);
        QCOMPARE(help->textArea()->toPlainText(), helpTextOf("qgh_programinfo"));
        QCOMPARE(scrollPosition(help->textArea()), 0);
        QVERIFY(help->textArea()->isReadOnly());
    }

    // Each topic shows its own file's text, whole, as plain text, from its first line, also
    // after the previous topic was scrolled down.
    void choosingATopicShowsItsText_data()
    {
        // One data row per topic, named after its caption, so a failure names the topic that
        // broke.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("file");
        for (int row = 0; row < kTopics.size(); ++row)
            QTest::addRow("%s", qPrintable(kTopics[row])) << row << kHelpFiles[row];
    }
    void choosingATopicShowsItsText()
    {
        QFETCH(int, row);
        QFETCH(QString, file);
        HelpFixture h;
        auto *help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        QListWidget *list = help->categoryList();
        // Start from another topic, scrolled to its end.
        clickRow(list, (row + 1) % kTopics.size());
        // Scroll only after the other topic's text is loaded, then check the bar moved. Otherwise
        // the later check that the chosen topic starts at 0 would prove nothing. The other topic
        // is (row + 1) % 10, so row 9 starts from row 0.
        scrollToEnd(help->textArea());
        QVERIFY(scrollPosition(help->textArea()) > 0);

        clickRow(list, row);
        QCOMPARE(selectedRow(list), row);
        QCOMPARE(help->textArea()->toPlainText(), helpTextOf(file));
        QCOMPARE(scrollPosition(help->textArea()), 0);
    }

    void choosingProgramInfoAfterOpeningShowsItFromTheTop()
    {
        HelpFixture h;
        auto *help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        // Program Info already shows here. Clicking its row must still reload the text and reset
        // the scroll, not be skipped as "no change".
        scrollToEnd(help->textArea());
        clickRow(help->categoryList(), 0);
        QCOMPARE(help->textArea()->toPlainText(), helpTextOf("qgh_programinfo"));
        QCOMPARE(scrollPosition(help->textArea()), 0);
    }

    // Once a topic is chosen, the player cannot leave the list without one.
    void theChosenTopicCannotBeCleared()
    {
        HelpFixture h;
        auto *help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        QListWidget *list = help->categoryList();
        // Row 3 is Words Menu, whose text comes from qgh_words.
        clickRow(list, 3);
        QCOMPARE(selectedRow(list), 3);

        // In several item-view selection modes, a Control-click toggles the clicked item off. The
        // choice must stay on row 3.
        clickRow(list, 3, Qt::ControlModifier);
        QCOMPARE(selectedRow(list), 3);
        // The list needs empty space below its last row at the default size, 20 pixels at least. A
        // click 15 pixels below the last row then lands on no item, which in some selection modes
        // clears the selection.
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        QVERIFY(last.bottom() + 20 < list->viewport()->height());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 15));
        QCOMPARE(selectedRow(list), 3);
        // The list takes the focus so the key press reaches it. Control+Space toggles the current
        // item in some selection modes, and the choice must still survive.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(selectedRow(list), 3);
        QCOMPARE(help->textArea()->toPlainText(), helpTextOf("qgh_words"));

        // The keyboard moves the choice.
        QTest::keyClick(list, Qt::Key_Down);
        // Down moves the choice from row 3 to row 4, CustomWords Menu, and the text follows it.
        QCOMPARE(selectedRow(list), 4);
        QCOMPARE(help->textArea()->toPlainText(), helpTextOf("qgh_customwords"));
    }

    // A missing help file shows an empty text, silently; the other texts are unaffected.
    void aMissingHelpFileShowsAnEmptyText_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("row");  // the topic to choose in the help window; -1: none
        // Row 1 is File Menu, whose qgh_file is withheld. The -1 rows instead check the text shown
        // at opening or in a menu help window.
        QTest::newRow("help window, File Menu") << Kind::Help << "qgh_file" << 1;
        QTest::newRow("help window, Program Info at opening") << Kind::Help << "qgh_programinfo" << -1;
        QTest::newRow("Words Menu Help") << Kind::WordsHelp << "qgh_words" << -1;
        QTest::newRow("CustomWords Menu Help") << Kind::CustomWordsHelp << "qgh_customwords" << -1;
    }
    void aMissingHelpFileShowsAnEmptyText()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, missing);
        QFETCH(int, row);
        // {missing} is a one-element list, so only that one help file is left out.
        HelpFixture h({missing});
        QDialog *window = openByMenu(h, kind);
        QVERIFY(window);
        if (kind == Kind::Help) {
            auto *help = static_cast<HelpWindow *>(window);
            if (row >= 0)
                clickRow(help->categoryList(), row);
            QCOMPARE(help->textArea()->toPlainText(), QString());
            // Row 9 is Thanks, whose file is present. This shows that a missing file does not stop
            // the window from reading the others afterwards.
            clickRow(help->categoryList(), 9);
            QCOMPARE(help->textArea()->toPlainText(), helpTextOf("qgh_thanks"));
        } else {
            QCOMPARE(static_cast<MenuHelpWindow *>(window)->textArea()->toPlainText(), QString());
        }
        // Nothing may be logged under message or beep, so a missing help file raises neither a
        // message nor a sound.
        QVERIFY(h.f.log.only({"message", "beep"}).isEmpty());
    }

    // The text's selection shows only while the text area has the focus.
    void theSelectionShowsOnlyWithTheFocus()
    {
        HelpFixture h;
        auto *help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        // The window must be active, because the comparison colour is the Active group's
        // Highlight, which a focused selection in an active window paints with.
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        helpwindows::HelpTextArea *text = help->textArea();
        const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // Grabs the rendered viewport and counts the pixels exactly equal to the highlight colour.
        // More than 100 means a visible selection, and 0 means none is painted.
        const auto highlighted = [&] {
            const QImage image = text->viewport()->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y) == highlight;
            return n;
        };
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        text->selectAll();
        QVERIFY(highlighted() > 100);
        // Moving focus to the list must hide the highlight entirely. The cursor still holds its
        // selection, so only the painting changes, and it comes back once focus returns.
        help->categoryList()->setFocus();
        QTRY_VERIFY(!text->hasFocus());
        QCOMPARE(highlighted(), 0);
        QVERIFY(text->textCursor().hasSelection());
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        QVERIFY(highlighted() > 100);
    }

    // --- the menu help windows ---

    void menuHelpWindowsShowTheirText_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("Words") << Kind::WordsHelp << "Words Menu Help" << "qgh_words";
        QTest::newRow("CustomWords") << Kind::CustomWordsHelp << "CustomWords Menu Help" << "qgh_customwords";
    }
    void menuHelpWindowsShowTheirText()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, title);
        QFETCH(QString, file);
        HelpFixture h;
        auto *window = static_cast<MenuHelpWindow *>(openByMenu(h, kind));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
        // The menu help windows open at 706 x 482, smaller than the help window's 794 x 547.
        QCOMPARE(window->size(), QSize(706, 482));
        QCOMPARE(window->textArea()->toPlainText(), helpTextOf(file));
        QCOMPARE(scrollPosition(window->textArea()), 0);
        QVERIFY(window->textArea()->isReadOnly());
    }

    // The help window and both menu help windows can be open at once, each once, beside the
    // game: none of them is modal.
    void theThreeHelpWindowsAreOpenTogetherBesideTheGame()
    {
        HelpFixture h;
        // The windows are opened one after another without closing any. A modal one would leave
        // activeModalWidget set below.
        for (Kind kind : {Kind::Help, Kind::WordsHelp, Kind::CustomWordsHelp}) {
            QDialog *window = openByMenu(h, kind);
            QVERIFY(window);
            QCOMPARE(window->windowModality(), Qt::NonModal);
        }
        QVERIFY(!QApplication::activeModalWidget());
        for (const char *title : {"Quillgrove Help", "Words Menu Help", "CustomWords Menu Help"})
            QCOMPARE(topLevelCount(QString::fromLatin1(title)), 1);
    }

    // --- resizing ---

    // The Close button keeps its distance from the bottom-right corner, the text area stretches,
    // the topic list lengthens, the picture stays; the window stops at 64 x 64.
    void resizingKeepsTheLockedControlsInPlace_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("size");
        // Pairs of requested and expected sizes. Sizes down to 64 x 64 are kept, and smaller ones
        // stop at the minimum, so 10 x 20 becomes 64 x 64.
        const QList<QPair<QSize, QSize>> sizes = {
            {{794, 547}, {794, 547}}, {{1200, 900}, {1200, 900}}, {{400, 300}, {400, 300}},
            {{200, 150}, {200, 150}}, {{64, 64}, {64, 64}},       {{10, 20}, {64, 64}},
        };
        // Only the Words menu help window is resized. Its layout stands for the CustomWords one,
        // which uses the same MenuHelpWindow class.
        for (Kind kind : {Kind::Help, Kind::WordsHelp})
            for (const auto &[asked, size] : sizes)
                QTest::addRow("%s %dx%d", kind == Kind::Help ? "help" : "menu help", asked.width(),
                              asked.height())
                    << kind << asked << size;
    }
    void resizingKeepsTheLockedControlsInPlace()
    {
        QFETCH(Kind, kind);
        QFETCH(QSize, asked);
        QFETCH(QSize, size);
        HelpFixture h;
        QDialog *window = openByMenu(h, kind);
        QVERIFY(window);
        window->resize(asked);
        // QTRY_COMPARE retries because the window system may apply a resize of a shown window only
        // after events are processed.
        QTRY_COMPARE(window->size(), size);
        const int w = size.width();
        const int hh = size.height();
        // The button is 80 x 20, with its left edge 100 pixels from the right and its top 40
        // pixels from the bottom. At 794 x 547 that puts it at (694, 507).
        QCOMPARE(closeButtonOf(window, kind)->geometry(), QRect(w - 100, hh - 40, 80, 20));
        if (kind == Kind::Help) {
            auto *help = static_cast<HelpWindow *>(window);
            // The text area keeps 20 pixels on the right and ends 52 pixels above the bottom. At
            // 794 x 547 it is 592 x 481. At 64 x 64, w - 202 is -138, so a zero width is expected.
            QCOMPARE(help->textArea()->geometry(), QRect(182, 14, qMax(0, w - 202), qMax(0, hh - 66)));
            QCOMPARE(help->pictureCanvas()->geometry(), QRect(20, 14, 120, 120));
            // The list starts 12 pixels below the 120-pixel picture and ends at the same bottom
            // edge as the text area. At a height of 547 it is 349 tall, from 146 to 495.
            QCOMPARE(help->categoryList()->geometry(), QRect(20, 146, 150, qMax(0, hh - 198)));
        } else {
            auto *menuHelp = static_cast<MenuHelpWindow *>(window);
            // With no topic list, the text area starts at x 166 yet still ends 20 pixels from the
            // right. At 706 x 482 it is 520 x 416.
            QCOMPARE(menuHelp->textArea()->geometry(), QRect(166, 14, qMax(0, w - 186), qMax(0, hh - 66)));
            QCOMPARE(menuHelp->pictureCanvas()->geometry(), QRect(20, 14, 120, 120));
        }
    }

    void windowKindsAndTitleBarButtons_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("help") << Kind::Help;
        QTest::newRow("Words Menu Help") << Kind::WordsHelp;
        QTest::newRow("CustomWords Menu Help") << Kind::CustomWordsHelp;
        QTest::newRow("About") << Kind::About;
    }
    void windowKindsAndTitleBarButtons()
    {
        QFETCH(Kind, kind);
        HelpFixture h;
        QDialog *window = openByMenu(h, kind);
        QVERIFY(window);
        const Qt::WindowFlags flags = window->windowFlags();
        // Every window has a close button in its title bar, but none can be maximised or switched
        // to full screen.
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
        if (kind == Kind::About) {
            QCOMPARE(window->windowType(), Qt::Dialog);
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            // Equal minimum and maximum fix the About window at 650 x 420. As a Dialog it has no
            // minimise button and takes all input.
            QCOMPARE(window->minimumSize(), QSize(650, 420));
            QCOMPARE(window->maximumSize(), QSize(650, 420));
            QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        } else {
            QCOMPARE(window->windowType(), Qt::Window);
            QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
            // The other windows can be resized from 64 x 64 up to 32000 x 32000, though without a
            // maximise button.
            QCOMPARE(window->minimumSize(), QSize(64, 64));
            QCOMPARE(window->maximumSize(), QSize(32000, 32000));
        }
    }

    // --- one of each ---

    // Choosing the command of an open window brings that same window to the front unchanged.
    void aSecondCommandShowsTheSameWindow_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Quillgrove Help") << Kind::Help;
        QTest::newRow("Words Menu Help") << Kind::WordsHelp;
        QTest::newRow("CustomWords Menu Help") << Kind::CustomWordsHelp;
    }
    void aSecondCommandShowsTheSameWindow()
    {
        QFETCH(Kind, kind);
        HelpFixture h;
        QDialog *first = openByMenu(h, kind);
        QVERIFY(first);
        // QPointer turns null if the dialog is deleted. A still-valid guard shows the second
        // command neither destroyed nor rebuilt the window; a pointer comparison alone could be
        // fooled by a new window at the same address.
        QPointer<QDialog> guard(first);
        QPlainTextEdit *text = nullptr;
        if (kind == Kind::Help) {
            auto *help = static_cast<HelpWindow *>(first);
            // Row 6 is Speech Menu. Its selection, the larger size and the scroll position are
            // state that the second command must leave alone.
            clickRow(help->categoryList(), 6);
            text = help->textArea();
        } else {
            text = static_cast<MenuHelpWindow *>(first)->textArea();
        }
        first->resize(900, 700);
        scrollToEnd(text);
        const int scrolled = scrollPosition(text);
        const QString shown = text->toPlainText();
        QVERIFY(scrolled > 0);
        // The game window takes activation, so the second command has to bring the help window
        // forward again.
        h.f.window->activateWindow();

        QCOMPARE(openByMenu(h, kind), first);
        QVERIFY(guard);
        QCOMPARE(topLevelCount(first->windowTitle()), 1);
        QCOMPARE(first->size(), QSize(900, 700));
        QCOMPARE(text->toPlainText(), shown);
        QCOMPARE(scrollPosition(text), scrolled);
        if (kind == Kind::Help)
            QCOMPARE(selectedRow(static_cast<HelpWindow *>(first)->categoryList()), 6);
    }

    // A minimised window comes back from its command, the same window at the same size.
    void aMinimisedWindowComesBackFromItsCommand_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Quillgrove Help") << Kind::Help;
        QTest::newRow("Words Menu Help") << Kind::WordsHelp;
        QTest::newRow("CustomWords Menu Help") << Kind::CustomWordsHelp;
    }
    void aMinimisedWindowComesBackFromItsCommand()
    {
        QFETCH(Kind, kind);
        HelpFixture h;
        QDialog *window = openByMenu(h, kind);
        QVERIFY(window);
        window->resize(900, 650);
        // QTRY_VERIFY waits because minimising is carried out by the window system after the call
        // returns.
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        QCOMPARE(openByMenu(h, kind), window);
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), QSize(900, 650));
    }

    // Closed, a window is gone; the next command builds a fresh one as it first was.
    void aClosedHelpWindowOpensAfresh()
    {
        HelpFixture h;
        auto *help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        // Row 8 is Language Support. Both this choice and the new size must be gone from the
        // window built after closing.
        clickRow(help->categoryList(), 8);
        help->resize(1000, 800);
        QTest::mouseClick(help->closeButton(), Qt::LeftButton);
        // Waits until GameWindows no longer reports a help window, which means the Close button
        // released the old one.
        QTRY_VERIFY(!h.windows().openHelpWindow());

        help = static_cast<HelpWindow *>(openByMenu(h, Kind::Help));
        QVERIFY(help);
        QCOMPARE(help->size(), QSize(794, 547));
        QCOMPARE(selectedRow(help->categoryList()), -1);
        QCOMPARE(help->textArea()->toPlainText(), helpTextOf("qgh_programinfo"));
    }

    // Both About commands show the one About window.
    void bothAboutCommandsShowOneWindow()
    {
        HelpFixture h;
        // The two actions that open About. The test rows call them the Help menu entry and the
        // application menu entry.
        QAction *help = h.menus().AboutItem;
        QAction *application = h.menus().AboutMenuItem;
        QVERIFY(help->isEnabled() && application->isEnabled());
        help->trigger();
        AboutWindow *about = h.windows().openAboutWindow();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        application->trigger();
        // The second command hands back the window already open and adds none.
        QCOMPARE(h.windows().openAboutWindow(), about);
        QCOMPARE(topLevelCount(QStringLiteral("About Quillgrove...")), 1);

        // Closed, the other command opens a fresh one.
        about->close();
        // Once the window is closed, GameWindows reports none, and the other command then builds a
        // new one.
        QTRY_VERIFY(!h.windows().openAboutWindow());
        application->trigger();
        QVERIFY(h.windows().openAboutWindow());
        QCOMPARE(topLevelCount(QStringLiteral("About Quillgrove...")), 1);
    }

    // Every command stops the guess timer; closing its window does not start it again.
    void theCommandsStopTheGuessTimer_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Quillgrove Help") << "HelpQuillgroveHelp" << Kind::Help;
        QTest::newRow("Words Menu Help") << "WordsMenuHelpItem" << Kind::WordsHelp;
        QTest::newRow("CustomWords Menu Help") << "CustomWordsMenuHelpItem" << Kind::CustomWordsHelp;
        QTest::newRow("About, Help menu") << "AboutItem" << Kind::About;
        QTest::newRow("About, application menu") << "AboutMenuItem" << Kind::About;
    }
    void theCommandsStopTheGuessTimer()
    {
        QFETCH(QString, entry);
        QFETCH(Kind, kind);
        HelpFixture h;
        h.f.window->ps.timerchoice = 1;
        // The guess timer is started before the command, so the test can see the command stop it.
        h.f.window->setGuessTimerEnabled(true);
        // Looks up the action by the name in the data row, so both About actions are covered, not
        // only AboutItem.
        QAction *command = h.menus().entry(entry);
        QVERIFY(command && command->isEnabled());
        command->trigger();
        QDialog *window = openWindowOf(h.windows(), kind);
        QVERIFY(window && window->isVisible());
        QVERIFY(!h.f.window->guessTimerEnabled());
        window->close();
        QTRY_VERIFY(!openWindowOf(h.windows(), kind));
        // Still off after the window has closed: closing must not restart the timer.
        QVERIFY(!h.f.window->guessTimerEnabled());
    }

    // --- closing ---

    // Return and Escape close each window as its button does, wherever the focus is.
    void returnEscapeAndTheButtonClose_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focus");
        const QList<QPair<Kind, QString>> windows = {
            {Kind::Help, "help"}, {Kind::WordsHelp, "words"}, {Kind::CustomWordsHelp, "custom"}, {Kind::About, "about"}};
        for (const auto &[kind, name] : windows)
            for (const char *how : {"Return", "Enter", "Escape", "button"})
                QTest::addRow("%s %s", qPrintable(name), how) << kind << QString::fromLatin1(how) << "";
        // Further rows send Return or Escape to the help window's text area or list. A focused
        // editor or list could consume these keys, and the window must close anyway.
        for (const char *focus : {"text", "list"})
            for (const char *how : {"Return", "Escape"})
                QTest::addRow("help %s in the %s", how, focus) << Kind::Help << QString::fromLatin1(how)
                                                               << QString::fromLatin1(focus);
        QTest::addRow("words Return in the text") << Kind::WordsHelp << "Return" << "text";
    }
    void returnEscapeAndTheButtonClose()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, how);
        QFETCH(QString, focus);
        HelpFixture h;
        QDialog *window = openByMenu(h, kind);
        QVERIFY(window);
        QWidget *target = window;
        if (focus == QLatin1String("text"))
            target = kind == Kind::Help ? static_cast<QWidget *>(static_cast<HelpWindow *>(window)->textArea())
                                        : static_cast<MenuHelpWindow *>(window)->textArea();
        else if (focus == QLatin1String("list"))
            target = static_cast<HelpWindow *>(window)->categoryList();
        // Choosing a row first checks that a list with a selection still lets the key close the
        // window.
        if (focus == QLatin1String("list"))
            clickRow(static_cast<HelpWindow *>(window)->categoryList(), 2);
        target->setFocus();

        // Return and keypad Enter are different keys. Enter is sent with KeypadModifier, as the
        // keypad key would produce it.
        if (how == QLatin1String("Return"))
            QTest::keyClick(target, Qt::Key_Return);
        else if (how == QLatin1String("Enter"))
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::mouseClick(closeButtonOf(window, kind), Qt::LeftButton);

        QTRY_VERIFY(!openWindowOf(h.windows(), kind));
        // After any close, no modal widget remains. For the About window, this means its modal
        // state has ended.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // --- the About window ---

    // The About window takes all input while open, yet its command returns at once.
    void aboutIsModalButItsCommandReturnsAtOnce()
    {
        HelpFixture h;
        // The action is called directly and must return true while the About window is still open.
        // Because it returns at once, the checks below can see the window shown and modal.
        QVERIFY(h.f.window->_AboutItem_Action());
        AboutWindow *about = h.windows().openAboutWindow();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), about);
        QCOMPARE(about->size(), QSize(650, 420));
        QCOMPARE(about->windowTitle(), QStringLiteral("About Quillgrove..."));
        // Nothing logged under modal.
        QVERIFY(h.f.log.only({"modal"}).isEmpty());
    }

    // Both texts are plain text in their places, and nothing overlaps.
    void aboutShowsItsTextsAndButton()
    {
        HelpFixture h;
        auto *about = static_cast<AboutWindow *>(openByMenu(h, Kind::About));
        QVERIFY(about);
        QCOMPARE(about->thankYouButton()->text(), QStringLiteral("Thank You"));
        QVERIFY(about->thankYouButton()->isDefault());
        // The button's right edge sits at 630 and its bottom at 400, leaving 20 pixels to the 650
        // x 420 window's edges.
        QCOMPARE(about->thankYouButton()->geometry(), QRect(527, 380, 103, 20));
        QCOMPARE(about->gameLogoCanvas()->geometry(), QRect(20, 14, 82, 82));
        // The maker's logo ends at 630, matching the button's right edge. The description label
        // spans 114 to 536, between the two 82-pixel logos.
        QCOMPARE(about->makerLogoCanvas()->geometry(), QRect(548, 14, 82, 82));
        QCOMPARE(about->descriptionLabel()->geometry(), QRect(114, 14, 422, 254));
        QCOMPARE(about->copyrightLabel()->geometry(), QRect(20, 380, 498, 20));
        for (QLabel *label : {about->descriptionLabel(), about->copyrightLabel()}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->text().isEmpty());
            QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
        }
        QVERIFY(about->descriptionLabel()->wordWrap());
        QVERIFY(about->descriptionLabel()->alignment() & Qt::AlignHCenter);
        QVERIFY(!about->copyrightLabel()->wordWrap());

        // The labels and the button use the system font at its default size, not bold: neither
        // the window nor a control sets a font of its own.
        QVERIFY(!about->testAttribute(Qt::WA_SetFont));
        for (QWidget *control : {static_cast<QWidget *>(about->descriptionLabel()),
                                 static_cast<QWidget *>(about->copyrightLabel()),
                                 static_cast<QWidget *>(about->thankYouButton())}) {
            QVERIFY2(!control->testAttribute(Qt::WA_SetFont), qPrintable(control->objectName()));
            // QApplication::font(control) gives the application's font for that widget's class.
            // Equality therefore means no font was set on the control or its parents.
            QCOMPARE(control->font(), QApplication::font(control));
            QVERIFY(!control->font().bold());
        }
        QVERIFY(!about->copyrightLabel()->text().contains(QLatin1Char('\n')));
    }

    // --- pictures ---

    // Each canvas draws its picture at its own size from the top-left corner; a missing picture
    // draws nothing.
    void canvasesDrawTheirPictures_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("canvas");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("present");
        // Each canvas is tested twice: once with its picture present, and once with the picture
        // removed before the window opens.
        for (bool present : {true, false}) {
            const char *state = present ? "" : " missing";
            QTest::addRow("help window%s", state) << Kind::Help << 0 << "help120.jpg" << present;
            QTest::addRow("Words Menu Help%s", state) << Kind::WordsHelp << 0 << "help120.jpg" << present;
            QTest::addRow("CustomWords Menu Help%s", state) << Kind::CustomWordsHelp << 0 << "help120.jpg" << present;
            QTest::addRow("About, game logo%s", state) << Kind::About << 0 << "qg82x82.jpg" << present;
            QTest::addRow("About, maker's logo%s", state) << Kind::About << 1 << "orblogo82x82.jpg" << present;
        }
    }
    void canvasesDrawTheirPictures()
    {
        QFETCH(Kind, kind);
        QFETCH(int, canvas);
        QFETCH(QString, file);
        QFETCH(bool, present);
        HelpFixture h;
        // The picture is deleted before opening, so it is already gone when the window looks for
        // it.
        if (!present)
            h.resources.remove(file);
        QDialog *window = openByMenu(h, kind);
        QVERIFY(window);
        QWidget *area = nullptr;
        if (kind == Kind::Help)
            area = static_cast<HelpWindow *>(window)->pictureCanvas();
        else if (kind == Kind::About)
            area = canvas == 0 ? static_cast<AboutWindow *>(window)->gameLogoCanvas()
                               : static_cast<AboutWindow *>(window)->makerLogoCanvas();
        else
            area = static_cast<MenuHelpWindow *>(window)->pictureCanvas();
        // Picture canvases must never take keyboard focus.
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);

        // The test pictures are 4 x 4 squares: inside them the picture, beyond them the window.
        const QImage shown = window->grab().toImage();
        const QPoint origin = area->geometry().topLeft();
        const QColor background = window->palette().color(QPalette::Window);
        // The flat colour of the named test picture, as the fixture reports it.
        const QColor picture = WindowFixture::pictureColour(file);
        // If the picture's colour were close to the window background, the present and missing
        // cases could not be told apart.
        QVERIFY(!near(picture, background));
        // Pixel (1,1) lies inside the 4 x 4 picture. It must match the picture exactly when the
        // file is present, and the background when it is missing.
        QCOMPARE(near(shown.pixelColor(origin + QPoint(1, 1)), picture), present);
        QVERIFY(near(shown.pixelColor(origin + QPoint(1, 1)), present ? picture : background));
        // Pixel (10,10) lies beyond the 4 x 4 picture, so background there shows the picture is
        // drawn at its own size, not stretched over the canvas.
        QVERIFY(near(shown.pixelColor(origin + QPoint(10, 10)), background));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"

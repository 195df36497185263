// The main window: its areas and their anchoring, its settings and timer, the start tables of
// its Open event, the Words menu's category items, and its Close and Activate events.

#include "app/PrefsFile.h"
#include "assets/Sound.h"
#include "support/TestFiles.h"
#include "support/TestScreens.h"
#include "board/BoardCanvas.h"
#include "board/InfoTextView.h"
#include "board/Painters.h"
#include "menus/MenuBar1.h"
#include "support/WindowFixture.h"
#include "words/MyWordsMenuItem.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace testfiles;

namespace {

// A desktop's screen, on which the game's window fits as it is stored.
[[maybe_unused]] const bool kDesktopScreen = testscreens::useScreens({QRect(0, 0, 1920, 1080)});

// Each area's expected geometry at the two board sizes. The differences show the anchoring:
// LetterArea goes from {20, 503, 785, 45} to {20, 603, 935, 45}, moving down 100 and widening 150
// as the board grows from 850x600 to 1000x700, so it keeps its left, right and bottom margins.
// FaceArea only moves right 150, and GuessArea only grows 100 taller.
struct AreaRect {
    const char *name;
    QRect at850x600;
    QRect at1000x700;
};

// The entry order is also the expected creation order of the board's widget children, checked by
// areasAreCreatedInTheirOrder. Reordering entries therefore changes that test too. Of the
// right-hand areas, InfoTextArea grows with the board's height but CatPictArea keeps its 151-pixel
// height.
const AreaRect kAreas[] = {
    {"LetterArea", {20, 503, 785, 45}, {20, 603, 935, 45}},
    {"WordArea", {20, 389, 785, 102}, {20, 489, 935, 102}},
    {"WordUpDownArea", {804, 389, 26, 102}, {954, 489, 26, 102}},
    {"LetterUpDownArea", {804, 503, 26, 45}, {954, 603, 26, 45}},
    {"FaceArea", {762, 14, 68, 68}, {912, 14, 68, 68}},
    {"ScoreArea", {20, 14, 730, 68}, {20, 14, 880, 68}},
    {"TimerArea", {762, 94, 68, 26}, {912, 94, 68, 26}},
    {"GuessArea", {762, 132, 68, 245}, {912, 132, 68, 345}},
    {"HangArea", {20, 94, 418, 283}, {20, 94, 568, 383}},
    {"CatPictArea", {450, 94, 300, 151}, {600, 94, 300, 151}},
    {"InfoTextArea", {450, 257, 300, 120}, {600, 257, 300, 220}},
    {"MessageArea", {20, 560, 810, 22}, {20, 660, 960, 22}},
};

// Pairs an area's object name with the free function that draws it. The function takes a painter,
// the area's size and the game. The tests pass the window itself as the Game.
struct AreaPainter {
    const char *area;
    void (*paint)(QPainter &, QSize, Game &);
};

// Eleven painted canvases. InfoTextArea is the one area of kAreas with no entry, since the canvas
// test looks areas up as BoardCanvas and it is a text view.
const AreaPainter kPainters[] = {
    {"LetterArea", board::paintLetterArea},         {"WordArea", board::paintWordArea},
    {"WordUpDownArea", board::paintWordUpDownArea}, {"LetterUpDownArea", board::paintLetterUpDownArea},
    {"FaceArea", board::paintFaceArea},             {"ScoreArea", board::paintScoreArea},
    {"TimerArea", board::paintTimerArea},           {"GuessArea", board::paintGuessArea},
    {"HangArea", board::paintHangArea},             {"CatPictArea", board::paintCatPictArea},
    {"MessageArea", board::paintMessageArea},
};

// Samples the middle pixel, for example (2, 2) of a 4x4 image. The tests identify which picture
// was loaded by comparing this pixel with the colour the fixture reports for that picture file.
QColor centreColour(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

} // namespace

// Each private slot builds its own WindowFixture, so no window, log or record state carries from
// one test to the next except through the temporary preference directories that a test shares
// between its own fixtures.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Two rows per entry of kAreas, named such as "LetterArea at 850x600", giving 24 rows for the
    // 12 areas.
    void areasKeepTheirPlacesAndLocks_data()
    {
        QTest::addColumn<QSize>("board");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QRect>("expected");
        for (const AreaRect &a : kAreas) {
            QTest::addRow("%s at 850x600", a.name) << QSize(850, 600) << QString::fromLatin1(a.name) << a.at850x600;
            QTest::addRow("%s at 1000x700", a.name) << QSize(1000, 700) << QString::fromLatin1(a.name) << a.at1000x700;
        }
    }
    // The board is taken to 1200x800 before the size under test. That way each area's geometry
    // comes from a resize, and a layout that is only right at creation would fail.
    void areasKeepTheirPlacesAndLocks()
    {
        QFETCH(QSize, board);
        QFETCH(QString, area);
        QFETCH(QRect, expected);
        WindowFixture f;
        f.window->show();
        // Through a larger size first, so the areas are placed from a resize, not from creation.
        f.window->setBoardFrame(QRect(QPoint(40, 40), QSize(1200, 800)));
        // QTRY_COMPARE polls because the new frame reaches the board only once the window system
        // has processed the resize.
        QTRY_COMPARE(f.window->board()->size(), QSize(1200, 800));
        f.window->setBoardFrame(QRect(QPoint(40, 40), board));
        QTRY_COMPARE(f.window->board()->size(), board);
        // Only direct children of the board count, so a deeper widget with the same object name
        // cannot satisfy the lookup.
        QWidget *widget = f.window->board()->findChild<QWidget *>(area, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), expected);
    }

    // Non-widget children of the board are skipped. Only the widget children must appear exactly
    // in kAreas order, all 12 with none extra.
    void areasAreCreatedInTheirOrder()
    {
        WindowFixture f;
        QStringList names;
        for (QObject *child : f.window->board()->children())
            if (child->isWidgetType())
                names.append(child->objectName());
        QStringList expected;
        for (const AreaRect &a : kAreas)
            expected.append(QString::fromLatin1(a.name));
        QCOMPARE(names, expected);
    }

    // The board keeps 850x600 even when the window is asked for 300x200. The short wait lets the
    // resize events run before the second check.
    void theBoardIsNeverSmallerThan850x600()
    {
        WindowFixture f;
        f.window->show();
        QCOMPARE(f.window->board()->size(), QSize(850, 600));
        f.window->resize(300, 200);
        QTest::qWait(20);
        QCOMPARE(f.window->board()->size(), QSize(850, 600));
        // The menu bar sits above the board, not in it.
        QVERIFY(f.window->height() > 600);
        // The board's last row is the window's last row, so the extra height above 600 lies above
        // the board.
        QCOMPARE(f.window->board()->geometry().bottom(), f.window->height() - 1);
    }

    // Checks what the window sets up in its constructor, before start or open is called.
    void settingsOfTheWindowAndItsControls()
    {
        WindowFixture f;
        Window1 &w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillgrove"));
        QCOMPARE(Window1::instance(), &w);
        QCOMPARE(w.board()->maximumSize(), QSize(32000, 32000));
        // The guess timer runs from the moment the window is built, once a second.
        QVERIFY(w.MyTimer->isActive());
        QCOMPARE(w.MyTimer->interval(), 1000);
        QVERIFY(!w.MyTimer->isSingleShot());
        QVERIFY(w.guessTimerEnabled());
        // For each area, only the information text area may take focus, and only the message area
        // carries a tooltip.
        for (const AreaRect &a : kAreas) {
            QWidget *area = w.board()->findChild<QWidget *>(QString::fromLatin1(a.name));
            const bool isInfo = area == w.InfoTextArea;
            QCOMPARE(area->focusPolicy() == Qt::NoFocus, !isInfo);
            const QString tip = area == w.MessageArea ? QStringLiteral("Program Message Area (and Click for a Hint)")
                                                      : QString();
            QCOMPARE(area->toolTip(), tip);
        }
        // The information text area is read-only, always shows a vertical scroll bar, never a
        // horizontal one, and starts empty.
        QVERIFY(w.InfoTextArea->isReadOnly());
        QCOMPARE(w.InfoTextArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(w.InfoTextArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(w.InfoTextArea->toPlainText().isEmpty());

        // Typed keys reach the game: the information text area holds the focus.
        w.show();
        // Once the window is active, focus lands on the information text area, the one area whose
        // focus policy is not NoFocus.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.InfoTextArea));
    }

    // Turning the guess timer off stops MyTimer, and turning it back on restarts it with the same
    // one-second interval.
    void theTimerSwitchesAsTheGameAsks()
    {
        WindowFixture f;
        f.window->setGuessTimerEnabled(false);
        QVERIFY(!f.window->MyTimer->isActive());
        f.window->setGuessTimerEnabled(true);
        QVERIFY(f.window->MyTimer->isActive());
        QCOMPARE(f.window->MyTimer->interval(), 1000);
    }

    // Each canvas paints what its painter paints: the window binds them.
    void canvasesPaintThroughTheirPainters_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kPainters)); ++i)
            QTest::newRow(kPainters[i].area) << i;
    }
    // The canvas's own grab is compared with the painter's output drawn onto an image first filled
    // magenta. A pixel the painter leaves untouched stays magenta in the expected image, so it
    // mismatches unless the canvas shows magenta there too.
    void canvasesPaintThroughTheirPainters()
    {
        QFETCH(int, index);
        WindowFixture f;
        f.start();
        auto *canvas = f.window->board()->findChild<BoardCanvas *>(QString::fromLatin1(kPainters[index].area));
        QVERIFY(canvas);
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected(canvas->size(), QImage::Format_RGB32);
        expected.fill(Qt::magenta);
        {
            QPainter p(&expected);
            kPainters[index].paint(p, canvas->size(), *f.window);
        }
        QCOMPARE(shown, expected);
    }

    // Before the Open event, the window has no random source and 60 special characters. Running
    // open fills the colour, picture, sound, phrase, word and category tables checked below.
    void openFillsTheStartTables()
    {
        WindowFixture f;
        Window1 &w = *f.window;
        QVERIFY(!w.theglobrand);
        QCOMPARE(w.SpecialChars.size(), 60);
        f.open();

        QCOMPARE(w.thecolors[0], QColor(0xFFFFFF));
        QCOMPARE(w.thecolors[1], QColor(0xFFFF00));
        QCOMPARE(w.thecolors[11], QColor(0xCCCCCC));
        QCOMPARE(w.thecolors[18], QColor(0xFF6666));
        QCOMPARE(w.thebackcolors[0], QColor(0xFFFFFF));
        QCOMPARE(w.thebackcolors[6], QColor(0x99CCCC));
        QCOMPARE(w.thebackcolors[9], QColor(0xFFFFCC));

        QCOMPARE(centreColour(w.LetterIconsUpper[0]), WindowFixture::pictureColour("UpperA.png"));
        QCOMPARE(centreColour(w.LetterIconsUpper[25]), WindowFixture::pictureColour("UpperZ.png"));
        QCOMPARE(centreColour(w.LetterIconsLower[0]), WindowFixture::pictureColour("LowerA.png"));
        QCOMPARE(centreColour(w.LetterIconsLower[25]), WindowFixture::pictureColour("LowerZ.png"));

        // In these tables, index n holds the sound numbered n + 1: index 1 is "wingame2" and index
        // 10 is "missletter11". Index 0 of the miss sounds has no number.
        QCOMPARE(w.WinGameSounds[1]->name(), QStringLiteral("wingame2"));
        QCOMPARE(w.LoseGameSounds[6]->name(), QStringLiteral("losegame7"));
        QCOMPARE(w.GotLetterSounds[0]->name(), QStringLiteral("gotletter"));
        QCOMPARE(w.MissLetterSounds[0]->name(), QStringLiteral("missletter"));
        QCOMPARE(w.MissLetterSounds[1]->name(), QStringLiteral("missletter2"));
        QCOMPARE(w.MissLetterSounds[10]->name(), QStringLiteral("missletter11"));

        QCOMPARE(w.defgoodones[0], QStringLiteral("Way to go!"));
        QCOMPARE(w.defgoodones[21], QStringLiteral("Think you're pretty cool, huh?"));
        QCOMPARE(w.defbadones[12], QStringLiteral("Well, I'll be a son of a gun."));
        QCOMPARE(w.defbadones[24], QStringLiteral("Don't get upset."));
        // Both phrase tables have 25 entries. Each must be non-empty and at most 32 bytes once
        // encoded as UTF-8, which is a byte limit, not a character limit.
        for (std::size_t i = 0; i < 25; ++i) {
            QVERIFY(!w.defgoodones[i].isEmpty() && w.defgoodones[i].toUtf8().size() <= 32);
            QVERIFY(!w.defbadones[i].isEmpty() && w.defbadones[i].toUtf8().size() <= 32);
        }

        QCOMPARE(w.theword, QStringLiteral("QUILLGROVE"));
        QCOMPARE(w.wordlength, 10);
        QCOMPARE(w.numberofwords, 1);
        QCOMPARE(w.numberofletters[0], 10);
        QCOMPARE(w.infotext, QStringLiteral("Thanks for playing Quillgrove."));
        QCOMPARE(w.InfoTextArea->toPlainText(), QStringLiteral("Thanks for playing Quillgrove."));
        QCOMPARE(w.thenextinfotext, QStringLiteral("Thanks very much for playing Quillgrove."));
        QCOMPARE(w.thenexthinttext, QStringLiteral("Sorry, there is no hint available at this time."));

        // The random source is compared by address: it must be the fixture's platform seen through
        // its RandomPort base.
        QCOMPARE(w.theglobrand, static_cast<RandomPort *>(&f.platform));
        QCOMPARE(w.NumBuiltinCategories, 73);
        QCOMPARE(w.NumCustomCategories, 0);

        // The Open event leaves 59 special characters where the constructor had 60. Of the two
        // code points checked, only 0xFB02 appears among the uppers.
        QCOMPARE(w.SpecialChars.size(), 59);
        QCOMPARE(w.SpecialUppers.size(), 30);
        QCOMPARE(w.SpecialChars[24], QString(QChar(0xFB01)));
        QCOMPARE(w.SpecialChars[25], QString(QChar(0xFB02)));
        QCOMPARE(w.SpecialUppers[12], QString(QChar(0xFB02)));
        QVERIFY(!w.SpecialUppers.contains(QString(QChar(0xFB01))));

        QCOMPARE(centreColour(w.gLetterUpDownPict), WindowFixture::pictureColour("LittleArrow.png"));
        QCOMPARE(centreColour(w.gWordUpDownPict), WindowFixture::pictureColour("BigArrow.png"));
        QCOMPARE(centreColour(w.TimerArea->grab().toImage()), WindowFixture::pictureColour("TimerRed.png"));

        // The defaults take the start tables' phrases and number of categories.
        w.inittheprefs();
        // inittheprefs copies its defaults from the tables open filled. The first win phrase is
        // defgoodones[0], lose phrase 24 is defbadones[24], and the number of random categories is
        // the 73 built-in ones.
        QCOMPARE(w.ps.winphrases(0), QStringLiteral("Way to go!"));
        QCOMPARE(w.ps.losephrases(24), QStringLiteral("Don't get upset."));
        QCOMPARE(w.ps.numrandcats, 73);
    }

    // The Words menu has 8 fixed entries followed by one item per built-in category. The item at
    // position p has Index p - 8 and that category's name; for example, position 29 has Index 21
    // and reads "Colors".
    void wordsMenuHoldsOneItemPerCategory()
    {
        WindowFixture f;
        f.open();
        const QList<QAction *> items = f.window->menus().WordsMenu->actions();
        QCOMPARE(items.size(), 81);
        for (int position = 8; position < 81; ++position) {
            auto *item = qobject_cast<MyWordsMenuItem *>(items[position]);
            QVERIFY2(item, qPrintable(QString::number(position)));
            QCOMPARE(item->Index, position - 8);
            QCOMPARE(item->text(), f.window->BuiltInCategories[position - 8]);
            QVERIFY(item->shortcut().isEmpty());
            QVERIFY(!item->isChecked());
        }
        QCOMPARE(items[8]->text(), QStringLiteral("Anatomy"));
        QCOMPARE(items[29]->text(), QStringLiteral("Colors"));
        QCOMPARE(qobject_cast<MyWordsMenuItem *>(items[29])->Index, 21);
        // Position 21 is category 13, as a menu item.
        QCOMPARE(items[21]->text(), QStringLiteral("Books"));
        QCOMPARE(items[80]->text(), QStringLiteral("Women in History"));
        QCOMPARE(qobject_cast<MyWordsMenuItem *>(items[80])->Index, 72);
        // The CustomWords menu keeps its two fixed entries.
        QCOMPARE(f.window->menus().CustomWordsMenu->actions().size(), 2);
    }

    // The expected list is in ascending order, matching the loop that collects categories with an
    // icon, so the 27 categories must match exactly. Position 42 is category 34, "First Ladies",
    // and its icon's centre must come from TinyInfo.png.
    void categoriesWithInformationCarryTheIcon()
    {
        WindowFixture f;
        f.open();
        const QList<QAction *> items = f.window->menus().WordsMenu->actions();
        const QList<int> withInformation{3,  4,  5,  8,  9,  10, 12, 13, 19, 22, 27, 28, 33, 34,
                                         38, 41, 46, 49, 51, 52, 53, 57, 59, 61, 62, 70, 72};
        QList<int> withIcon;
        for (int c = 0; c < 73; ++c)
            if (!items[c + 8]->icon().isNull())
                withIcon.append(c);
        QCOMPARE(withIcon, withInformation);
        QCOMPARE(items[42]->text(), QStringLiteral("First Ladies"));
        QVERIFY(!items[42]->icon().isNull());
        const QImage icon = items[42]->icon().pixmap(4, 4).toImage();
        QCOMPARE(centreColour(icon), WindowFixture::pictureColour("TinyInfo.png"));
    }

    // Closing copies the board frame into the record, writes the record to the preferences file
    // byte for byte, and logs only the quit. Each fixture in this test uses the same temporary
    // directory, so the second fixture reads what the first one wrote.
    void closeStoresTheFrameSavesAndQuits()
    {
        QTemporaryDir prefs;
        {
            WindowFixture f;
            f.platform.preferences = prefs.path();
            f.start();
            // Marking letter 4 as guessed makes a game in progress. Closing must leave totalgames
            // unchanged rather than count it.
            f.window->letters[4] = 1;  // a game in progress is dropped, not counted
            const qint32 games = f.window->ps.totalgames;
            f.window->show();
            f.window->setBoardFrame(QRect(100, 80, 900, 650));
            QTRY_COMPARE(f.window->boardFrame(), QRect(100, 80, 900, 650));
            f.log.clear();
            QVERIFY(f.window->close());
            // Nothing but the quit is logged: no beep, sound or speech on a normal close.
            QCOMPARE(f.log.entries(), QStringList{QStringLiteral("quit 0")});
            QCOMPARE(f.window->ps.windowleft, 100);
            QCOMPARE(f.window->ps.windowtop, 80);
            QCOMPARE(f.window->ps.windowwidth, 900);
            QCOMPARE(f.window->ps.windowheight, 650);
            QCOMPARE(f.window->ps.totalgames, games);
            QCOMPARE(readFile(f.prefsPath()), f.window->ps.StringValue());
        }
        // The next start finds the window where it was left.
        WindowFixture next;
        // The new fixture reads the saved record at start and must place the board where the first
        // one left it.
        next.platform.preferences = prefs.path();
        next.window->show();
        next.start();
        QTRY_COMPARE(next.window->boardFrame(), QRect(100, 80, 900, 650));
    }

    // The session ends (the window closes) while the first game of the run still asks for its
    // word: the window has not been given its stored frame yet, and the record keeps that frame.
    void closeBeforeTheStartPlacedTheWindowKeepsTheStoredFrame()
    {
        // The first fixture writes a record whose word source is the entered word and whose frame
        // is the stored one. The second fixture's start therefore opens the word dialog before
        // placing the window.
        QTemporaryDir prefs;
        const QRect stored(120, 90, 900, 650);
        {
            WindowFixture first;
            first.platform.preferences = prefs.path();
            first.start();
            first.window->ps.wordsource = 0;  // the entered word: the first game opens the dialog
            first.window->ps.windowleft = stored.left();
            first.window->ps.windowtop = stored.top();
            first.window->ps.windowwidth = stored.width();
            first.window->ps.windowheight = stored.height();
            QVERIFY(savetheprefs(*first.window, first.platform.ports()));
        }
        WindowFixture f;
        f.platform.preferences = prefs.path();
        f.window->show();
        // The window is put somewhere other than the stored frame, so keeping the stored frame can
        // be told apart from storing the current one.
        f.window->setBoardFrame(QRect(300, 200, 850, 600));
        QTRY_COMPARE(f.window->boardFrame(), QRect(300, 200, 850, 600));
        // The queued handler runs when the start's word dialog is shown, closing the window before
        // the stored frame has been applied.
        f.platform.queueModal([&](QDialog &) { f.window->close(); });
        f.start();
        QCOMPARE(QRect(f.window->ps.windowleft, f.window->ps.windowtop, f.window->ps.windowwidth,
                       f.window->ps.windowheight),
                 stored);
        QCOMPARE(readFile(f.prefsPath()), f.window->ps.StringValue());
    }

    // A window partly off the screen's top-left is stored with its left and top clamped into
    // range. For example, -300 and -40 become 0 and 0, while the 850x600 board size is kept, and
    // the record then passes checktheprefs.
    void closeKeepsTheStoredFrameInsideTheRecordsRanges()
    {
        WindowFixture f;
        f.start();
        f.window->show();
        // The height adds the window's non-board height to 600, so the board itself stays 850x600.
        f.window->setGeometry(QRect(-300, -40, 850, 600 + f.window->height() - f.window->board()->height()));
        QTRY_COMPARE(f.window->geometry().topLeft(), QPoint(-300, -40));
        f.window->close();
        QCOMPARE(f.window->ps.windowleft, 0);
        QCOMPARE(f.window->ps.windowtop, 0);
        QCOMPARE(f.window->ps.windowwidth, 850);
        QCOMPARE(f.window->ps.windowheight, 600);
        QVERIFY(f.window->checktheprefs());
    }

    // The preferences path is made to lie under an ordinary file, so the record cannot be written.
    // Closing then beeps and still quits, in that order.
    void closeWhenThePreferencesCannotBeWrittenBeepsAndQuits()
    {
        WindowFixture f;
        f.start();
        QFile blocker(QDir(f.home.path()).filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.platform.preferences = QDir(blocker.fileName()).filePath(QStringLiteral("config"));
        f.log.clear();
        f.window->close();
        QCOMPARE(f.log.entries(), (QStringList{QStringLiteral("beep"), QStringLiteral("quit 0")}));
    }

    // A stored frame at 20000, 15000 lies on no screen of the 1920x1080 desktop set up above. The
    // window takes (5, 50) and keeps its 900x650 size.
    void aStoredFrameOnNoScreenTakesTheDefaultPlace()
    {
        WindowFixture f;
        f.window->show();
        f.window->setBoardFrame(QRect(20000, 15000, 900, 650));
        QTRY_COMPARE(f.window->boardFrame(), QRect(5, 50, 900, 650));
    }

    // A window left past the screen's top or left edge is stored at 0 there (the record keeps
    // the content's top-left): at the next start the window moves down or right by its frame, so
    // the whole title bar is on the screen, and the record still means the content's place.
    void theTitleBarStartsOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("right");  // moved right by the frame's left margin
        QTest::addColumn<bool>("down");   // moved down by the frame's top margin
        QTest::newRow("top-left corner") << QPoint(0, 0) << true << true;
        QTest::newRow("top edge") << QPoint(150, 0) << false << true;
        QTest::newRow("left edge") << QPoint(0, 120) << true << false;
        QTest::newRow("inside") << QPoint(100, 80) << false << false;
    }
    // The frame margins are measured as the gap between the outer frame and the content. The
    // screen's usable area must start at (0, 0) for a stored 0 to mean the screen's edge. For
    // example, a stored (150, 0) is expected at (150, top margin).
    void theTitleBarStartsOnTheScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, right);
        QFETCH(bool, down);
        QTemporaryDir prefs;
        {
            WindowFixture earlier;
            earlier.platform.preferences = prefs.path();
            earlier.start();
            earlier.window->ps.windowleft = stored.x();
            earlier.window->ps.windowtop = stored.y();
            QVERIFY(savetheprefs(*earlier.window, earlier.platform.ports()));
        }
        WindowFixture f;
        f.platform.preferences = prefs.path();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QRect outer = f.window->frameGeometry();
        const QRect content = f.window->geometry();
        const QPoint margins(content.left() - outer.left(), content.top() - outer.top());
        QVERIFY2(margins.x() > 0 && margins.y() > 0, "the window is framed");
        const QRect usable = f.window->screen()->availableGeometry();
        QCOMPARE(usable.topLeft(), QPoint(0, 0));

        f.start();
        const QPoint expected = stored + QPoint(right ? margins.x() : 0, down ? margins.y() : 0);
        QTRY_COMPARE(f.window->boardFrame().topLeft(), expected);
        // After the move, the whole outer frame, title bar included, starts inside the usable
        // area.
        QVERIFY(f.window->frameGeometry().top() >= usable.top());
        QVERIFY(f.window->frameGeometry().left() >= usable.left());
        QCOMPARE(f.window->boardFrame().size(), QSize(850, 600));

        // Closing stores where the content now is.
        f.window->close();
        // The record now holds the moved content position, not the point stored before.
        QCOMPARE(QPoint(f.window->ps.windowleft, f.window->ps.windowtop), expected);
    }

    // The window background stays white through start and changes only on activation. Colour index
    // 8 gives 0xFFCCFF, both as the window's background and on the board.
    void activationShowsTheChosenWindowColour()
    {
        WindowFixture f;
        QCOMPARE(f.window->windowBackground(), QColor(Qt::white));
        f.start();
        QCOMPARE(f.window->windowBackground(), QColor(Qt::white));  // until the window is activated
        f.window->ps.windowcolorindex = 8;
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTRY_COMPARE(f.window->windowBackground(), QColor(0xFFCCFF));
        const QImage board = f.window->board()->grab().toImage();
        // Pixel (5, 5) lies outside every area, left of ScoreArea, which begins at x 20.
        QCOMPARE(board.pixelColor(5, 5), QColor(0xFFCCFF));  // the margin left of the statistics
    }

    // Both clicks fall outside every area on the 850x600 board. (10, 300) is left of all areas,
    // which begin at x 20. (444, 200) is in the gap between HangArea, which ends at x 437, and the
    // areas beginning at x 450. Neither click may log anything or change the record.
    void aClickInTheMarginChangesNothing()
    {
        WindowFixture f;
        f.start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QByteArray record = f.window->ps.StringValue();
        f.log.clear();
        QTest::mouseClick(f.window->board(), Qt::LeftButton, {}, QPoint(10, 300));
        QTest::mouseClick(f.window->board(), Qt::LeftButton, {}, QPoint(444, 200));
        QCOMPARE(f.log.entries(), QStringList());
        QCOMPARE(f.window->ps.StringValue(), record);
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs each private slot,
// once per row of its data function.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

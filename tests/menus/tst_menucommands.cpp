// The menu commands that change the game: the game-reset question, the word sources, the
// category items, the statistics resets, the category steppers, the web pages and Reset Window
// Position; and the rule that nothing starts a new game while a guess is being resolved.

#include "MenuTestSupport.h"

#include "menus/GameCommands.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <QWindow>

using namespace menutest;

Q_DECLARE_METATYPE(MessagePort::Answer)

namespace {

const QString kReset = QStringLiteral("ask A game is in progress and will be reset if you continue. OK?");

// A started window whose marks and title show the stored choice: Authors, 6 guesses. The photo
// folder holds two photos, so Use Photo Words is enabled.
void startShown(WindowFixture &f)
{
    const QDir photos(QDir(f.platform.documents).filePath(QStringLiteral("QuillgrovePhotoFolder")));
    QDir().mkpath(photos.path());
    for (const char *name : {"Mount Everest.jpg", "Grand Canyon.jpg"}) {
        QFile photo(photos.filePath(QLatin1String(name)));
        QVERIFY(photo.open(QIODevice::WriteOnly));
    }
    f.start();
    f.window->Event_EnableMenuItems();
    f.log.clear();
}

QAction *entryOf(Window1 &w, const QString &command)
{
    MenuBar1 &m = w.menus();
    if (command == QLatin1String("Birds item"))
        return builtinItem(m, 11);
    if (command == QLatin1String("custom item"))
        return m.CustomWordsMenu->actions().value(3);
    return m.entry(command);
}

// The game on the board becomes a game on word, no letter guessed yet.
void playOn(Window1 &w, const QString &word)
{
    w.theword = word;
    w.wordlength = word.size();
    w.parsewords();
    w.letters.fill(0);
}

// The answer to the game-reset question by the name a test row gives it.
MessagePort::Answer answerNamed(const QString &name)
{
    return name == QLatin1String("Yes")  ? MessagePort::Answer::Yes
           : name == QLatin1String("No") ? MessagePort::Answer::No
                                         : MessagePort::Answer::Cancel;
}

struct Snapshot {
    int32_t source, builtin, custom, maximum;
    qint64 guesses;
    QString word, title;
    QStringList marks;
    quint64 game;

    static Snapshot of(Window1 &w)
    {
        return {w.ps.wordsource, w.ps.builtincatindex, w.ps.customcatindex, w.ps.maxguesses, w.guesstogo,
                w.theword, w.windowTitle(), menutest::marks(w.menus()), w.gameSerial()};
    }
};

} // namespace

class TestMenuCommands : public QObject {
    Q_OBJECT

private slots:
    // {New Game, each word source, a category item, 8 Guesses} × {no game in progress, Yes, No,
    // Cancel}. The question comes only with a game in progress; No and Cancel change nothing.
    void theGameResetQuestion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");  // "no game", "Yes", "No", "Cancel"
        QTest::addColumn<int>("source");      // afterwards, when the command went on
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("newGameWithoutQuestion");
        const QStringList answers{"no game", "Yes", "No", "Cancel"};
        struct Row {
            const char *command;
            int source, maximum;
            QStringList marked;
            const char *title;
            bool newGame;
        };
        const QList<Row> rows{
            {"FileNew", 3, 6, {"category Authors", "Guess6Item"}, "Quillgrove - Category: Authors", true},
            {"EnterWordItem", 0, 6, {"EnterWordItem", "Guess6Item"}, "Quillgrove - Category: Enter Word", true},
            {"UseRandomItem", 1, 6, {"UseRandomItem", "Guess6Item"}, "Quillgrove - Category: Use Random Words", true},
            {"UsePhotoItem", 2, 6, {"UsePhotoItem", "Guess6Item"}, "Quillgrove - Category: Use Photo Words", true},
            {"Birds item", 3, 6, {"category Birds", "Guess6Item"}, "Quillgrove - Category: Birds", true},
            {"custom item", 4, 6, {"category Tom && Jerry", "Guess6Item"},
             "Quillgrove - Custom Category: Tom & Jerry", true},
            {"Guess8Item", 3, 8, {"category Authors", "Guess8Item"}, "Quillgrove - Category: Authors", false},
        };
        for (const Row &r : rows)
            for (const QString &a : answers)
                QTest::addRow("%s, %s", r.command, qPrintable(a))
                    << QString::fromLatin1(r.command) << a << r.source << r.maximum << r.marked
                    << QString::fromLatin1(r.title) << r.newGame;
    }
    void theGameResetQuestion()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(int, source);
        QFETCH(int, maximum);
        QFETCH(QStringList, marked);
        QFETCH(QString, title);
        QFETCH(bool, newGameWithoutQuestion);
        WindowFixture f;
        startShown(f);
        addCustomCategories(*f.window, {"My Birds", "Tom & Jerry"});
        Window1 &w = *f.window;
        const bool inProgress = answer != QLatin1String("no game");
        if (inProgress) {
            w.doguess(Game::letterIndexOf(U'Q') + 1);  // a guess of the game on the board
            w.letters[25] = 1;
            f.platform.queueAnswer(answerNamed(answer));
        }
        w.setGuessTimerEnabled(true);
        const Snapshot before = Snapshot::of(w);
        const std::array<qint64, 26> lettersBefore = w.letters;
        f.log.clear();

        QAction *entry = entryOf(w, command);
        QVERIFY(entry);
        entry->trigger();

        QCOMPARE(f.log.only({"ask"}), inProgress ? QStringList{kReset} : QStringList{});
        const Snapshot after = Snapshot::of(w);
        if (answer == QLatin1String("No") || answer == QLatin1String("Cancel")) {
            QCOMPARE(after.source, before.source);
            QCOMPARE(after.builtin, before.builtin);
            QCOMPARE(after.custom, before.custom);
            QCOMPARE(after.maximum, before.maximum);
            QCOMPARE(after.guesses, before.guesses);
            QCOMPARE(after.word, before.word);
            QCOMPARE(after.title, before.title);
            QCOMPARE(after.marks, before.marks);
            QCOMPARE(after.game, before.game);
            QVERIFY(w.letters == lettersBefore);
        } else {
            QCOMPARE(after.source, source);
            QCOMPARE(after.maximum, maximum);
            QCOMPARE(after.guesses, qint64(maximum));
            QCOMPARE(after.marks, marked);
            QCOMPARE(after.title, title);
            const bool newGame = inProgress || newGameWithoutQuestion;
            QCOMPARE(after.game, before.game + (newGame ? 1 : 0));
            if (newGame)
                QVERIFY(std::all_of(w.letters.begin(), w.letters.end(), [](qint64 l) { return l == 0; }));
        }
        QCOMPARE(emptyBoxes(w.menus()), QStringList());
        // Every command stops the guess timer; the category items find it stopped by the menu.
        if (!command.endsWith(QLatin1String("item")))
            QVERIFY(!w.guessTimerEnabled());
    }

    void aCategoryItemSetsOnlyItsOwnIndex()
    {
        WindowFixture f;
        startShown(f);
        addCustomCategories(*f.window, {"My Birds", "Tom & Jerry"});
        Window1 &w = *f.window;
        w.ps.customcatindex = 1;
        builtinItem(w.menus(), 40)->trigger();
        QCOMPARE(w.ps.wordsource, 3);
        QCOMPARE(w.ps.builtincatindex, 40);
        QCOMPARE(w.ps.customcatindex, 1);
        w.menus().CustomWordsMenu->actions().value(2)->trigger();
        QCOMPARE(w.ps.wordsource, 4);
        QCOMPARE(w.ps.customcatindex, 0);
        QCOMPARE(w.ps.builtincatindex, 40);
    }

    // The item of the category already in use starts a new game in it, after the question when
    // a game is in progress; whatever the answer, the item keeps its check mark (the menu's own
    // toggle does not survive).
    void theCategoryInUseChosenAgain_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("answer");  // "no game", "Yes", "No", "Cancel"
        for (bool custom : {false, true})
            for (const char *answer : {"no game", "Yes", "No", "Cancel"})
                QTest::addRow("%s, %s", custom ? "custom category" : "built-in category", answer)
                    << custom << QString::fromLatin1(answer);
    }
    void theCategoryInUseChosenAgain()
    {
        QFETCH(bool, custom);
        QFETCH(QString, answer);
        WindowFixture f;
        startShown(f);
        addCustomCategories(*f.window, {"My Birds", "Tom & Jerry"});
        Window1 &w = *f.window;
        QAction *item = custom ? w.menus().CustomWordsMenu->actions().value(3) : builtinItem(w.menus(), 5);
        QVERIFY(item);
        if (custom)
            item->trigger();  // no letter guessed: the category is taken at once
        QVERIFY(item->isChecked());
        const Snapshot before = Snapshot::of(w);
        QCOMPARE(before.marks, (QStringList{entryName(item), "Guess6Item"}));
        const bool inProgress = answer != QLatin1String("no game");
        if (inProgress) {
            w.doguess(Game::letterIndexOf(U'Q') + 1);
            f.platform.queueAnswer(answerNamed(answer));
        }
        f.log.clear();

        item->trigger();

        QCOMPARE(f.log.only({"ask"}), inProgress ? QStringList{kReset} : QStringList{});
        const Snapshot after = Snapshot::of(w);
        const bool newGame = !inProgress || answer == QLatin1String("Yes");
        QCOMPARE(after.game, before.game + (newGame ? 1 : 0));
        QCOMPARE(after.source, custom ? 4 : 3);
        QCOMPARE(after.builtin, before.builtin);
        QCOMPARE(after.custom, before.custom);
        QCOMPARE(after.marks, before.marks);
        QCOMPARE(after.title, before.title);
        QVERIFY(item->isChecked());
        QCOMPARE(emptyBoxes(w.menus()), QStringList());
        QCOMPARE(w.isgameinprogress(), !newGame);
    }

    // New Game after a finished game, before the click that continues: the letters of the ended
    // game still count, so the question comes; No and Cancel leave the ended game on the board,
    // Yes starts the next game on the same source, the face still showing the last result.
    void newGameAfterAFinishedGame_data()
    {
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("answer");
        for (bool won : {true, false})
            for (const char *answer : {"Yes", "No", "Cancel"})
                QTest::addRow("%s, %s", won ? "won" : "lost", answer) << won << QString::fromLatin1(answer);
    }
    void newGameAfterAFinishedGame()
    {
        QFETCH(bool, won);
        QFETCH(QString, answer);
        WindowFixture f;
        startShown(f);
        Window1 &w = *f.window;
        playOn(w, QStringLiteral("OX"));
        w.guesstogo = 1;
        w.doguess(Game::letterIndexOf(U'O') + 1);
        w.doguess(Game::letterIndexOf(won ? U'X' : U'Q') + 1);
        QVERIFY(w.ClickToContinueFlag);
        const Snapshot ended = Snapshot::of(w);
        const std::array<qint64, 26> endedLetters = w.letters;
        const qint64 face = w.facestate;
        QCOMPARE(face, won ? qint64(1) : qint64(-1));
        const int32_t games = w.ps.totalgames;
        f.platform.queueAnswer(answerNamed(answer));
        f.log.clear();

        w.menus().FileNew->trigger();

        QCOMPARE(f.log.only({"ask"}), QStringList{kReset});
        const Snapshot after = Snapshot::of(w);
        QCOMPARE(w.facestate, face);
        QCOMPARE(w.ps.totalgames, games);
        QCOMPARE(after.source, ended.source);
        QCOMPARE(after.builtin, ended.builtin);
        if (answer == QLatin1String("Yes")) {
            QCOMPARE(after.game, ended.game + 1);
            QVERIFY(!w.ClickToContinueFlag);
            QVERIFY(!w.isgameinprogress());
            QCOMPARE(w.guesstogo, qint64(6));
            QVERIFY(w.theword != QStringLiteral("OX"));
        } else {
            QCOMPARE(after.game, ended.game);
            QVERIFY(w.ClickToContinueFlag);
            QVERIFY(w.letters == endedLetters);
            QCOMPARE(after.word, QStringLiteral("OX"));
            QCOMPARE(after.guesses, ended.guesses);
        }
    }

    // A custom category item appended after the window bound its commands runs its command too.
    void aCategoryItemAddedLaterWorks()
    {
        WindowFixture f;
        startShown(f);
        addCustomCategories(*f.window, {"Knots"});
        f.window->menus().CustomWordsMenu->actions().last()->trigger();
        QCOMPARE(f.window->ps.wordsource, 4);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillgrove - Custom Category: Knots"));
    }

    void statisticsResets_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<MessagePort::Answer>("answer");
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<QList<qint64>>("current");     // wins, losses, streak
        QTest::addColumn<QList<qint64>>("cumulative");  // games, wins, losses, starts
        const QList<qint64> current{3, 2, -2}, cumulative{9, 5, 4, 7};
        const QList<qint64> currentCleared{0, 0, 0}, cumulativeCleared{0, 0, 0, 0};
        using A = MessagePort::Answer;
        QTest::newRow("current, Yes") << "ResetCurrentItem" << A::Yes << false << currentCleared << cumulative;
        QTest::newRow("current, Yes, in a game") << "ResetCurrentItem" << A::Yes << true << currentCleared << cumulative;
        QTest::newRow("current, No") << "ResetCurrentItem" << A::No << false << current << cumulative;
        QTest::newRow("current, Cancel") << "ResetCurrentItem" << A::Cancel << true << current << cumulative;
        QTest::newRow("cumulative, Yes") << "ResetCumulativeItem" << A::Yes << false << current << cumulativeCleared;
        QTest::newRow("cumulative, Yes, in a game")
            << "ResetCumulativeItem" << A::Yes << true << current << cumulativeCleared;
        QTest::newRow("cumulative, No") << "ResetCumulativeItem" << A::No << true << current << cumulative;
        QTest::newRow("cumulative, Cancel") << "ResetCumulativeItem" << A::Cancel << false << current << cumulative;
    }
    void statisticsResets()
    {
        QFETCH(QString, command);
        QFETCH(MessagePort::Answer, answer);
        QFETCH(bool, inProgress);
        QFETCH(QList<qint64>, current);
        QFETCH(QList<qint64>, cumulative);
        WindowFixture f;
        startShown(f);
        Window1 &w = *f.window;
        w.tempwins = 3;
        w.templosses = 2;
        w.tempstreakcount = -2;
        w.ps.totalgames = 9;
        w.ps.totalwins = 5;
        w.ps.totallosses = 4;
        w.ps.programstarts = 7;
        if (inProgress)
            w.letters[2] = 1;
        const Snapshot before = Snapshot::of(w);
        w.setGuessTimerEnabled(true);
        f.platform.queueAnswer(answer);
        w.menus().entry(command)->trigger();

        const QString question = command == QLatin1String("ResetCurrentItem")
                                     ? QStringLiteral("ask Reset Current Statistics. Are you sure?")
                                     : QStringLiteral("ask Reset Cumulative Statistics. Are you sure?");
        QCOMPARE(f.log.entries(), QStringList{question});
        QCOMPARE((QList<qint64>{w.tempwins, w.templosses, w.tempstreakcount}), current);
        QCOMPARE((QList<qint64>{w.ps.totalgames, w.ps.totalwins, w.ps.totallosses, w.ps.programstarts}), cumulative);
        // The game on the board goes on.
        QCOMPARE(Snapshot::of(w).game, before.game);
        QCOMPARE(w.theword, before.word);
        QCOMPARE(w.isgameinprogress(), inProgress);
        QVERIFY(!w.guessTimerEnabled());
    }

    void theCategorySteppers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("name");
        const QString next = "SpeechSelectandSpeakNextCategory", previous = "SpeechSelectandSpeakPreviousCategory";
        QTest::newRow("next") << next << 3 << 5 << 6 << "Baseball Teams";
        QTest::newRow("next after the last") << next << 3 << 72 << 0 << "Anatomy";
        QTest::newRow("previous") << previous << 3 << 5 << 4 << "Astronomy";
        QTest::newRow("previous before the first") << previous << 3 << 0 << 72 << "Women in History";
        QTest::newRow("next from random words") << next << 1 << 30 << 0 << "Anatomy";
        QTest::newRow("previous from entered word") << previous << 0 << 30 << 0 << "Anatomy";
        QTest::newRow("next from a custom category") << next << 4 << 30 << 0 << "Anatomy";
        QTest::newRow("previous from photo words") << previous << 2 << 30 << 0 << "Anatomy";
        QTest::newRow("next from beyond the last") << next << 3 << 500 << 0 << "Anatomy";
        QTest::newRow("previous from beyond the last") << previous << 3 << 500 << 72 << "Women in History";
    }
    void theCategorySteppers()
    {
        QFETCH(QString, command);
        QFETCH(int, source);
        QFETCH(int, index);
        QFETCH(int, expected);
        QFETCH(QString, name);
        WindowFixture f;
        startShown(f);
        addCustomCategories(*f.window, {"My Birds"});
        Window1 &w = *f.window;
        w.ps.soundon = 1;
        w.ps.wordsource = source;
        w.ps.builtincatindex = index;
        w.letters[0] = 1;  // a game in progress: no question all the same
        const quint64 game = w.gameSerial();
        w.setGuessTimerEnabled(true);
        f.log.clear();
        w.menus().entry(command)->trigger();
        QCOMPARE(w.ps.wordsource, 3);
        QCOMPARE(w.ps.builtincatindex, expected);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillgrove - Category: ") + name);
        QCOMPARE(marks(w.menus()), (QStringList{QStringLiteral("category ") + name, "Guess6Item"}));
        QCOMPARE(w.gameSerial(), game + 1);
        QCOMPARE(f.log.only({"ask", "speak"}), QStringList{"speak The Category is " + name + "."});
        QVERIFY(!w.guessTimerEnabled());
    }

    void theSteppersAreSilentWithSoundOff()
    {
        WindowFixture f;
        startShown(f);
        f.window->ps.soundon = 0;
        f.window->menus().SpeechSelectandSpeakNextCategory->trigger();
        QCOMPARE(f.window->ps.builtincatindex, 6);
        QCOMPARE(f.log.only({"speak"}), QStringList());
    }

    void theWebPages()
    {
        WindowFixture f;
        startShown(f);
        const QUrl site(menus::authorsSite());
        QVERIFY(site.isValid());
        QVERIFY(site.scheme() == QLatin1String("https") || site.scheme() == QLatin1String("http"));
        QVERIFY(site.path().isEmpty());  // the root page
        f.window->setGuessTimerEnabled(true);
        f.window->menus().FileVisitAuthorsWebSite->trigger();
        QVERIFY(!f.window->guessTimerEnabled());
        f.window->menus().FileVisitAmazon->trigger();
        QCOMPARE(f.log.entries(), (QStringList{"open " + site.toString(), "open " + site.toString() + "/amazon"}));
        QCOMPARE(QUrl(menus::amazonPage()).path(), QStringLiteral("/amazon"));
    }

    // When no browser takes a page, the player is told so, with the page's address.
    void aPageNoBrowserTakesIsTold()
    {
        WindowFixture f;
        startShown(f);
        f.platform.webOpens = false;
        f.window->menus().FileVisitAuthorsWebSite->trigger();
        f.window->menus().FileVisitAmazon->trigger();
        const QString site = menus::authorsSite();
        const QString amazon = menus::amazonPage();
        QCOMPARE(f.log.entries(),
                 (QStringList{"open " + site, "message " + menus::pageNotOpenedMessage(site), "open " + amazon,
                              "message " + menus::pageNotOpenedMessage(amazon)}));
        QVERIFY(menus::pageNotOpenedMessage(amazon).endsWith(amazon));
        // Over the game's window.
        QCOMPARE(f.platform.messageOwners, QStringList(2, f.window->windowTitle()));
    }

    void resetWindowPosition()
    {
        WindowFixture f;
        startShown(f);
        Window1 &w = *f.window;
        w.show();
        w.setBoardFrame(QRect(120, 140, 1000, 700));
        QCOMPARE(w.boardFrame().size(), QSize(1000, 700));
        w.setGuessTimerEnabled(true);
        f.log.clear();
        w.menus().FileResetWindowPosition->trigger();
        QCOMPARE(w.boardFrame(), QRect(5, 50, 850, 600));
        QVERIFY(w.guessTimerEnabled());  // the one command that leaves the guess timer alone
        QCOMPARE(f.log.entries(), QStringList());
    }

    // From a maximised, full-screen or minimised window too: the window becomes an ordinary one
    // at the default place and size.
    void resetWindowPositionFromAnyState_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
        QTest::newRow("minimised") << Qt::WindowMinimized;
    }
    void resetWindowPositionFromAnyState()
    {
        QFETCH(Qt::WindowState, state);
        WindowFixture f;
        startShown(f);
        Window1 &w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setBoardFrame(QRect(120, 140, 1000, 700));
        w.setWindowState(state);
        QTRY_COMPARE(w.windowState(), state);
        QTRY_COMPARE(w.windowHandle()->windowStates(), Qt::WindowStates(state));
        w.setGuessTimerEnabled(true);
        f.log.clear();

        w.menus().FileResetWindowPosition->trigger();

        // The platform's window left its state too, and keeps the place once its events are in.
        QCOMPARE(w.windowHandle()->windowStates(), Qt::WindowStates(Qt::WindowNoState));
        QCoreApplication::processEvents();
        QCOMPARE(w.windowState(), Qt::WindowNoState);
        QCOMPARE(w.windowHandle()->windowStates(), Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(w.boardFrame(), QRect(5, 50, 850, 600));
        QCOMPARE(w.geometry().topLeft(), QPoint(5, 50));
        QVERIFY(w.guessTimerEnabled());
        QCOMPARE(f.log.entries(), QStringList());
    }

    // Ctrl+Q quits (the main window's Close saves and quits) from whichever of the game's windows
    // is active, the About window's too; not while a dialog whose command waits for it is open,
    // which takes all input until it closes.
    void quitFromEveryWindow_data()
    {
        QTest::addColumn<QString>("opener");  // the entry that opens the window; "" the main window
        QTest::addColumn<bool>("quits");
        QTest::newRow("main window") << "" << true;
        QTest::newRow("About window") << "AboutItem" << true;
        QTest::newRow("About window of the application menu") << "AboutMenuItem" << true;
        QTest::newRow("Words menu help") << "WordsMenuHelpItem" << true;
        QTest::newRow("CustomWords menu help") << "CustomWordsMenuHelpItem" << true;
        QTest::newRow("Quillgrove help") << "HelpQuillgroveHelp" << true;
        QTest::newRow("Preferences") << "EditPreferences" << false;
        QTest::newRow("Edit Winning Phrases") << "SpeechEditWinningPhrases" << false;
    }
    void quitFromEveryWindow()
    {
        QFETCH(QString, opener);
        QFETCH(bool, quits);
        WindowFixture f;
        startShown(f);
        Window1 &w = *f.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QFile::remove(f.prefsPath());

        QStringList quitWhileOpen;
        const auto pressCtrlQ = [&](QWidget *active) {
            active->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(active));
            QTRY_COMPARE(QApplication::activeWindow(), active);
            f.log.clear();
            QTest::keyClick(active, Qt::Key_Q, Qt::ControlModifier);
            quitWhileOpen = f.log.only({"quit"});
        };
        if (opener.isEmpty()) {
            pressCtrlQ(&w);
        } else if (!quits) {
            // The dialog as its command shows it: modal, the command waiting for it to close.
            f.platform.queueModal([&](QDialog &dialog) {
                dialog.show();
                pressCtrlQ(&dialog);
                dialog.reject();
            });
            entryOf(w, opener)->trigger();
        } else {
            entryOf(w, opener)->trigger();
            QWidget *opened = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != &w && top->isVisible() && top->windowType() != Qt::Popup)
                    opened = top;
            QVERIFY(opened);
            pressCtrlQ(opened);
        }
        QCOMPARE(quitWhileOpen, quits ? QStringList{"quit 0"} : QStringList());
        QCOMPARE(w.isVisible(), !quits);
        // Quitting went through the main window's Close, which saves the record.
        QCOMPARE(QFile::exists(f.prefsPath()), quits);
    }

    // While the end of a game is being shown, commands that would start a new game are refused
    // with a beep and ask nothing; the game ends as it began.
    void noNewGameWhileAGuessIsResolved_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("New Game") << "FileNew";
        QTest::newRow("Use Random Words") << "UseRandomItem";
        QTest::newRow("a category item") << "Birds item";
        QTest::newRow("next category") << "SpeechSelectandSpeakNextCategory";
        QTest::newRow("8 Guesses") << "Guess8Item";
    }
    void noNewGameWhileAGuessIsResolved()
    {
        QFETCH(QString, command);
        WindowFixture f;
        startShown(f);
        Window1 &w = *f.window;
        playOn(w, QStringLiteral("OX"));
        w.letters[Game::letterIndexOf(U'O')] = 1;
        const quint64 game = w.gameSerial();
        QStringList during;
        // A command that asked its question here would show in the log as "ask ...".
        f.platform.duringWait(1, [&] {
            f.log.clear();
            entryOf(w, command)->trigger();
            during = f.log.entries();
        });
        w.doguess(Game::letterIndexOf(U'X') + 1);  // wins; the ending waits
        QCOMPARE(during, QStringList{"beep"});
        QCOMPARE(w.gameSerial(), game);
        QCOMPARE(w.ps.wordsource, 3);
        QCOMPARE(w.ps.builtincatindex, 5);
        QCOMPARE(w.ps.maxguesses, 6);
        QVERIFY(w.ClickToContinueFlag);
    }
};

QTEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"

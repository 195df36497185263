// The menu-enabling request: its order, the guess timer it stops before a menu shows and before
// a menu shortcut acts, the check marks and title it sets, the entries it enables, the Edit
// entries for the focused field, and the keyboard given back to the game after a menu.

#include "MenuTestSupport.h"

#include "board/InfoTextView.h"
#include "menus/MenuEnabling.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace menutest;

namespace {

// Logs every change of the given entries and of the window title, noting a guess timer that is
// still running at that moment.
void recordChanges(WindowFixture &f)
{
    Window1 &w = *f.window;
    for (QAction *entry : allEntries(w.menus())) {
        if (entry->isSeparator())
            continue;
        QObject::connect(entry, &QAction::changed, &w, [&f, entry] {
            f.log.add(QStringLiteral("changed ") + entryName(entry).section(QLatin1Char(' '), 0, 0) +
                      (f.window->guessTimerEnabled() ? QStringLiteral(" (timer running)") : QString()));
        });
    }
    QObject::connect(&w, &QWidget::windowTitleChanged, &w,
                     [&f](const QString &title) { f.log.add(QStringLiteral("title ") + title); });
}

// The log with runs of the same entry merged into one.
QStringList merged(const QStringList &entries)
{
    QStringList result;
    for (const QString &e : entries)
        if (result.isEmpty() || result.last() != e)
            result.append(e);
    return result;
}

void showActive(WindowFixture &f)
{
    f.window->show();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

QString photoFolder(const WindowFixture &f)
{
    return QDir(f.platform.documents).filePath(QStringLiteral("QuillgrovePhotoFolder"));
}

} // namespace

class TestMenuEnabling : public QObject {
    Q_OBJECT

private slots:
    // Stop the timer; MaxGuesses marks; word marks, title and Use Random Words; the two
    // steppers; Use Photo Words; the category items. Every step is given something to change.
    void aMenuShowingRunsTheStepsInOrder()
    {
        WindowFixture f;
        f.start();
        Window1 &w = *f.window;
        MenuBar1 &m = w.menus();
        w.findChild<MenuBarWatcher *>()->prepareMenus();  // marks at 6 guesses and Authors

        w.ps.maxguesses = 8;
        w.ps.wordsource = 1;
        w.ps.numrandcats = 0;
        m.SpeechSelectandSpeakPreviousCategory->setEnabled(false);
        m.SpeechSelectandSpeakNextCategory->setEnabled(false);
        m.UsePhotoItem->setEnabled(true);  // there is no photo folder
        builtinItem(m, 72)->setEnabled(false);
        w.setGuessTimerEnabled(true);
        recordChanges(f);
        f.log.clear();

        m.MaxGuessesMenu->popup(QPoint(10, 10));
        QVERIFY(m.MaxGuessesMenu->isVisible());
        const QStringList expected{"changed Guess6Item",
                                   "changed Guess8Item",
                                   "changed category",  // Authors loses its mark
                                   "changed UseRandomItem",
                                   "title Quillgrove - Category: Use Random Words",
                                   "changed UseRandomItem",  // disabled: the random pool is empty
                                   "changed SpeechSelectandSpeakPreviousCategory",
                                   "changed SpeechSelectandSpeakNextCategory",
                                   "changed UsePhotoItem",
                                   "changed category"};  // Women in History enabled again
        QCOMPARE(merged(f.log.entries()), expected);

        // Closing the menu leaves the timer stopped; the next guess starts it again.
        m.MaxGuessesMenu->hide();
        QTest::qWait(20);
        QVERIFY(!w.guessTimerEnabled());
        QVERIFY(!m.UseRandomItem->isEnabled());
        QVERIFY(m.UseRandomItem->isChecked());
    }

    void everyMenuRunsTheRequestBeforeItShows()
    {
        WindowFixture f;
        f.start();
        MenuBar1 &m = f.window->menus();
        for (QMenu *menu : {m.FileMenu, m.EditMenu, m.WordsMenu, m.CustomWordsMenu, m.MaxGuessesMenu, m.SpeechMenu,
                            m.HelpMenu}) {
            f.window->setGuessTimerEnabled(true);
            f.window->setWindowTitle(QStringLiteral("Quillgrove"));
            menu->popup(QPoint(10, 10));
            QVERIFY2(!f.window->guessTimerEnabled(), qPrintable(menu->objectName()));
            QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillgrove - Category: Authors"));
            menu->hide();
        }
    }

    // The request runs before Qt looks the shortcut up: what it sets decides what the key does.
    void aShortcutRunsTheRequestFirst()
    {
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        w.ps.soundon = 1;
        w.ps.wordsource = 1;  // not yet shown by the marks or the title
        w.setGuessTimerEnabled(true);
        f.log.clear();
        QTest::keyClick(w.windowHandle(), Qt::Key_7, Qt::ControlModifier);
        QCOMPARE(f.log.entries(), QStringList{"speak The Category is Use Random Words."});
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillgrove - Category: Use Random Words"));
        QCOMPARE(marks(w.menus()), (QStringList{"UseRandomItem", "Guess6Item"}));
        QVERIFY(!w.guessTimerEnabled());
    }

    void aDisabledShortcutOnlyStopsTheTimer()
    {
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        QVERIFY(w.menus().UsePhotoItem->isEnabled());  // until a request finds no photo folder
        w.letters[4] = 1;
        w.setGuessTimerEnabled(true);
        f.log.clear();
        QTest::keyClick(w.windowHandle(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!w.menus().UsePhotoItem->isEnabled());
        QCOMPARE(w.ps.wordsource, 3);
        QCOMPARE(f.log.only({"ask", "beep"}), QStringList());
        QVERIFY(!w.guessTimerEnabled());
    }

    void keysThatAreNoMenuShortcutLeaveTheMenusAlone()
    {
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        w.setGuessTimerEnabled(true);
        QTest::keyClick(w.windowHandle(), Qt::Key_F5);
        QTest::keyClick(w.windowHandle(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w.guessTimerEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillgrove"));
    }

    void usePhotoWordsFollowsThePhotoFolder_data()
    {
        QTest::addColumn<QString>("folder");  // "none", "empty", "file", "hidden", "folder is a file"
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no folder") << "none" << false;
        QTest::newRow("empty folder") << "empty" << false;
        QTest::newRow("one photo") << "file" << true;
        QTest::newRow("one entry that is no photo") << "hidden" << true;
        QTest::newRow("a file of that name") << "folder is a file" << false;
    }
    void usePhotoWordsFollowsThePhotoFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, enabled);
        WindowFixture f;
        f.start();
        const QString path = photoFolder(f);
        QDir().mkpath(f.platform.documents);
        if (folder == QLatin1String("folder is a file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (folder != QLatin1String("none")) {
            QVERIFY(QDir().mkpath(path));
            const QString name = folder == QLatin1String("file") ? "Mount Everest.jpg" : ".notes";
            if (folder != QLatin1String("empty")) {
                QFile file(QDir(path).filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        f.window->Event_EnableMenuItems();
        QCOMPARE(f.window->menus().UsePhotoItem->isEnabled(), enabled);
        // The current source keeps its mark while its entry is disabled.
        f.window->ps.wordsource = 2;
        f.window->Event_EnableMenuItems();
        QVERIFY(f.window->menus().UsePhotoItem->isChecked());
        QCOMPARE(f.window->menus().UsePhotoItem->isEnabled(), enabled);
    }

    void theStepperEntriesNeedTwoCategories_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("73") << 73 << true;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("none") << 0 << false;
    }
    void theStepperEntriesNeedTwoCategories()
    {
        QFETCH(int, categories);
        QFETCH(bool, enabled);
        WindowFixture f;
        f.start();
        f.window->NumBuiltinCategories = categories;
        f.window->ps.builtincatindex = 0;
        f.window->Event_EnableMenuItems();
        QCOMPARE(f.window->menus().SpeechSelectandSpeakPreviousCategory->isEnabled(), enabled);
        QCOMPARE(f.window->menus().SpeechSelectandSpeakNextCategory->isEnabled(), enabled);
    }

    // Each request enables every built-in category item, the checked one included; the custom
    // category items are never disabled.
    void categoryItemsAreEnabledAgain()
    {
        WindowFixture f;
        f.start();
        MenuBar1 &m = f.window->menus();
        addCustomCategories(*f.window, {"My Birds"});
        for (qint64 c : {0, 5, 72})
            builtinItem(m, c)->setEnabled(false);
        f.window->Event_EnableMenuItems();
        for (qint64 c = 0; c < 73; ++c)
            QVERIFY(builtinItem(m, c)->isEnabled());
        QVERIFY(m.CustomWordsMenu->actions().last()->isEnabled());
    }

    void marksAndTitleFollowTheWordSource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("builtin");
        QTest::addColumn<int>("custom");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("title");  // empty: unchanged
        QTest::newRow("entered word") << 0 << 5 << 0 << QStringList{"EnterWordItem"}
                                      << "Quillgrove - Category: Enter Word";
        QTest::newRow("random words") << 1 << 5 << 0 << QStringList{"UseRandomItem"}
                                      << "Quillgrove - Category: Use Random Words";
        QTest::newRow("photo words") << 2 << 5 << 0 << QStringList{"UsePhotoItem"}
                                     << "Quillgrove - Category: Use Photo Words";
        QTest::newRow("built-in Authors") << 3 << 5 << 0 << QStringList{"category Authors"}
                                          << "Quillgrove - Category: Authors";
        QTest::newRow("built-in first") << 3 << 0 << 0 << QStringList{"category Anatomy"}
                                        << "Quillgrove - Category: Anatomy";
        QTest::newRow("built-in last") << 3 << 72 << 0 << QStringList{"category Women in History"}
                                       << "Quillgrove - Category: Women in History";
        QTest::newRow("built-in beyond the last") << 3 << 73 << 0 << QStringList{} << "";
        QTest::newRow("built-in far beyond") << 3 << 5000 << 0 << QStringList{} << "";
        QTest::newRow("custom") << 4 << 5 << 1 << QStringList{"category Tom && Jerry"}
                                << "Quillgrove - Custom Category: Tom & Jerry";
        QTest::newRow("custom beyond the last") << 4 << 5 << 2 << QStringList{} << "";
        QTest::newRow("custom with none found") << 4 << 5 << 0 << QStringList{} << "";
        QTest::newRow("no such source") << 7 << 5 << 0 << QStringList{} << "";
        QTest::newRow("negative source") << -1 << 5 << 0 << QStringList{} << "";
    }
    void marksAndTitleFollowTheWordSource()
    {
        QFETCH(int, source);
        QFETCH(int, builtin);
        QFETCH(int, custom);
        QFETCH(QStringList, marked);
        QFETCH(QString, title);
        WindowFixture f;
        f.start();
        Window1 &w = *f.window;
        MenuBar1 &m = w.menus();
        if (QTest::currentDataTag() != QByteArray("custom with none found"))
            addCustomCategories(w, {"My Birds", "Tom & Jerry"});
        // Marks of an earlier choice on every kind of item, all to be cleared.
        for (QAction *entry : {m.EnterWordItem, m.UseRandomItem, m.UsePhotoItem, builtinItem(m, 10)})
            setMenuMark(entry, true);
        if (w.NumCustomCategories > 0)
            setMenuMark(m.CustomWordsMenu->actions().value(2), true);
        w.setWindowTitle(QStringLiteral("before"));
        w.ps.wordsource = source;
        w.ps.builtincatindex = builtin;
        w.ps.customcatindex = custom;
        w.checkthewordmenu();

        QStringList wordMarks = marks(m);
        wordMarks.removeAll(QStringLiteral("Guess6Item"));
        QCOMPARE(wordMarks, marked);
        QCOMPARE(emptyBoxes(m), QStringList());
        QCOMPARE(w.windowTitle(), title.isEmpty() ? QStringLiteral("before") : title);
    }

    void useRandomWordsNeedsARandomPool_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("73 categories") << 73 << 3 << true;
        QTest::newRow("1 category") << 1 << 1 << true;
        QTest::newRow("empty, current source") << 0 << 1 << false;
        QTest::newRow("empty, no such source") << 0 << 9 << false;
    }
    void useRandomWordsNeedsARandomPool()
    {
        QFETCH(int, pool);
        QFETCH(int, source);
        QFETCH(bool, enabled);
        WindowFixture f;
        f.start();
        f.window->ps.numrandcats = pool;
        f.window->ps.wordsource = source;
        f.window->checkthewordmenu();
        QCOMPARE(f.window->menus().UseRandomItem->isEnabled(), enabled);
        QCOMPARE(f.window->menus().UseRandomItem->isChecked(), source == 1);
    }

    void theMaxGuessesMarkFollowsTheMaximum_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("4") << 4 << QStringList{"Guess4Item"};
        QTest::newRow("6") << 6 << QStringList{"Guess6Item"};
        QTest::newRow("8") << 8 << QStringList{"Guess8Item"};
        QTest::newRow("10") << 10 << QStringList{"Guess10Item"};
        QTest::newRow("12") << 12 << QStringList{"Guess12Item"};
        QTest::newRow("7: none") << 7 << QStringList{};
    }
    void theMaxGuessesMarkFollowsTheMaximum()
    {
        QFETCH(int, maximum);
        QFETCH(QStringList, marked);
        WindowFixture f;
        f.start();
        MenuBar1 &m = f.window->menus();
        setMenuMark(m.Guess12Item, true);
        f.window->ps.maxguesses = maximum;
        f.window->checkthemaxguessesmenu();
        QStringList guessMarks;
        for (QAction *item : m.MaxGuessesMenu->actions())
            if (item->isChecked())
                guessMarks.append(item->objectName());
        QCOMPARE(guessMarks, marked);
        QCOMPARE(emptyBoxes(m), QStringList());
    }

    // With no text field, with the read-only information text, with an editable field: the
    // Edit entries offer what the field can do.
    void editEntriesFollowTheFocusedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("no text field") << "none" << QStringList{};
        QTest::newRow("information text") << "info" << QStringList{"EditSelectAll"};
        QTest::newRow("information text, selected") << "info selected" << QStringList{"EditCopy", "EditSelectAll"};
        QTest::newRow("empty field") << "line empty" << QStringList{"EditPaste"};
        QTest::newRow("typed field") << "line typed"
                                     << QStringList{"EditUndo", "EditPaste", "EditSelectAll"};
        QTest::newRow("typed field, selected")
            << "line selected"
            << QStringList{"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};
        QTest::newRow("read-only field, selected") << "line read-only" << QStringList{"EditCopy", "EditSelectAll"};
    }
    void editEntriesFollowTheFocusedField()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, enabled);
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        auto *line = new QLineEdit(w.board());
        line->setGeometry(0, 0, 100, 20);
        line->show();
        if (field == QLatin1String("none")) {
            w.InfoTextArea->clearFocus();
            w.board()->setFocus();
        } else if (field.startsWith(QLatin1String("info"))) {
            w.InfoTextArea->setFocus();
            w.InfoTextArea->showText(QStringLiteral("Some information"));
            if (field.endsWith(QLatin1String("selected")))
                w.InfoTextArea->selectAll();
        } else {
            line->setFocus();
            if (field != QLatin1String("line empty"))
                QTest::keyClicks(line, QStringLiteral("wolf"));
            if (field.endsWith(QLatin1String("selected")) || field.endsWith(QLatin1String("read-only")))
                line->selectAll();
            line->setReadOnly(field.endsWith(QLatin1String("read-only")));
        }
        auto *watcher = w.findChild<MenuBarWatcher *>();
        QVERIFY(watcher);
        watcher->prepareMenus();
        const MenuBar1 &m = w.menus();
        QStringList on;
        for (QAction *entry : {m.EditUndo, m.EditCut, m.EditCopy, m.EditPaste, m.EditClear, m.EditSelectAll})
            if (entry->isEnabled())
                on.append(entry->objectName());
        QCOMPARE(on, enabled);
    }

    void editEntriesActOnTheFocusedField()
    {
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        MenuBar1 &m = w.menus();
        auto *line = new QLineEdit(w.board());
        line->show();
        line->setFocus();
        QTest::keyClicks(line, QStringLiteral("gray wolf"));
        w.findChild<MenuBarWatcher *>()->prepareMenus();
        // Each choice comes after the menu has been opened, which enables the entries.
        const auto choose = [&w](QAction *entry) {
            w.findChild<MenuBarWatcher *>()->prepareMenus();
            entry->trigger();
        };
        choose(m.EditSelectAll);
        QCOMPARE(line->selectedText(), QStringLiteral("gray wolf"));
        choose(m.EditCut);
        QCOMPARE(line->text(), QString());
        choose(m.EditPaste);
        QCOMPARE(line->text(), QStringLiteral("gray wolf"));
        line->setSelection(0, 5);
        choose(m.EditClear);
        QCOMPARE(line->text(), QStringLiteral("wolf"));
        choose(m.EditUndo);
        QCOMPARE(line->text(), QStringLiteral("gray wolf"));
        // Nothing selected: Cut takes nothing away.
        line->deselect();
        choose(m.EditCut);
        QCOMPARE(line->text(), QStringLiteral("gray wolf"));
    }

    // Escape closes a menu and leaves the menu bar holding the keyboard, waiting for a second
    // Escape; the game takes the keyboard back as soon as the menu has gone, so the next letter
    // guesses. (Qt's side of this is tried on a real display: the offscreen platform moves the
    // activation to the menu's own window.)
    void lettersGuessRightAfterAMenuCloses()
    {
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        MenuBar1 &m = w.menus();
        m.setFocus(Qt::MenuBarFocusReason);  // where Escape leaves the keyboard
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&m));
        emit m.WordsMenu->aboutToHide();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.InfoTextArea));
        const int k = int(Game::letterIndexOf(w.theword.toUcs4().first()));
        QTest::keyClick(w.windowHandle(), Qt::Key(Qt::Key_A + k));
        QCOMPARE(w.letters[std::size_t(k)], 1);
    }

    // Alt tapped on its own leaves the menu bar holding the keyboard with no menu open (the
    // arrows then walk the menus). A letter that opens no menu is the player's guess: the game
    // takes the keyboard back and the letter guesses, instead of the keyboard going dead.
    void letterAfterATappedAltGuesses_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("K") << int(Qt::Key_K);
        QTest::newRow("w") << int(Qt::Key_W);
    }
    void letterAfterATappedAltGuesses()
    {
        QFETCH(int, key);
        WindowFixture f;
        f.start();
        showActive(f);
        Window1 &w = *f.window;
        MenuBar1 &m = w.menus();
        m.setFocus(Qt::MenuBarFocusReason);  // where a tapped Alt puts the keyboard
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&m));
        QTest::keyClick(&m, Qt::Key(key));
        QCOMPARE(w.letters[std::size_t(key - Qt::Key_A)], 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.InfoTextArea));
    }
};

QTEST_MAIN(TestMenuEnabling)
#include "tst_menuenabling.moc"

// The menu bar: its seven menus and every fixed entry with its name, caption, shortcut and role;
// the binding of the MaxGuesses entries and of Quit; captions made from data.

#include "board/InfoTextView.h"
#include "menus/MenuBar1.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

// One expected menu entry, as the table below lists it; an empty shortcut string turns into an
// empty QKeySequence, so such an entry must have no shortcut at all.
struct Entry {
    const char *name;
    const char *caption;  // "-" for a separator
    const char *shortcut;
    QAction::MenuRole role;
};

// One expected top-level menu: name is matched against the QMenu's objectName, caption against the
// text of the menu-bar action that carries it, and entries are listed in the order of their
// positions in that menu.
struct Menu {
    const char *name;
    const char *caption;
    QList<Entry> entries;
};

// Short alias that keeps the table rows narrow; only the entries with a real role spell out
// QAction::MenuRole.
const QAction::MenuRole None = QAction::NoRole;

// The whole expected bar, in menu order. It holds 10+10+8+2+5+14+2 = 51 entries, the count that
// theMenusHoldOnlyTheirFixedEntries expects. Every entry name is looked up through entry(), so
// names must stay unique. Two entries share the caption "About Quillgrove..." but differ in name
// and role.
const QList<Menu> kMenus = {
    {"FileMenu",
     "&File",
     {{"FileNew", "New Game", "Ctrl+N", None},
      {"UntitledSeparator", "-", "", None},
      {"ResetCurrentItem", "Reset Current Statistics...", "", None},
      {"ResetCumulativeItem", "Reset Cumulative Statistics...", "", None},
      {"UntitledSeparator1", "-", "", None},
      {"FileVisitAuthorsWebSite", "Visit Author's Web Site...", "", None},
      {"FileVisitAmazon", "Visit Amazon...", "", None},
      {"UntitledSeparator2", "-", "", None},
      {"FileResetWindowPosition", "Reset Window Position", "", None},
      {"FileQuit", "&Quit", "Ctrl+Q", QAction::QuitRole}}},
    {"EditMenu",
     "&Edit",
     {{"EditUndo", "&Undo", "Ctrl+Z", None},
      {"UntitledMenu1", "-", "", None},
      {"EditCut", "Cu&t", "Ctrl+X", None},
      {"EditCopy", "&Copy", "Ctrl+C", None},
      {"EditPaste", "&Paste", "Ctrl+V", None},
      {"EditClear", "&Delete", "", None},
      {"UntitledMenu0", "-", "", None},
      {"EditSelectAll", "Select &All", "Ctrl+A", None},
      {"AboutMenuItem", "About Quillgrove...", "", QAction::AboutRole},
      {"EditPreferences", "Preferences...", "", QAction::PreferencesRole}}},
    {"WordsMenu",
     "Words",
     {{"WordsMenuHelpItem", "Words Menu Help...", "", None},
      {"UntitledSeparator9", "-", "", None},
      {"EnterWordItem", "Enter word...", "Ctrl+E", None},
      {"UntitledSeparator0", "-", "", None},
      {"UseRandomItem", "Use Random Words", "Ctrl+R", None},
      {"UntitledSeparator3", "-", "", None},
      {"UsePhotoItem", "Use Photo Words", "Ctrl+P", None},
      {"UntitledSeparator4", "-", "", None}}},
    {"CustomWordsMenu",
     "CustomWords",
     {{"CustomWordsMenuHelpItem", "CustomWords Menu Help...", "", None}, {"UntitledSeparator10", "-", "", None}}},
    {"MaxGuessesMenu",
     "MaxGuesses",
     {{"Guess4Item", "4 Guesses", "Ctrl+1", None},
      {"Guess6Item", "6 Guesses", "Ctrl+2", None},
      {"Guess8Item", "8 Guesses", "Ctrl+3", None},
      {"Guess10Item", "10 Guesses", "Ctrl+4", None},
      {"Guess12Item", "12 Guesses", "Ctrl+5", None}}},
    {"SpeechMenu",
     "Speech",
     {{"SpeechSpeakRemainingGuesses", "Speak Remaining Guesses", "Ctrl+6", None},
      {"SpeechSpeakCurrentCategory", "Speak Current Category", "Ctrl+7", None},
      {"SpeechSpeakGameState", "Speak Game State", "Ctrl+8", None},
      {"SpeechSpeakCurrentStatistics", "Speak Current Statistics", "Ctrl+9", None},
      {"SpeechSpeakCumulativeStatistics", "Speak Cumulative Statistics", "Ctrl+0", None},
      {"SpeechSpeakLettersandWords", "Speak Letters and Words", "Ctrl+L", None},
      {"SpeechSpeakInformationArea", "Speak Information Area", "Ctrl+I", None},
      {"SpeechSpeakHint", "Speak Hint", "Ctrl+T", None},
      {"UntitledSeparator6", "-", "", None},
      {"SpeechSelectandSpeakPreviousCategory", "Select and Speak Previous Category", "Ctrl+[", None},
      {"SpeechSelectandSpeakNextCategory", "Select and Speak Next Category", "Ctrl+]", None},
      {"UntitledSeparator8", "-", "", None},
      {"SpeechEditWinningPhrases", "Edit Winning Phrases...", "", None},
      {"SpeechEditLosingPhrases", "Edit Losing Phrases...", "", None}}},
    {"HelpMenu",
     "Help",
     {{"HelpQuillgroveHelp", "Quillgrove Help...", "", None}, {"AboutItem", "About Quillgrove...", "", None}}},
};

} // namespace

class TestMenuBar : public QObject {
    Q_OBJECT

private slots:
    // Only the top-level menus are checked here: the bar's own actions, one per menu, must match
    // kMenus in count, order, objectName and caption.
    void sevenMenusInOrder()
    {
        MenuBar1 bar;
        const QList<QAction *> menus = bar.actions();
        // The bar must have exactly as many top-level actions as kMenus has rows (seven), so a
        // menu added to MenuBar1 must also be added to the table.
        QCOMPARE(menus.size(), kMenus.size());
        for (int i = 0; i < kMenus.size(); ++i) {
            QVERIFY(menus[i]->menu());
            QCOMPARE(menus[i]->menu()->objectName(), QString::fromLatin1(kMenus[i].name));
            QCOMPARE(menus[i]->text(), QString::fromLatin1(kMenus[i].caption));
            // Top-level menus carry no role; roles belong only to entries inside them.
            QCOMPARE(menus[i]->menuRole(), QAction::NoRole);
            // entry() also resolves a menu's name, and it yields the bar action that carries the
            // menu rather than the QMenu itself.
            QCOMPARE(bar.entry(QString::fromLatin1(kMenus[i].name)), menus[i]);
        }
        // Indices 2 and 3 are the Words and CustomWords rows of kMenus; the public members must
        // point at those very menus.
        QCOMPARE(bar.WordsMenu, menus[2]->menu());
        QCOMPARE(bar.CustomWordsMenu, menus[3]->menu());
    }

    // Builds one row per table entry (51 rows), tagged like "FileMenu 0 FileNew". The role goes in
    // as an int and is compared as an int in the test.
    void everyEntryInItsPlace_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("role");
        for (const Menu &m : kMenus)
            for (int p = 0; p < m.entries.size(); ++p) {
                const Entry &e = m.entries[p];
                QTest::addRow("%s %d %s", m.name, p, e.name)
                    << QString::fromLatin1(m.name) << p << QString::fromLatin1(e.name)
                    << QString::fromLatin1(e.caption) << QString::fromLatin1(e.shortcut) << int(e.role);
            }
    }
    void everyEntryInItsPlace()
    {
        QFETCH(QString, menu);
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(int, role);
        MenuBar1 bar;
        // findChild searches the bar's descendants by objectName, so the QMenu is found however
        // deeply it is parented.
        QMenu *m = bar.findChild<QMenu *>(menu);
        QVERIFY(m);
        // value() returns nullptr past the end, so a menu that is too short fails at the next
        // QVERIFY instead of indexing out of range.
        QAction *entry = m->actions().value(position);
        QVERIFY(entry);
        QCOMPARE(entry->objectName(), name);
        QCOMPARE(bar.entry(name), entry);
        // For a separator, only isSeparator is checked; its text is not compared.
        if (caption == QLatin1String("-")) {
            QVERIFY(entry->isSeparator());
        } else {
            QVERIFY(!entry->isSeparator());
            QCOMPARE(entry->text(), caption);
        }
        // Shortcuts are compared as parsed key sequences, so "Ctrl+[" and an empty string are
        // checked in the same way as any other entry.
        QCOMPARE(entry->shortcut(), QKeySequence(shortcut));
        QCOMPARE(int(entry->menuRole()), role);
        // Right after building: visible and unchecked.
        QVERIFY(entry->isVisible());
        // No entry starts checked, including the five MaxGuesses entries.
        QVERIFY(!entry->isChecked());
    }

    // Right after construction, Words and CustomWords hold only their fixed entries, with nothing
    // appended from data.
    void theMenusHoldOnlyTheirFixedEntries()
    {
        MenuBar1 bar;
        QCOMPARE(bar.WordsMenu->actions().size(), MenuBar1::kWordsMenuFixedEntries);
        QCOMPARE(bar.CustomWordsMenu->actions().size(), MenuBar1::kCustomWordsMenuFixedEntries);
        // The Words menu ends on its separator (UntitledSeparator4), just as the table lists.
        QVERIFY(bar.WordsMenu->actions().last()->isSeparator());
        // 51 is the sum of the seven menus' entry counts in kMenus, separators included.
        QCOMPARE(bar.fixedEntries().size(), 51);
        // An unknown name gives nullptr rather than a fallback action.
        QCOMPARE(bar.entry(QStringLiteral("NoSuchItem")), nullptr);
    }

    // An entry is enabled only while a command is bound to its name: every entry of the game
    // has its command now, so every one is enabled, and no other entry is.
    void onlyEntriesWithACommandAreEnabled()
    {
        // A full window is needed here: commands are bound by the window, not by a bare MenuBar1.
        WindowFixture f;
        const MenuBar1 &m = f.window->menus();
        const QStringList commands{
            "FileVisitAuthorsWebSite", "AboutItem", "AboutMenuItem", "EditPreferences", "HelpQuillgroveHelp",
            "EnterWordItem", "ResetCumulativeItem", "ResetCurrentItem", "UsePhotoItem", "UseRandomItem", "FileNew",
            "Guess4Item", "Guess6Item", "Guess8Item", "Guess10Item", "Guess12Item", "SpeechEditWinningPhrases",
            "SpeechEditLosingPhrases", "SpeechSelectandSpeakNextCategory", "SpeechSelectandSpeakPreviousCategory",
            "SpeechSpeakCumulativeStatistics", "SpeechSpeakHint", "SpeechSpeakCurrentCategory",
            "SpeechSpeakCurrentStatistics", "SpeechSpeakGameState", "SpeechSpeakInformationArea",
            "SpeechSpeakLettersandWords", "SpeechSpeakRemainingGuesses", "WordsMenuHelpItem",
            "CustomWordsMenuHelpItem", "FileResetWindowPosition", "FileVisitAmazon"};
        // Guards the list itself. The fixed entries number 51; less 12 separators and the 7
        // platform entries, 32 remain, so every such entry must appear here.
        QCOMPARE(commands.size(), 32);
        // The platform's own: editing (enabled by the focused text field) and Quit.
        const QList<QAction *> own{m.EditUndo, m.EditCut, m.EditCopy, m.EditPaste, m.EditClear, m.EditSelectAll,
                                   m.FileQuit};
        // Separators and the platform's own entries are skipped. Each remaining entry must be
        // enabled exactly when its name is in commands.
        for (QAction *entry : m.fixedEntries()) {
            if (entry->isSeparator() || own.contains(entry))
                continue;
            // The entry's name is the failure message, so a mismatch shows which entry is wrong.
            QVERIFY2(entry->isEnabled() == commands.contains(entry->objectName()), qPrintable(entry->objectName()));
        }
        // Quit was skipped in the loop as one of the platform's own entries, so it is checked on
        // its own here.
        QVERIFY(m.FileQuit->isEnabled());
    }

    // Each row gives a digit key to press with Ctrl, the maximum it must set, and the word
    // expected after "play ".
    void maxGuessesShortcutsChooseTheirMaximum_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("sound");
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << 4 << "four";
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << 6 << "six";
        QTest::newRow("Ctrl+3") << int(Qt::Key_3) << 8 << "eight";
        QTest::newRow("Ctrl+4") << int(Qt::Key_4) << 10 << "ten";
        QTest::newRow("Ctrl+5") << int(Qt::Key_5) << 12 << "twelve";
    }
    void maxGuessesShortcutsChooseTheirMaximum()
    {
        QFETCH(int, key);
        QFETCH(int, maximum);
        QFETCH(QString, sound);
        WindowFixture f;
        // The window is shown and made active before the key is sent, so the key press reaches the
        // window's shortcuts.
        f.start();
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The timer is switched on first, so the last check can see that the command turned it
        // off.
        f.window->setGuessTimerEnabled(true);
        // Clearing the log leaves only what the shortcut itself produces.
        f.log.clear();
        QTest::keyClick(f.window.get(), Qt::Key(key), Qt::ControlModifier);
        // Both the stored setting and the guesses left take the new maximum; for example, Ctrl+3
        // sets both to 8.
        QCOMPARE(f.window->ps.maxguesses, maximum);
        QCOMPARE(f.window->guesstogo, maximum);
        // Exactly one play entry must be logged, for example "play eight" for Ctrl+3.
        QCOMPARE(f.log.only({QStringLiteral("play")}), QStringList{QStringLiteral("play ") + sound});
        // The command stops the guess timer first.
        QVERIFY(!f.window->guessTimerEnabled());
    }

    // Qt moves a check mark by itself when its entry is chosen; the marks follow the game.
    void aRefusedChoiceLeavesTheCheckMarks()
    {
        WindowFixture f;
        f.start();
        MenuBar1 &m = f.window->menus();
        // A first choice with no game under way takes effect, and its entry becomes checked.
        m.Guess10Item->trigger();
        QVERIFY(m.Guess10Item->isChecked());
        // With letter A marked as used, the next choice asks a question, and the queued answer
        // decides it.
        f.window->letters[0] = 1;
        f.platform.queueAnswer(MessagePort::Answer::No);
        m.Guess8Item->trigger();
        // Answering No refuses 8; its check mark is withdrawn even though Qt set it on trigger.
        QVERIFY(!m.Guess8Item->isChecked());
        f.platform.queueAnswer(MessagePort::Answer::Cancel);
        m.Guess10Item->trigger();
        // Cancel on the already chosen 10 leaves it checked, and the maximum stays at 10 from the
        // first choice.
        QVERIFY(m.Guess10Item->isChecked());
        QCOMPARE(f.window->ps.maxguesses, 10);
    }

    void quitClosesTheMainWindow()
    {
        WindowFixture f;
        f.start();
        f.window->show();
        // The preferences file is removed first, so its existence afterwards shows that quitting
        // wrote it.
        QFile::remove(f.prefsPath());
        f.log.clear();
        f.window->menus().FileQuit->trigger();
        QVERIFY(!f.window->isVisible());
        // Quitting logs exactly one entry, "quit 0".
        QCOMPARE(f.log.entries(), QStringList{QStringLiteral("quit 0")});
        QVERIFY(QFile::exists(f.prefsPath()));
    }

    void editEntriesActOnTheFocusedText()
    {
        WindowFixture f;
        f.open();
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // After activation, the information text has the focus, so the edit entries act on it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.window->InfoTextArea));
        const QString text = f.window->InfoTextArea->toPlainText();
        // Select All selects the whole text, as the selection compared against toPlainText shows.
        f.window->menus().EditSelectAll->trigger();
        QCOMPARE(f.window->InfoTextArea->textCursor().selectedText(), text);
        // The information text is read-only: cutting and deleting leave it.
        f.window->menus().EditCut->trigger();
        f.window->menus().EditClear->trigger();
        // After Cut and Delete the text is unchanged, since the area is read-only.
        QCOMPARE(f.window->InfoTextArea->toPlainText(), text);
    }

    void captionsFromDataShowTheirAmpersands()
    {
        // menuCaption doubles every '&', so Qt shows it as a literal character and not as a
        // mnemonic marker; "A&&B" thus becomes four ampersands.
        QCOMPARE(menuCaption(QStringLiteral("Rock & Roll")), QStringLiteral("Rock && Roll"));
        QCOMPARE(menuCaption(QStringLiteral("A&&B")), QStringLiteral("A&&&&B"));
        QCOMPARE(menuCaption(QStringLiteral("Plain")), QStringLiteral("Plain"));
    }
};

// The test class is declared in this .cpp, so the generated moc file must be included for Q_OBJECT
// to link.
QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"

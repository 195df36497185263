// The two phrase editors, one class on two lists: loading the list from the record, the
// enabling of the buttons, Add, Delete, Delete All, Restore, Speak, Save into the record and the
// file, and Cancel. Every case runs on both lists.

#include "app/PrefsFile.h"
#include "support/DialogTesting.h"
#include "board/InfoTextView.h"
#include "dialogs/GameWindows.h"
#include "dialogs/OwnerDrawnCanvas.h"
#include "dialogs/PhraseEditor.h"
#include "support/RealModalFixture.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace dialogtesting;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PhraseEditor &asEditor(QDialog &dialog)
{
    auto *editor = qobject_cast<PhraseEditor *>(&dialog);
    if (!editor)
        qFatal("not a phrase editor: %s", qPrintable(dialog.windowTitle()));
    return *editor;
}

QStringList rowsOf(const PhraseEditor &e)
{
    QStringList rows;
    for (int i = 0; i < e.PhraseListBox->count(); ++i)
        rows << e.PhraseListBox->item(i)->text();
    return rows;
}

int selectedRow(const PhraseEditor &e)
{
    const QList<QListWidgetItem *> selected = e.PhraseListBox->selectedItems();
    return selected.size() == 1 ? e.PhraseListBox->row(selected.front()) : -1;
}

// Which of the six buttons are enabled, as a word of letters: Add, Speak, Delete, deLete all,
// Restore, Save, Cancel; a dash for a disabled one.
QString enabling(const PhraseEditor &e)
{
    QString s;
    const QList<QPair<QPushButton *, char>> buttons{{e.AddButton, 'A'},     {e.SpeakButton, 'S'},
                                                    {e.DeleteButton, 'D'},  {e.DeleteAllButton, 'L'},
                                                    {e.RestoreButton, 'R'}, {e.SaveButton, 'V'},
                                                    {e.CancelButton, 'C'}};
    for (const auto &b : buttons)
        s += b.first->isEnabled() ? QChar(b.second) : QChar('-');
    return s;
}

// Which list a row of a test edits.
struct List {
    bool winning;
    QString phrase(const ThePrefsStruct &ps, int i) const { return winning ? ps.winphrases(i) : ps.losephrases(i); }
    void setPhrase(ThePrefsStruct &ps, int i, const QString &t) const
    {
        winning ? ps.setWinphrases(i, t) : ps.setLosephrases(i, t);
    }
    int32_t &count(ThePrefsStruct &ps) const { return winning ? ps.numwinphrases : ps.numlosephrases; }
    QString otherPhrase(const ThePrefsStruct &ps, int i) const { return winning ? ps.losephrases(i) : ps.winphrases(i); }
    const std::array<QString, 25> &defaults(const Window1 &w) const { return winning ? w.defgoodones : w.defbadones; }
    bool open(Window1 &w) const
    {
        return winning ? w._SpeechEditWinningPhrases_Action() : w._SpeechEditLosingPhrases_Action();
    }
    QString title() const { return winning ? "Edit Winning Phrases Dialog" : "Edit Losing Phrases Dialog"; }
};

// A started window whose file holds its record, with the list holding `rows` phrases.
void startWith(WindowFixture &f, const List &list, const QStringList &rows)
{
    f.start();
    for (int i = 0; i < ThePrefsStruct::kPhraseSlots; ++i)
        list.setPhrase(f.window->ps, i, i < rows.size() ? rows[i] : QStringLiteral("unused %1").arg(i));
    list.count(f.window->ps) = int32_t(rows.size());
    if (!savetheprefs(*f.window, f.platform.ports()))
        qFatal("cannot save the preferences");
    f.log.clear();
}

QStringList numbered(int n, const QString &stem = QStringLiteral("phrase"))
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("%1 %2").arg(stem).arg(i);
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(List)

class TestPhraseEditor : public QObject {
    Q_OBJECT

private:
    static void bothLists()
    {
        QTest::addColumn<List>("list");
        QTest::newRow("winning") << List{true};
        QTest::newRow("losing") << List{false};
    }

private slots:
    void layout_data() { bothLists(); }
    void layout()
    {
        QFETCH(List, list);
        struct Row {
            const char *name;
            QRect place;
        };
        const QList<Row> rows{{"Canvas1", {20, 14, 32, 32}},         {"Canvas2", {64, 17, 29, 29}},
                              {"StaticText1", {105, 14, 475, 20}},    {"StaticText2", {20, 58, 100, 20}},
                              {"NewPhraseText", {132, 56, 336, 22}},  {"AddButton", {480, 58, 80, 20}},
                              {"PhraseListBox", {20, 90, 370, 290}},  {"SpeakButton", {402, 90, 178, 20}},
                              {"DeleteButton", {402, 122, 178, 20}},  {"DeleteAllButton", {402, 154, 178, 20}},
                              {"RestoreButton", {402, 186, 178, 20}}, {"SaveButton", {500, 322, 80, 20}},
                              {"CancelButton", {500, 354, 80, 20}}};
        WindowFixture f;
        startWith(f, list, numbered(3));
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            QCOMPARE(dialog.windowTitle(), list.title());
            QCOMPARE(dialog.size(), QSize(600, 400));
            QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
            QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
            QStringList expected;
            for (const Row &row : rows)
                expected << QLatin1String(row.name);
            QCOMPARE(controlNames(dialog), expected);
            for (const Row &row : rows)
                QCOMPARE(dialog.findChild<QWidget *>(QLatin1String(row.name))->geometry(), row.place);
            QCOMPARE(e.StaticText1->text(), list.winning
                                                ? QStringLiteral("Winning Phrases are randomly chosen and spoken when a game is won.")
                                                : QStringLiteral("Losing Phrases are randomly chosen and spoken when a game is lost."));
            QCOMPARE(e.StaticText2->text(), QStringLiteral("Enter Phrase:"));
            QCOMPARE(e.AddButton->text(), QStringLiteral("Add"));
            QCOMPARE(e.RestoreButton->text(), QStringLiteral("Restore Default Phrases"));
            QVERIFY(e.AddButton->isDefault());
            for (QPushButton *other : {e.SpeakButton, e.DeleteButton, e.DeleteAllButton, e.RestoreButton,
                                       e.SaveButton, e.CancelButton})
                QVERIFY(!other->autoDefault() && !other->isDefault());
            // The two pictures whole in their canvases; the canvases show the dialog behind them.
            for (OwnerDrawnCanvas *canvas : {e.Canvas1, e.Canvas2}) {
                const QString file = canvas == e.Canvas1 ? QStringLiteral("QG32.png")
                                                         : (list.winning ? QStringLiteral("GoodOnes29.png")
                                                                         : QStringLiteral("BadOnes29.png"));
                const QImage painted = canvas->grab().toImage();
                QCOMPARE(painted.pixelColor(0, 0), WindowFixture::pictureColour(file));
                QCOMPARE(canvas->focusPolicy(), Qt::NoFocus);
            }
            // Loaded: the rows in slot order, the first selected, Add off while the field is empty.
            QCOMPARE(rowsOf(e), numbered(3));
            QCOMPARE(selectedRow(e), 0);
            QCOMPARE(enabling(e), QStringLiteral("-SDLRVC"));
            dialog.reject();
        });
        QVERIFY(list.open(*f.window));
        QCOMPARE(f.log.only({"modal"}), QStringList{"modal " + list.title()});
    }

    // A full list opens with 50 rows and Add stays off whatever is typed; Return adds nothing.
    void fullListAddsNothing_data() { bothLists(); }
    void fullListAddsNothing()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, numbered(50));
        f.window->show();
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(e.PhraseListBox->count(), 50);
            typeText(e.NewPhraseText, QStringLiteral("one more"));
            QVERIFY(!e.AddButton->isEnabled());
            QTest::keyClick(e.NewPhraseText, Qt::Key_Return);
            QCOMPARE(e.PhraseListBox->count(), 50);
            dialog.reject();
        });
        list.open(*f.window);
    }

    // Add appends the field's text as typed and selects it; the field keeps its text, so Return
    // adds it again, up to 50 rows.
    void addUpToFifty_data() { bothLists(); }
    void addUpToFifty()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, numbered(25));
        f.window->show();
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            dialog.show();  // Return presses the default button of a dialog on the screen
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            typeText(e.NewPhraseText, QStringLiteral(" Well  done "));
            QCOMPARE(enabling(e), QStringLiteral("ASDLRVC"));
            for (int n = 26; n <= 51; ++n) {
                QTest::keyClick(e.NewPhraseText, Qt::Key_Return);
                const int expected = std::min(n, 50);
                QCOMPARE(e.PhraseListBox->count(), expected);
                QCOMPARE(selectedRow(e), expected - 1);
            }
            QCOMPARE(e.PhraseListBox->item(49)->text(), QStringLiteral(" Well  done "));
            QCOMPARE(e.NewPhraseText->text(), QStringLiteral(" Well  done "));
            QCOMPARE(enabling(e), QStringLiteral("-SDLRVC"));
            e.SaveButton->click();
        });
        list.open(*f.window);
        QCOMPARE(list.count(f.window->ps), 50);
        QCOMPARE(list.phrase(f.window->ps, 25), QStringLiteral(" Well  done "));
        QCOMPARE(list.phrase(f.window->ps, 49), QStringLiteral(" Well  done "));
    }

    // One blank enables Add; deleting the field's last character disables it again.
    void blankEnablesAdd_data() { bothLists(); }
    void blankEnablesAdd()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, numbered(4));
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            typeText(e.NewPhraseText, QStringLiteral(" "));
            QVERIFY(e.AddButton->isEnabled());
            QTest::keyClick(e.NewPhraseText, Qt::Key_Backspace);
            QVERIFY(!e.AddButton->isEnabled());
            dialog.reject();
        });
        list.open(*f.window);
    }

    // Deleting moves the selection to the row that took the deleted one's place, or to the new
    // last row; deleting the only row leaves Restore and Cancel.
    void deleteMovesTheSelection_data() { bothLists(); }
    void deleteMovesTheSelection()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, {"a", "b", "c", "d"});
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            e.PhraseListBox->setCurrentRow(1);
            e.DeleteButton->click();
            QCOMPARE(rowsOf(e), (QStringList{"a", "c", "d"}));
            QCOMPARE(selectedRow(e), 1);
            e.PhraseListBox->setCurrentRow(2);
            e.DeleteButton->click();
            QCOMPARE(rowsOf(e), (QStringList{"a", "c"}));
            QCOMPARE(selectedRow(e), 1);
            e.DeleteButton->click();
            e.DeleteButton->click();
            QCOMPARE(e.PhraseListBox->count(), 0);
            QCOMPARE(enabling(e), QStringLiteral("----R-C"));
            typeText(e.NewPhraseText, QStringLiteral("x"));
            QCOMPARE(enabling(e), QStringLiteral("A---R-C"));
            dialog.reject();
        });
        list.open(*f.window);
    }

    // Delete All, then Cancel or the close box: the record and the file are as they were, and
    // the next editor shows the old list.
    void deleteAllThenLeave_data()
    {
        QTest::addColumn<List>("list");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("winning, Cancel") << List{true} << false;
        QTest::newRow("losing, close box") << List{false} << true;
        QTest::newRow("winning, close box") << List{true} << true;
    }
    void deleteAllThenLeave()
    {
        QFETCH(List, list);
        QFETCH(bool, closeBox);
        WindowFixture f;
        startWith(f, list, numbered(7));
        const QByteArray record = f.window->ps.StringValue();
        const QByteArray file = fileBytes(f.prefsPath());
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            e.DeleteAllButton->click();
            QCOMPARE(e.PhraseListBox->count(), 0);
            QCOMPARE(enabling(e), QStringLiteral("----R-C"));
            QSignalSpy rejected(&dialog, &QDialog::rejected);
            if (closeBox) {
                dialog.show();
                dialog.close();
            } else {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
            QCOMPARE(rejected.count(), 1);
        });
        list.open(*f.window);
        flushDeletes();
        QCOMPARE(f.window->ps.StringValue(), record);
        QCOMPARE(fileBytes(f.prefsPath()), file);
        f.platform.queueModal([&](QDialog &dialog) {
            QCOMPARE(rowsOf(asEditor(dialog)), numbered(7));
            dialog.reject();
        });
        list.open(*f.window);
    }

    // Restore, then Save: the 25 defaults in slots 0 to 24, the rest empty, 25 in use, the file
    // written; the other list untouched.
    void restoreThenSave_data() { bothLists(); }
    void restoreThenSave()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, numbered(40));
        QStringList other;
        for (int i = 0; i < 50; ++i)
            other << list.otherPhrase(f.window->ps, i);
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            e.RestoreButton->click();
            QCOMPARE(e.PhraseListBox->count(), 25);
            QCOMPARE(selectedRow(e), 0);
            e.SaveButton->click();
        });
        list.open(*f.window);
        const std::array<QString, 25> &defaults = list.defaults(*f.window);
        QVERIFY(!defaults[0].isEmpty());
        for (int i = 0; i < 50; ++i)
            QCOMPARE(list.phrase(f.window->ps, i), i < 25 ? defaults[std::size_t(i)] : QString());
        QCOMPARE(list.count(f.window->ps), 25);
        QVERIFY(finishPrefsSaves(*f.window));  // the save's own thread has written it
        QCOMPARE(fileBytes(f.prefsPath()), f.window->ps.StringValue());
        for (int i = 0; i < 50; ++i)
            QCOMPARE(list.otherPhrase(f.window->ps, i), other[i]);
    }

    // Save with 10 rows, one of them empty: the rows in order in slots 0 to 9, the rest empty.
    void saveTenRows_data() { bothLists(); }
    void saveTenRows()
    {
        QFETCH(List, list);
        WindowFixture f;
        QStringList rows = numbered(12);
        rows[3].clear();
        startWith(f, list, rows);
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            QCOMPARE(rowsOf(e), rows);
            e.PhraseListBox->setCurrentRow(0);
            e.DeleteButton->click();
            e.DeleteButton->click();
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            e.SaveButton->click();
            QCOMPARE(accepted.count(), 1);
        });
        list.open(*f.window);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(list.phrase(f.window->ps, i), i < 10 ? rows[i + 2] : QString());
        QCOMPARE(list.count(f.window->ps), 10);
        QVERIFY(finishPrefsSaves(*f.window));  // the save's own thread has written it
        QCOMPARE(fileBytes(f.prefsPath()), f.window->ps.StringValue());
    }

    // The field holds at most 50 characters and at most 50 bytes of UTF-8: a phrase that fits
    // reads back from its slot unchanged.
    void phraseFitsItsSlot_data()
    {
        QTest::addColumn<List>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("winning, 51 letters") << List{true} << QString(51, u'a') << QString(50, u'a');
        QTest::newRow("losing, 30 accented") << List{false} << QString(30, u'é') << QString(25, u'é');
        QTest::newRow("winning, accent at the 50th byte")
            << List{true} << QString(49, u'a') + QStringLiteral("ü") << QString(49, u'a');
        QTest::newRow("losing, three-byte letters") << List{false} << QString(20, QChar(0x20AC)) << QString(16, QChar(0x20AC));
    }
    void phraseFitsItsSlot()
    {
        QFETCH(List, list);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        WindowFixture f;
        startWith(f, list, numbered(2));
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            typeText(e.NewPhraseText, typed);
            QCOMPARE(e.NewPhraseText->text(), kept);
            // A paste is cut the same way, at a whole character.
            e.NewPhraseText->clear();
            e.NewPhraseText->insert(typed);
            QCOMPARE(e.NewPhraseText->text(), kept);
            e.AddButton->click();
            e.SaveButton->click();
        });
        list.open(*f.window);
        QCOMPARE(list.count(f.window->ps), 3);
        QCOMPARE(list.phrase(f.window->ps, 2), kept);
        QVERIFY(kept.toUtf8().size() <= 50);
    }

    // Speak hands the selected phrase to the speech, whatever the sound setting.
    void speakWithSoundOff_data() { bothLists(); }
    void speakWithSoundOff()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, {"first", "second"});
        f.window->ps.soundon = 0;
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            e.PhraseListBox->setCurrentRow(1);
            e.SpeakButton->click();
            dialog.reject();
        });
        list.open(*f.window);
        QCOMPARE(f.log.only({"speak"}), QStringList{"speak second"});
    }

    // A save that cannot create the file beeps once; the dialog closes and the new list is used.
    void failedSaveBeepsOnce_data() { bothLists(); }
    void failedSaveBeepsOnce()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, numbered(5));
        f.platform.preferences.clear();
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            e.DeleteAllButton->click();
            typeText(e.NewPhraseText, QStringLiteral("only one"));
            e.AddButton->click();
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            e.SaveButton->click();
            QCOMPARE(accepted.count(), 1);
        });
        list.open(*f.window);
        QCOMPARE(f.log.count("beep"), 1);
        QCOMPARE(list.count(f.window->ps), 1);
        QCOMPARE(list.phrase(f.window->ps, 0), QStringLiteral("only one"));
    }

    // The player moves the selection but cannot clear it: neither a Ctrl-click on the selected
    // row nor a click below the rows.
    void selectionCannotBeCleared()
    {
        WindowFixture f;
        startWith(f, List{true}, numbered(3));
        f.window->show();
        f.platform.queueModal([&](QDialog &dialog) {
            PhraseEditor &e = asEditor(dialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QWidget *view = e.PhraseListBox->viewport();
            const QRect second = e.PhraseListBox->visualItemRect(e.PhraseListBox->item(1));
            QTest::mouseClick(view, Qt::LeftButton, {}, second.center());
            QCOMPARE(selectedRow(e), 1);
            QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, second.center());
            QCOMPARE(selectedRow(e), 1);
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, view->height() - 5));
            QCOMPARE(selectedRow(e), 1);
            QCOMPARE(enabling(e), QStringLiteral("-SDLRVC"));
            dialog.reject();
        });
        f.window->_SpeechEditWinningPhrases_Action();
    }

    // Chosen from a menu opened with the keyboard (the menu bar holds the focus), the editor
    // gives the keyboard back to the game when it closes: typed letters guess again.
    void keyboardGoesBackToTheGame_data() { bothLists(); }
    void keyboardGoesBackToTheGame()
    {
        QFETCH(List, list);
        WindowFixture f;
        startWith(f, list, numbered(2));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->menuBar()->setFocus();
        QCOMPARE(f.window->focusWidget(), f.window->menuBar());
        f.platform.queueModal([](QDialog &dialog) { dialog.reject(); });
        list.open(*f.window);
        QCOMPARE(f.window->focusWidget(), static_cast<QWidget *>(f.window->InfoTextArea));
    }

    // The real modal showing from both Speech commands; Escape closes the editor unchanged.
    void realModal_data() { bothLists(); }
    void realModal()
    {
        QFETCH(List, list);
        RealModalFixture r;
        WindowFixture &f = r.fixture;
        startWith(f, list, numbered(6));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QByteArray record = f.window->ps.StringValue();
        r.whenModalOpens([](QDialog &dialog) {
            asEditor(dialog).DeleteAllButton->click();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QVERIFY(list.open(*f.window));
        QCOMPARE(r.seen, QStringList{list.title()});
        QCOMPARE(f.window->ps.StringValue(), record);
        QVERIFY(!f.window->windows().openGoodOnesWindow() && !f.window->windows().openBadOnesWindow());
    }
};

QTEST_MAIN(TestPhraseEditor)
#include "tst_phraseeditor.moc"

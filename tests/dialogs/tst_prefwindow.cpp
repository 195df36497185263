// The Preferences dialog: its controls loaded from the record, Save writing every setting (and
// nothing else) into the record and the file with the time limit and timer picture, and Cancel,
// Escape and the close box changing nothing. Opened by the Preferences command and the timer
// button.

#include "app/PrefsFile.h"
#include "support/DialogTesting.h"
#include "assets/Assets.h"
#include "board/BoardCanvas.h"
#include "board/InfoTextView.h"
#include "dialogs/DialogControls.h"
#include "dialogs/GameWindows.h"
#include "dialogs/OwnerDrawnCanvas.h"
#include "dialogs/PrefWindow.h"
#include "support/RealModalFixture.h"
#include "support/WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace dialogtesting;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started window whose preferences file holds exactly its record.
void startSaved(WindowFixture &f)
{
    f.start();
    f.window->ps.soundon = 1;
    QVERIFY(savetheprefs(*f.window, f.platform.ports()));
    f.log.clear();
}

// The colour of the picture the timer button shows (each test picture is a square of its own
// colour, drawn at the button's centre).
QColor timerButtonColour(Window1 &window)
{
    const QImage shown = window.TimerArea->grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

PrefWindow &asPrefs(QDialog &dialog)
{
    auto *prefs = qobject_cast<PrefWindow *>(&dialog);
    if (!prefs)
        qFatal("not the Preferences dialog: %s", qPrintable(dialog.windowTitle()));
    return *prefs;
}

// What a control shows: "on"/"off" for a check box, the row's text for a pop-up, the caption
// for a label or button.
QString shown(QWidget *control)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto *popup = qobject_cast<QComboBox *>(control))
        return popup->currentText();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(control))
        return button->text();
    return QStringLiteral("canvas");
}

// Records the paints of the board's areas, in order, each with the setting it shows: the hint
// mode for the message bar, the time limit for the timer button, the stretching of pictures for
// the category picture.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(Window1 &window) : m_window(window)
    {
        for (int a = int(Area::LetterArea); a <= int(Area::MessageArea); ++a) {
            QWidget *widget = window.areaWidget(Area(a));
            if (Area(a) == Area::InfoTextArea)
                widget = window.InfoTextArea->viewport();
            widget->installEventFilter(this);
            m_areas.insert(widget, Area(a));
        }
    }

    bool recording = false;
    QStringList paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (recording && event->type() == QEvent::Paint && m_areas.contains(watched)) {
            const Area area = m_areas.value(watched);
            QString shown = QLatin1String(areaName(area));
            if (area == Area::MessageArea)
                shown += QStringLiteral(" hints %1").arg(m_window.ps.hintmode);
            else if (area == Area::TimerArea)
                shown += QStringLiteral(" timer %1").arg(m_window.ps.timerchoice);
            else if (area == Area::CatPictArea)
                shown += QStringLiteral(" stretch %1").arg(m_window.ps.stretchphotos);
            paints << shown;
        }
        return false;
    }

private:
    Window1 &m_window;
    QHash<QObject *, Area> m_areas;
};

} // namespace

class TestPrefWindow : public QObject {
    Q_OBJECT

private slots:
    // Every control in creation order, at its place, showing the default record.
    void controlsShowTheDefaultRecord()
    {
        struct Row {
            const char *name;
            QRect place;
            QString value;
            bool fitted = false;  // placed across by the pop-ups' fitting (see everyRowShowsWhole)
        };
        const QList<Row> rows{
            {"PushButton1", {420, 335, 160, 20}, "Cancel"},
            {"PushButton2", {420, 303, 160, 20}, "Save"},
            {"StaticText1", {92, 14, 188, 23}, "Miscellaneous Preferences"},
            {"Canvas1", {20, 14, 60, 60}, "canvas"},
            {"StaticText2", {292, 15, 254, 20}, "Speech Preferences", true},
            {"SoundCheckBox", {92, 47, 180, 20}, "on"},
            {"StretchCheckBox", {20, 79, 252, 20}, "on"},
            {"ClearInfoCheckBox", {20, 111, 252, 20}, "off"},
            {"StaticText3", {20, 143, 100, 20}, "Word Flashes:", true},
            {"StaticText4", {20, 176, 128, 20}, "Hints (if available):", true},
            {"StaticText5", {20, 208, 130, 20}, "Guess Letter Timer:", true},
            {"WordFlashesPopUpMenu", {162, 144, 110, 20}, "3", true},
            {"HintPopupMenu", {162, 175, 110, 20}, "Never", true},
            {"TimerPopUpMenu", {162, 207, 110, 20}, "Off", true},
            {"SpellWordGameWonCheckBox", {292, 47, 288, 20}, "off", true},
            {"SpeakWordGameWonCheckBox", {292, 79, 288, 20}, "on", true},
            {"SpeakPhraseGameWonCheckBox", {292, 111, 288, 20}, "on", true},
            {"SpellWordGameLostCheckBox", {292, 143, 288, 20}, "off", true},
            {"SpeakWordGameLostCheckBox", {292, 176, 288, 20}, "on", true},
            {"SpeakPhraseGameLostCheckBox", {292, 207, 288, 20}, "on", true},
            {"SpeakGameStateCheckBox", {292, 239, 288, 20}, "off", true},
            {"SpeakInfoCheckBox", {292, 271, 288, 20}, "off", true},
        };
        WindowFixture f;
        startSaved(f);
        bool ran = false;
        f.platform.queueModal([&](QDialog &dialog) {
            ran = true;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences Dialog"));
            QCOMPARE(dialog.size(), QSize(600, 400));
            QCOMPARE(dialog.minimumSize(), QSize(600, 400));
            QCOMPARE(dialog.maximumSize(), QSize(600, 400));
            QVERIFY(dialog.isModal());
            QStringList expected;
            for (const Row &row : rows)
                expected << QLatin1String(row.name);
            QCOMPARE(controlNames(dialog), expected);
            for (const Row &row : rows) {
                auto *control = dialog.findChild<QWidget *>(QLatin1String(row.name));
                QVERIFY2(control, row.name);
                if (row.fitted) {
                    QCOMPARE(control->y(), row.place.y());
                    QCOMPARE(control->height(), row.place.height());
                } else {
                    QCOMPARE(control->geometry(), row.place);
                }
                QCOMPARE(shown(control), row.value);
            }
            QCOMPARE(asPrefs(dialog).HintPopupMenu->count(), 3);
            QCOMPARE(asPrefs(dialog).TimerPopUpMenu->itemText(3), QStringLiteral("20 Seconds"));
            QVERIFY(asPrefs(dialog).PushButton2->isDefault());
            QVERIFY(!asPrefs(dialog).PushButton1->autoDefault());
            dialog.reject();
        });
        QVERIFY(f.window->_EditPreferences_Action());
        QVERIFY(ran);
        QCOMPARE(f.log.entries(), QStringList{"modal Preferences Dialog"});
    }

    // The pop-up menus show every row whole in the dialog's font, closed and open: they grow as
    // little as their longest row needs, into the room before the speech column, then towards
    // their labels' texts, and last the speech column moves right. Whatever the font, no control
    // covers another, none leaves the dialog and no label's text is cut; a font too large for
    // all that ends the longest rows with "…" and moves nothing out of the dialog.
    void everyRowShowsWhole_data()
    {
        QTest::addColumn<int>("pixels");  // the dialog's font size; 0 for the system's
        QTest::addColumn<bool>("fits");
        QTest::newRow("system font") << 0 << true;
        QTest::newRow("8 pixels: the layout's own places") << 8 << true;
        QTest::newRow("12 pixels") << 12 << true;
        QTest::newRow("20 pixels") << 20 << false;
    }
    void everyRowShowsWhole()
    {
        QFETCH(int, pixels);
        QFETCH(bool, fits);
        const QFont systemFont = QApplication::font();
        if (pixels > 0) {
            QFont font = systemFont;
            font.setPixelSize(pixels);
            QApplication::setFont(font);
        }
        WindowFixture f;
        startSaved(f);
        bool ran = false;
        f.platform.queueModal([&](QDialog &dialog) {
            ran = true;
            PrefWindow &w = asPrefs(dialog);
            const QFont font = dialog.font();
            QCOMPARE(font, QApplication::font());
            const QFontMetricsF metrics(font);
            const auto textEnd = [&](const QLabel *label) {
                return label->x() + int(std::ceil(metrics.horizontalAdvance(label->text())));
            };
            const QList<dialogs::PopupMenu *> popups{w.WordFlashesPopUpMenu, w.HintPopupMenu, w.TimerPopUpMenu};
            const QList<QLabel *> labels{w.StaticText3, w.StaticText4, w.StaticText5};
            const QList<QWidget *> speech{w.StaticText2,
                                          w.SpellWordGameWonCheckBox,
                                          w.SpeakWordGameWonCheckBox,
                                          w.SpeakPhraseGameWonCheckBox,
                                          w.SpellWordGameLostCheckBox,
                                          w.SpeakWordGameLostCheckBox,
                                          w.SpeakPhraseGameLostCheckBox,
                                          w.SpeakGameStateCheckBox,
                                          w.SpeakInfoCheckBox};
            const int speechLeft = w.SpellWordGameWonCheckBox->x();
            // The fitting narrows a label only as far as its text allows (a text too long for
            // the layout's own width is no business of the pop-ups).
            const QList<int> labelWidths{100, 128, 130};
            int labelsEnd = 0;
            for (qsizetype i = 0; i < labels.size(); ++i) {
                const QLabel *label = labels[i];
                QCOMPARE(label->font(), font);
                QVERIFY2(label->x() + label->width() >= std::min(textEnd(label), label->x() + labelWidths[i]),
                         qPrintable(label->text()));
                labelsEnd = std::max(labelsEnd, std::min(textEnd(label), label->x() + labelWidths[i]));
            }
            for (QWidget *control : speech) {
                QCOMPARE(control->x(), speechLeft);
                QVERIFY(control->geometry().right() < 580);
                const auto *label = qobject_cast<QLabel *>(control);
                const int needs = label ? int(std::ceil(metrics.horizontalAdvance(label->text())))
                                        : control->sizeHint().width();
                QVERIFY2(control->width() >= std::min(needs, label ? 254 : 288), qPrintable(control->objectName()));
            }
            int widest = 0;
            for (dialogs::PopupMenu *popup : popups) {
                QCOMPARE(popup->font(), font);
                QCOMPARE(popup->view()->font(), font);
                QCOMPARE(popup->x(), w.HintPopupMenu->x());
                QCOMPARE(popup->width(), w.HintPopupMenu->width());
                QVERIFY(popup->x() >= labelsEnd + 1);
                QVERIFY(popup->geometry().right() < speechLeft);
                const int room = popup->textRoom();
                for (int i = 0; i < popup->count(); ++i) {
                    const qreal needs = metrics.horizontalAdvance(popup->itemText(i));
                    widest = std::max(widest, int(std::ceil(needs)));
                    if (fits)
                        QVERIFY2(needs <= room, qPrintable(popup->itemText(i) +
                                                          QStringLiteral(": %1 > %2").arg(needs).arg(room)));
                }
            }
            const int room = w.HintPopupMenu->textRoom();
            if (w.HintPopupMenu->width() == 110) {
                // Nothing needed room: every control stands at the layout's own place.
                QCOMPARE(w.HintPopupMenu->x(), 162);
                QCOMPARE(speechLeft, 292);
                QCOMPARE(w.SpeakInfoCheckBox->width(), 288);
                QCOMPARE(w.StaticText5->width(), 130);
            } else if (fits) {
                // No wider than the longest row.
                QCOMPARE(room, widest);
            }
            // The speech column moves only once the pop-ups have reached their labels' texts.
            if (speechLeft != 292)
                QVERIFY(w.HintPopupMenu->x() <= labelsEnd + 6);
            if (pixels == 8)
                QCOMPARE(w.HintPopupMenu->width(), 110);
            dialog.reject();
        });
        QVERIFY(f.window->_EditPreferences_Action());
        QApplication::setFont(systemFont);
        QVERIFY(ran);
    }

    // Keyboard focus moves from Cancel through the settings, top to bottom; the labels and the
    // canvas take none.
    void tabOrder()
    {
        WindowFixture f;
        startSaved(f);
        f.platform.queueModal([&](QDialog &dialog) {
            PrefWindow &p = asPrefs(dialog);
            const QList<QWidget *> expected{p.PushButton1, p.PushButton2, p.SoundCheckBox, p.StretchCheckBox,
                                            p.ClearInfoCheckBox, p.WordFlashesPopUpMenu, p.HintPopupMenu,
                                            p.TimerPopUpMenu, p.SpellWordGameWonCheckBox,
                                            p.SpeakWordGameWonCheckBox, p.SpeakPhraseGameWonCheckBox,
                                            p.SpellWordGameLostCheckBox, p.SpeakWordGameLostCheckBox,
                                            p.SpeakPhraseGameLostCheckBox, p.SpeakGameStateCheckBox,
                                            p.SpeakInfoCheckBox};
            QWidget *w = p.PushButton1;
            for (qsizetype i = 1; i < expected.size(); ++i) {
                do
                    w = w->nextInFocusChain();
                while (w->focusPolicy() == Qt::NoFocus || !(w->focusPolicy() & Qt::TabFocus));
                QCOMPARE(w->objectName(), expected[i]->objectName());
            }
            for (QWidget *still : {static_cast<QWidget *>(p.StaticText1), static_cast<QWidget *>(p.Canvas1)})
                QCOMPARE(still->focusPolicy(), Qt::NoFocus);
            dialog.reject();
        });
        f.window->_EditPreferences_Action();
    }

    // Each setting changed alone and saved: its field takes the new value and nothing else of
    // the record changes; the file holds the record.
    void saveStoresEachSetting_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");  // for a pop-up; -1 toggles a check box
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");
        QTest::newRow("sound off") << "SoundCheckBox" << -1 << 4 << 1 << 0;
        QTest::newRow("stretch off") << "StretchCheckBox" << -1 << 59 << 1 << 0;
        QTest::newRow("clear info on") << "ClearInfoCheckBox" << -1 << 60 << 1 << 1;
        QTest::newRow("spell won on") << "SpellWordGameWonCheckBox" << -1 << 37 << 1 << 1;
        QTest::newRow("spell lost on") << "SpellWordGameLostCheckBox" << -1 << 38 << 1 << 1;
        QTest::newRow("speak word won off") << "SpeakWordGameWonCheckBox" << -1 << 39 << 1 << 0;
        QTest::newRow("speak word lost off") << "SpeakWordGameLostCheckBox" << -1 << 40 << 1 << 0;
        QTest::newRow("phrase won off") << "SpeakPhraseGameWonCheckBox" << -1 << 41 << 1 << 0;
        QTest::newRow("phrase lost off") << "SpeakPhraseGameLostCheckBox" << -1 << 42 << 1 << 0;
        QTest::newRow("game state on") << "SpeakGameStateCheckBox" << -1 << 43 << 1 << 1;
        QTest::newRow("speak info on") << "SpeakInfoCheckBox" << -1 << 44 << 1 << 1;
        QTest::newRow("flashes 1") << "WordFlashesPopUpMenu" << 0 << 55 << 4 << 1;
        QTest::newRow("flashes 5") << "WordFlashesPopUpMenu" << 4 << 55 << 4 << 5;
        QTest::newRow("hints always") << "HintPopupMenu" << 1 << 47 << 4 << 1;
        QTest::newRow("hints last chance") << "HintPopupMenu" << 2 << 47 << 4 << 2;
        QTest::newRow("timer 20 s") << "TimerPopUpMenu" << 3 << 51 << 4 << 3;
    }
    void saveStoresEachSetting()
    {
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(int, value);
        WindowFixture f;
        startSaved(f);
        const QByteArray before = f.window->ps.StringValue();
        f.platform.queueModal([&](QDialog &dialog) {
            QWidget *widget = dialog.findChild<QWidget *>(control);
            QVERIFY(widget);
            if (auto *box = qobject_cast<QCheckBox *>(widget))
                box->click();
            else
                qobject_cast<QComboBox *>(widget)->setCurrentIndex(row);
            asPrefs(dialog).PushButton2->click();
        });
        f.window->_EditPreferences_Action();
        QVERIFY(finishPrefsSaves(*f.window));  // the save's own thread has written it
        const QByteArray after = f.window->ps.StringValue();
        QByteArray expected = before;
        for (int i = 0; i < width; ++i)
            expected[offset + i] = char(i == 0 ? value : 0);
        QCOMPARE(after.toHex(), expected.toHex());
        QCOMPARE(fileBytes(f.prefsPath()), after);
        QVERIFY(!f.log.entries().contains("beep"));
    }

    // Save with nothing changed writes the record as it is: the file is the image of the record.
    void saveWithoutChangesKeepsTheRecord()
    {
        WindowFixture f;
        startSaved(f);
        const QByteArray before = f.window->ps.StringValue();
        QCOMPARE(fileBytes(f.prefsPath()), before);
        QFile::remove(f.prefsPath());
        f.platform.queueModal([](QDialog &dialog) {
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            asPrefs(dialog).PushButton2->click();
            QCOMPARE(accepted.count(), 1);
        });
        f.window->_EditPreferences_Action();
        QVERIFY(finishPrefsSaves(*f.window));  // the save's own thread has written it
        QCOMPARE(f.window->ps.StringValue(), before);
        QCOMPARE(fileBytes(f.prefsPath()), before);
    }

    // The time limit and the timer picture follow the chosen row; the guess timer stays stopped.
    void timerRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("yellow");
        QTest::newRow("Off") << 0 << qint64(0) << false;
        QTest::newRow("5 Seconds") << 1 << qint64(5) << true;
        QTest::newRow("10 Seconds") << 2 << qint64(10) << true;
        QTest::newRow("20 Seconds") << 3 << qint64(20) << true;
    }
    void timerRows()
    {
        QFETCH(int, row);
        QFETCH(qint64, limit);
        QFETCH(bool, yellow);
        WindowFixture f;
        startSaved(f);
        // Start from the other state, so that every row changes something.
        f.window->ps.timerchoice = row == 0 ? 2 : 0;
        f.window->thetimelimit = row == 0 ? 10 : 0;
        f.window->setGuessTimerEnabled(true);
        QCOMPARE(timerButtonColour(*f.window),
                 WindowFixture::pictureColour(row == 0 ? QStringLiteral("TimerGreen.png") : QStringLiteral("TimerRed.png")));
        f.platform.queueModal([&](QDialog &dialog) {
            // The timer was stopped before the dialog opened.
            QVERIFY(!f.window->guessTimerEnabled());
            asPrefs(dialog).TimerPopUpMenu->setCurrentIndex(row);
            asPrefs(dialog).PushButton2->click();
        });
        f.window->_EditPreferences_Action();
        QCOMPARE(f.window->ps.timerchoice, row);
        QCOMPARE(f.window->thetimelimit, limit);
        QCOMPARE(timerButtonColour(*f.window),
                 WindowFixture::pictureColour(yellow ? QStringLiteral("TimerYellow.png") : QStringLiteral("TimerRed.png")));
        QVERIFY(!f.window->guessTimerEnabled());
        QVERIFY(finishPrefsSaves(*f.window));  // the save's own thread has written it
        QCOMPARE(fileBytes(f.prefsPath()), f.window->ps.StringValue());
    }

    // Cancel, Escape and the close box after changes leave the record, the time limit, the
    // timer picture and the file as they were; the next dialog shows the record again.
    void leavingChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    void leavingChangesNothing()
    {
        QFETCH(QString, how);
        WindowFixture f;
        startSaved(f);
        const QByteArray record = f.window->ps.StringValue();
        const QByteArray file = fileBytes(f.prefsPath());
        const QColor timerButton = timerButtonColour(*f.window);
        f.platform.queueModal([&](QDialog &dialog) {
            PrefWindow &p = asPrefs(dialog);
            for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
                box->click();
            p.WordFlashesPopUpMenu->setCurrentIndex(4);
            p.HintPopupMenu->setCurrentIndex(2);
            p.TimerPopUpMenu->setCurrentIndex(3);
            QSignalSpy rejected(&dialog, &QDialog::rejected);
            if (how == "cancel")
                p.PushButton1->click();
            else if (how == "escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else {
                dialog.show();  // the close box of a window on the screen
                dialog.close();
            }
            QCOMPARE(rejected.count(), 1);
        });
        f.window->_EditPreferences_Action();
        flushDeletes();
        QCOMPARE(f.window->ps.StringValue(), record);
        QCOMPARE(fileBytes(f.prefsPath()), file);
        QCOMPARE(f.window->thetimelimit, qint64(0));
        QCOMPARE(timerButtonColour(*f.window), timerButton);
        QVERIFY(!f.window->windows().openPrefWindow());

        f.platform.queueModal([&](QDialog &dialog) {
            PrefWindow &p = asPrefs(dialog);
            QVERIFY(p.SoundCheckBox->isChecked());
            QVERIFY(!p.ClearInfoCheckBox->isChecked());
            QCOMPARE(p.WordFlashesPopUpMenu->currentText(), QStringLiteral("3"));
            QCOMPARE(p.TimerPopUpMenu->currentText(), QStringLiteral("Off"));
            dialog.reject();
        });
        f.window->_EditPreferences_Action();
    }

    // Save repaints at once the message bar, the timer button and the category picture, in
    // that order and with the saved settings, before the dialog closes; leaving repaints nothing.
    void saveRepaintsThreeAreas_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("paints");
        QTest::newRow("Save, nothing changed")
            << "nothing" << true << QStringList{"MessageArea hints 0", "TimerArea timer 0", "CatPictArea stretch 1"};
        QTest::newRow("Save, hints always")
            << "hints" << true << QStringList{"MessageArea hints 1", "TimerArea timer 0", "CatPictArea stretch 1"};
        QTest::newRow("Save, 5 Seconds")
            << "timer" << true << QStringList{"MessageArea hints 0", "TimerArea timer 1", "CatPictArea stretch 1"};
        QTest::newRow("Save, no stretching")
            << "stretch" << true << QStringList{"MessageArea hints 0", "TimerArea timer 0", "CatPictArea stretch 0"};
        QTest::newRow("Cancel after changes") << "all" << false << QStringList{};
    }
    void saveRepaintsThreeAreas()
    {
        QFETCH(QString, change);
        QFETCH(bool, save);
        QFETCH(QStringList, paints);
        WindowFixture f;
        startSaved(f);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        PaintRecorder recorder(*f.window);
        f.platform.queueModal([&](QDialog &dialog) {
            PrefWindow &p = asPrefs(dialog);
            if (change == "hints" || change == "all")
                p.HintPopupMenu->setCurrentIndex(1);
            if (change == "timer" || change == "all")
                p.TimerPopUpMenu->setCurrentIndex(1);
            if (change == "stretch" || change == "all")
                p.StretchCheckBox->click();
            // Only what the button itself paints, with no event handled meanwhile: "at once".
            recorder.recording = true;
            (save ? p.PushButton2 : p.PushButton1)->click();
            recorder.recording = false;
        });
        f.window->_EditPreferences_Action();
        QCOMPARE(recorder.paints, paints);
    }

    // Return presses Save whatever has the focus.
    void returnSaves_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("Cancel button") << "PushButton1";
        QTest::newRow("check box") << "SpeakInfoCheckBox";
        QTest::newRow("pop-up menu") << "HintPopupMenu";
    }
    void returnSaves()
    {
        QFETCH(QString, focus);
        WindowFixture f;
        startSaved(f);
        f.window->show();
        f.platform.queueModal([&](QDialog &dialog) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            asPrefs(dialog).TimerPopUpMenu->setCurrentIndex(1);
            QWidget *target = dialog.findChild<QWidget *>(focus);
            target->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), target);
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            QTest::keyClick(target, Qt::Key_Return);
            QCOMPARE(accepted.count(), 1);
        });
        f.window->_EditPreferences_Action();
        QCOMPARE(f.window->ps.timerchoice, 1);
    }

    // A value that no row shows opens on the setting's default row, so Save writes a value the
    // record accepts.
    void valuesOutsideTheRowsOpenOnTheDefault()
    {
        WindowFixture f;
        startSaved(f);
        f.window->ps.wordflashes = 9;
        f.window->ps.hintmode = -1;
        f.window->ps.timerchoice = 4;
        f.platform.queueModal([](QDialog &dialog) {
            PrefWindow &p = asPrefs(dialog);
            QCOMPARE(p.WordFlashesPopUpMenu->currentText(), QStringLiteral("3"));
            QCOMPARE(p.HintPopupMenu->currentText(), QStringLiteral("Never"));
            QCOMPARE(p.TimerPopUpMenu->currentText(), QStringLiteral("Off"));
            p.PushButton2->click();
        });
        f.window->_EditPreferences_Action();
        QCOMPARE(f.window->ps.wordflashes, 3);
        QCOMPARE(f.window->ps.hintmode, 0);
        QCOMPARE(f.window->ps.timerchoice, 0);
        QVERIFY(f.window->checktheprefs());
    }

    // A save that cannot create the file beeps once; the dialog closes and the settings hold.
    void failedSaveBeepsOnce()
    {
        WindowFixture f;
        startSaved(f);
        f.platform.preferences.clear();  // no preferences folder
        f.platform.queueModal([](QDialog &dialog) {
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            asPrefs(dialog).SoundCheckBox->click();
            asPrefs(dialog).TimerPopUpMenu->setCurrentIndex(2);
            asPrefs(dialog).PushButton2->click();
            QCOMPARE(accepted.count(), 1);
        });
        f.window->_EditPreferences_Action();
        QCOMPARE(f.log.count("beep"), 1);
        QCOMPARE(f.window->ps.soundon, uint8_t(0));
        QCOMPARE(f.window->thetimelimit, qint64(10));
    }

    // The picture is drawn whole at its natural size in the canvas's top-left corner.
    void pictureFillsItsCanvas()
    {
        WindowFixture f;
        startSaved(f);
        f.platform.queueModal([](QDialog &dialog) {
            const QImage canvas = asPrefs(dialog).Canvas1->grab().toImage();
            QCOMPARE(canvas.size(), QSize(60, 60));
            const QColor colour = WindowFixture::pictureColour(QStringLiteral("pref120.jpg"));
            const QColor corner = canvas.pixelColor(0, 0);
            QVERIFY2(qAbs(corner.red() - colour.red()) < 12 && qAbs(corner.green() - colour.green()) < 12 &&
                         qAbs(corner.blue() - colour.blue()) < 12,
                     qPrintable(corner.name()));
            dialog.reject();
        });
        f.window->_EditPreferences_Action();
    }

    // A click on the timer button stops the guess timer, then opens the dialog.
    void timerButtonOpensTheDialog()
    {
        WindowFixture f;
        startSaved(f);
        f.window->ps.timerchoice = 1;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->setGuessTimerEnabled(true);
        bool stopped = false;
        f.platform.queueModal([&](QDialog &dialog) {
            stopped = !f.window->guessTimerEnabled();
            asPrefs(dialog).TimerPopUpMenu->setCurrentIndex(0);
            asPrefs(dialog).PushButton2->click();
        });
        QTest::mouseClick(f.window->TimerArea, Qt::LeftButton, {}, QPoint(30, 12));
        QVERIFY(stopped);
        QCOMPARE(f.log.only({"modal"}), QStringList{"modal Preferences Dialog"});
        QCOMPARE(f.window->ps.timerchoice, 0);
        QVERIFY(!f.window->guessTimerEnabled());
    }

    // Chosen from a menu opened with the keyboard (the menu bar holds the focus), the dialog
    // gives the keyboard back to the game when it closes.
    void keyboardGoesBackToTheGame()
    {
        WindowFixture f;
        startSaved(f);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->menuBar()->setFocus();
        f.platform.queueModal([](QDialog &dialog) { dialog.reject(); });
        f.window->_EditPreferences_Action();
        QCOMPARE(f.window->focusWidget(), static_cast<QWidget *>(f.window->InfoTextArea));
    }

    // The real modal showing, from both callers: the dialog runs its own event loop until
    // Escape closes it, and the caller goes on.
    void realModalFromBothCallers_data()
    {
        QTest::addColumn<bool>("timerButton");
        QTest::newRow("Preferences command") << false;
        QTest::newRow("timer button") << true;
    }
    void realModalFromBothCallers()
    {
        QFETCH(bool, timerButton);
        RealModalFixture r;
        WindowFixture &f = r.fixture;
        startSaved(f);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QByteArray record = f.window->ps.StringValue();
        r.whenModalOpens([](QDialog &dialog) {
            asPrefs(dialog).SoundCheckBox->click();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        if (timerButton)
            QTest::mouseClick(f.window->TimerArea, Qt::LeftButton, {}, QPoint(30, 12));
        else
            QVERIFY(f.window->_EditPreferences_Action());
        QCOMPARE(r.seen, QStringList{"Preferences Dialog"});
        QVERIFY(!f.window->windows().openPrefWindow());
        QCOMPARE(f.window->ps.StringValue(), record);
    }
};

QTEST_MAIN(TestPrefWindow)
#include "tst_prefwindow.moc"

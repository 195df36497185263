// Typed letters, the information text area's press, and the text view that carries the keys.

#include "BoardFixture.h"
#include "board/InfoTextView.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void typedKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("letter");  // 0 = A; -1: not a letter, left to the text area
        QTest::newRow("small a") << "a" << 0;
        QTest::newRow("capital A") << "A" << 0;
        QTest::newRow("small z") << "z" << 25;
        QTest::newRow("capital Z") << "Z" << 25;
        QTest::newRow("several characters count by the first") << "qx" << 16;
        QTest::newRow("accented letter") << "é" << -1;
        QTest::newRow("accented capital") << "É" << -1;
        QTest::newRow("digit") << "1" << -1;
        QTest::newRow("blank") << " " << -1;
        QTest::newRow("return") << "\r" << -1;
        QTest::newRow("escape") << "\x1b" << -1;
        QTest::newRow("before A") << "@" << -1;
        QTest::newRow("after Z") << "[" << -1;
        QTest::newRow("before a") << "`" << -1;
        QTest::newRow("after z") << "{" << -1;
        QTest::newRow("dotless i") << "ı" << -1;
        QTest::newRow("key that types nothing") << QString(QChar(QChar::ReplacementCharacter)) << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void typedKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, letter);
        BoardFixture f;
        const bool consumed = f.game.InfoTextArea_KeyDown(key);
        QCOMPARE(consumed, letter >= 0);
        for (int i = 0; i < 26; ++i)
            QCOMPARE(f.game.letters[std::size_t(i)], qint64(i == letter ? 1 : 0));
        if (letter < 0)
            QCOMPARE(f.log.entries(), QStringList());
        else
            QVERIFY(f.log.entries().contains(QStringLiteral("repaint WordArea")));
    }

    void usedLetter_data()
    {
        QTest::addColumn<int>("soundon");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sound on") << 1 << QStringList{"play Scratch"};
        QTest::newRow("sound off") << 0 << QStringList();
    }
    void usedLetter()
    {
        QFETCH(int, soundon);
        QFETCH(QStringList, expected);
        BoardFixture f;
        f.game.ps.soundon = quint8(soundon);
        f.guess('K');
        QVERIFY(!f.game.InfoTextArea_KeyDown(QStringLiteral("k")));
        QVERIFY(!f.game.InfoTextArea_KeyDown(QStringLiteral("K")));
        QCOMPARE(f.log.entries(), expected + expected);  // no beep, no guess
    }

    // A letter typed while a guess is being resolved is taken, and guessed once it has been.
    void letterWhileResolvingWaitsItsTurn()
    {
        BoardFixture f;
        bool ran = false;
        f.platform.duringWait(1, [&] {
            ran = true;
            QVERIFY(f.game.isResolvingGuess());
            QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("a")));
            QCOMPARE(f.game.letters[0], qint64(0));
        });
        QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("z")));
        QVERIFY(ran);
        QCOMPARE(f.game.letters[0], qint64(1));
        QCOMPARE(f.game.letters[25], qint64(1));
    }

    void pressOutsideContinueIsTakenAndDoesNothing()
    {
        BoardFixture f;
        QVERIFY(f.game.InfoTextArea_MouseDown(5, 5));
        QCOMPARE(f.log.entries(), QStringList());
        QCOMPARE(f.game.gameSerial(), quint64(0));
    }

    void drawinfotext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << "The largest planet.";
        QTest::newRow("empty") << QString();
    }
    void drawinfotext()
    {
        QFETCH(QString, text);
        BoardFixture f;
        f.game.infotext = QStringLiteral("before");
        f.game.drawinfotext(text);
        QCOMPARE(f.game.infotext, text);
        QCOMPARE(f.log.entries(), (QStringList{"infotext " + text, "repaint InfoTextArea"}));
    }

    // --- the text view ---

    void viewShowsPlainText()
    {
        InfoTextView view;
        const QString text = QStringLiteral("<b>bold</b> &amp; <a href=\"x\">link</a>\nline 2");
        view.showText(text);
        QCOMPARE(view.toPlainText(), text);
        view.showText(QString());
        QCOMPARE(view.toPlainText(), QString());
    }

    // The view keeps its scroll bar's drawing while nothing on it changes: as the text and its
    // scrolling change, the bar shows what a new view in that state shows.
    void viewScrollBarFollowsTheText()
    {
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("Line %1 of the information text").arg(i);
        const QString longText = lines.join(QLatin1Char('\n'));
        const auto shown = [](InfoTextView &view) {
            return view.verticalScrollBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // A new view showing text, scrolled to position: 0 the top, 1 the bottom.
        const auto fresh = [&](const QString &text, int position) {
            InfoTextView view;
            view.resize(300, 120);
            view.showText(text);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return QImage();
            QScrollBar *bar = view.verticalScrollBar();
            bar->setValue(position ? bar->maximum() : 0);
            return shown(view);
        };

        InfoTextView view;
        view.resize(300, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage empty = shown(view);
        QCOMPARE(empty, fresh(QString(), 0));

        view.showText(longText);
        const QImage top = shown(view);
        QVERIFY(top != empty);
        QCOMPARE(top, fresh(longText, 0));

        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        const QImage bottom = shown(view);
        QVERIFY(bottom != top);
        QCOMPARE(bottom, fresh(longText, 1));

        view.showText(QString());
        QCOMPARE(shown(view), empty);
    }

    void viewPassesKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QString>("passed");  // what reaches the game; "-": nothing
        const QString other(QChar(QChar::ReplacementCharacter));
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << false << "a";
        QTest::newRow("capital") << int(Qt::Key_A) << "A" << false << "A";
        QTest::newRow("digit") << int(Qt::Key_5) << "5" << false << "5";
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << false << "\r";
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << false << other;
        QTest::newRow("function key") << int(Qt::Key_F5) << "" << false << other;
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false << "\t";
        QTest::newRow("shift") << int(Qt::Key_Shift) << "" << false << "-";
        QTest::newRow("control") << int(Qt::Key_Control) << "" << false << "-";
        QTest::newRow("alt") << int(Qt::Key_Alt) << "" << false << "-";
        QTest::newRow("altgr") << int(Qt::Key_AltGr) << "" << false << "-";
        QTest::newRow("meta") << int(Qt::Key_Meta) << "" << false << "-";
        QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << "" << false << "-";
        QTest::newRow("dead acute") << int(Qt::Key_Dead_Acute) << "" << false << "-";
        QTest::newRow("held key repeating") << int(Qt::Key_A) << "a" << true << "-";
    }
    void viewPassesKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, repeat);
        QFETCH(QString, passed);
        InfoTextView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList keys;
        view.setKeyDown([&](const QString &k) {
            keys.append(k);
            return true;
        });
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(&view, &press);
        QCOMPARE(keys, passed == QLatin1String("-") ? QStringList() : QStringList{passed});
    }

    // A press in the text is the game's: no insertion point, no selection, also on a double click.
    void viewGivesPressesToTheGame()
    {
        InfoTextView view;
        view.resize(300, 120);
        view.showText(QStringLiteral("Jupiter is the largest planet of the solar system."));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        int presses = 0;
        view.setMouseDown([&](qint64, qint64) {
            ++presses;
            return true;
        });
        QWidget *area = view.viewport();
        // A double click: press, release, the second press as a double click, release.
        QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
        QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseMove(area, QPoint(200, 30));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
        QCOMPARE(presses, 3);  // the double click's two presses and the last press
        QVERIFY(!view.textCursor().hasSelection());
    }

    // Shift and Caps Lock only change a letter's case; a letter with Ctrl, Alt or Meta held is a
    // command or nothing, neither a guess nor the key that goes on to the next game. AltGr, which
    // Windows-like layouts report as Ctrl and Alt held, types the character it gives.
    void heldModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");  // what the key gives
        QTest::addColumn<bool>("guess");
        const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("none") << int(Qt::NoModifier) << "h" << true;
        QTest::newRow("Shift") << int(Qt::ShiftModifier) << "H" << true;
        QTest::newRow("Caps Lock") << int(Qt::NoModifier) << "H" << true;  // no modifier of its own
        QTest::newRow("Shift with Caps Lock") << int(Qt::ShiftModifier) << "h" << true;
        QTest::newRow("keypad") << int(Qt::KeypadModifier) << "h" << true;
        QTest::newRow("group switch (AltGr on X11)") << int(Qt::GroupSwitchModifier) << "h" << true;
        QTest::newRow("Alt") << int(Qt::AltModifier) << "h" << false;
        QTest::newRow("Alt+Shift") << int(Qt::AltModifier | Qt::ShiftModifier) << "H" << false;
        QTest::newRow("Ctrl") << int(Qt::ControlModifier) << "\x08" << false;
        QTest::newRow("Ctrl giving the letter") << int(Qt::ControlModifier) << "h" << false;
        QTest::newRow("Meta") << int(Qt::MetaModifier) << "h" << false;
        QTest::newRow("Ctrl+Alt giving a control character") << ctrlAlt << "\x08" << false;
        QTest::newRow("Ctrl+Alt+Meta") << int(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) << "h"
                                       << false;
        QTest::newRow("AltGr as Ctrl+Alt") << ctrlAlt << "h" << true;
    }
    void heldModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, guess);
        BoardFixture f;
        InfoTextView view;
        view.setKeyDown([&](const QString &k) { return f.game.InfoTextArea_KeyDown(k); });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto press = [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_H, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(&view, &key);
        };
        press();
        for (int i = 0; i < 26; ++i)
            QCOMPARE(f.game.letters[std::size_t(i)], qint64(guess && i == 'H' - 'A' ? 1 : 0));

        // At the end of a game the same key goes on to the next game, or does nothing.
        f.game.ClickToContinueFlag = true;
        press();
        QCOMPARE(f.game.ClickToContinueFlag, !guess);
        QCOMPARE(f.game.gameSerial(), quint64(guess ? 1 : 0));
    }

    // The game's key handler behind the real view: letters guess, other keys pass to the text.
    void viewAndGameTogether()
    {
        BoardFixture f;
        InfoTextView view;
        view.setKeyDown([&](const QString &k) { return f.game.InfoTextArea_KeyDown(k); });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::keyClick(&view, Qt::Key_Q);
        QTest::keyClick(&view, Qt::Key_Shift);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(f.game.letters[16], qint64(1));
        int used = 0;
        for (qint64 l : f.game.letters)
            used += int(l);
        QCOMPARE(used, 1);

        // In the continue state a modifier alone does not start the next game; an arrow does.
        f.game.ClickToContinueFlag = true;
        QTest::keyClick(&view, Qt::Key_Shift);
        QTest::keyClick(&view, Qt::Key_CapsLock);
        QVERIFY(f.game.ClickToContinueFlag);
        QTest::keyClick(&view, Qt::Key_Right);
        QVERIFY(!f.game.ClickToContinueFlag);
        QCOMPARE(f.game.gameSerial(), quint64(1));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

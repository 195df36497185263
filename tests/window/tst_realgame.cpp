// Whole games played on the real main window with simulated mouse clicks and typed keys.

#include "board/BoardCanvas.h"
#include "board/InfoTextView.h"
#include "support/WindowFixture.h"

#include <QSet>
#include <QTest>

namespace {

// Where to click for a letter: the middle of its icon in the letter strip.
QPoint letterIconCentre(const Window1 &w, QChar letter)
{
    const int i = letter.unicode() - 'A';
    return QPoint(int(w.lettericonxpos[std::size_t(i)]) + 10, 23);
}

QSet<QChar> lettersOf(const QString &word)
{
    QSet<QChar> letters;
    for (const QChar c : word)
        if (c != u' ')
            letters.insert(Game::getbasechar(QString(c)).front());
    return letters;
}

} // namespace

class TestRealGame : public QObject {
    Q_OBJECT

private:
    // A started window, shown, on a chosen category.
    static void startShown(WindowFixture &f, int maxGuesses)
    {
        f.start();
        f.window->ps.maxguesses = maxGuesses;
        f.window->ps.builtincatindex = 52;  // Planets: words without blanks
        f.window->newgame();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.log.clear();
    }

private slots:
    void wholeGameWonWithMouseAndKeys()
    {
        WindowFixture f;
        startShown(f, 6);
        Window1 &w = *f.window;
        const QString word = w.theword;
        QVERIFY(!word.isEmpty());
        bool useMouse = true;
        for (const QChar letter : lettersOf(word)) {
            QVERIFY(!w.ClickToContinueFlag);
            if (useMouse)
                QTest::mouseClick(w.LetterArea, Qt::LeftButton, {}, letterIconCentre(w, letter));
            else
                QTest::keyClick(w.InfoTextArea, char(letter.toLower().unicode()));
            useMouse = !useMouse;
            QCOMPARE(w.letters[std::size_t(letter.unicode() - 'A')], qint64(1));
        }
        QVERIFY(w.ClickToContinueFlag);
        QCOMPARE(w.tempwins, qint64(1));
        QCOMPARE(w.ps.totalwins, 1);
        QCOMPARE(w.facestate, qint64(1));
        QCOMPARE(w.guesstogo, qint64(6));
        QCOMPARE(w.gHINTTYPE, qint64(3));

        // The letter strip does not start the next game; a click on the word display does.
        QTest::mouseClick(w.LetterArea, Qt::LeftButton, {}, letterIconCentre(w, u'Q'));
        QVERIFY(w.ClickToContinueFlag);
        QCOMPARE(w.theword, word);
        QTest::mouseClick(w.WordArea, Qt::LeftButton, {}, QPoint(100, 50));
        QVERIFY(!w.ClickToContinueFlag);
        QVERIFY(!w.isgameinprogress());
        QCOMPARE(w.facestate, qint64(1));  // the face keeps the last result
    }

    void wholeGameLostWithMouseAndKeys()
    {
        WindowFixture f;
        startShown(f, 4);
        Window1 &w = *f.window;
        const QString word = w.theword;
        const QSet<QChar> inWord = lettersOf(word);
        int misses = 0;
        for (char c = 'A'; c <= 'Z' && misses < 4; ++c) {
            if (inWord.contains(QChar(c)))
                continue;
            if (misses % 2 == 0)
                QTest::keyClick(w.InfoTextArea, c);  // a capital typed
            else
                QTest::mouseClick(w.LetterArea, Qt::LeftButton, {}, letterIconCentre(w, QChar(c)));
            ++misses;
            QCOMPARE(w.guesstogo, qint64(4 - misses));
        }
        QVERIFY(w.ClickToContinueFlag);
        QCOMPARE(w.templosses, qint64(1));
        QCOMPARE(w.facestate, qint64(-1));
        for (const QChar c : inWord)  // the reveal marked every letter of the word
            QCOMPARE(w.letters[std::size_t(c.unicode() - 'A')], qint64(1));
        QVERIFY(w.infotext == w.thenextinfotext);
        QCOMPARE(w.InfoTextArea->toPlainText(), w.thenextinfotext);

        // A typed key continues; a Shift alone does not.
        QTest::keyClick(w.InfoTextArea, Qt::Key_Shift);
        QVERIFY(w.ClickToContinueFlag);
        QTest::keyClick(w.InfoTextArea, Qt::Key_Space);
        QVERIFY(!w.ClickToContinueFlag);
        QCOMPARE(w.guesstogo, qint64(4));
    }

    void usedLetterOnlyScratches()
    {
        WindowFixture f;
        startShown(f, 6);
        Window1 &w = *f.window;
        const QChar first = *lettersOf(w.theword).begin();
        QTest::keyClick(w.InfoTextArea, char(first.unicode()));
        f.log.clear();
        QTest::mouseClick(w.LetterArea, Qt::LeftButton, {}, letterIconCentre(w, first));
        QTest::keyClick(w.InfoTextArea, char(first.toLower().unicode()));
        QCOMPARE(f.log.only({"play", "beep"}), (QStringList{"play Scratch", "play Scratch"}));
    }
};

QTEST_MAIN(TestRealGame)
#include "tst_realgame.moc"

// The message bar: which message shows, how it is painted, and the hint shown while the bar is
// held.

#include "board/OtherAreasSupport.h"

#include <QRegularExpression>

using namespace testsupport;

namespace {
const QString kTitle = QStringLiteral("Quillgrove");
const QString kInvite = QStringLiteral("Click here for a hint...");
const QString kNoHint = QStringLiteral("Sorry, there is no hint available at this time.");
const QString kContinue = QStringLiteral("Click or type any key to continue...");
const QString kHint = QStringLiteral("It has four legs and barks");

const QRgb kGrey = qRgb(0xCC, 0xCC, 0xCC);

// The ink of a painted bar: the box of the pixels inside its outline that are not its grey.
QRect inkOf(const QImage &bar)
{
    QRect ink;
    for (int y = 1; y < bar.height() - 1; ++y)
        for (int x = 1; x < bar.width() - 1; ++x)
            if (bar.pixel(x, y) != kGrey)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A painted bar, checked by its pixels rather than drawn again: grey inside a black outline;
// a text in black (grey where its edges blend into the bar), centred, standing on the baseline
// y = 15 (their lowest row is the one just above it), so that only letters with descenders
// reach below it.
void verifyBar(const QImage &bar, const QString &text)
{
    verifyBoxAndOutline(bar, kGrey);
    const QRect ink = inkOf(bar);
    if (text.isEmpty()) {
        QVERIFY2(ink.isEmpty(), "an empty message paints nothing");
        return;
    }
    QVERIFY2(!ink.isEmpty(), "no text painted");
    int darkest = 255;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = bar.pixel(x, y);
            QVERIFY2(qAbs(qRed(p) - qGreen(p)) <= 8 && qAbs(qGreen(p) - qBlue(p)) <= 8 && qRed(p) <= 0xCC,
                     qPrintable(QStringLiteral("pixel %1, %2 is not black on grey").arg(x).arg(y)));
            darkest = qMin(darkest, qRed(p));
        }
    QVERIFY2(darkest < 0x40, "the text is not black");

    const int left = ink.left() - 1;
    const int right = bar.width() - 2 - ink.right();
    QVERIFY2(qAbs(left - right) <= 3, qPrintable(QStringLiteral("margins %1 and %2").arg(left).arg(right)));
    // One line of ordinary letters: a few pixels a character, no wrapping.
    QVERIFY2(ink.width() >= 3 * text.size() && ink.width() <= 14 * text.size(),
             qPrintable(QStringLiteral("%1 pixels wide").arg(ink.width())));

    bool onBaseline = false;
    for (int x = ink.left(); x <= ink.right(); ++x)
        onBaseline = onBaseline || bar.pixel(x, 14) != kGrey;
    QVERIFY2(onBaseline, "nothing stands on the baseline");
    QVERIFY2(ink.top() >= 2 && ink.top() <= 8, qPrintable(QStringLiteral("top %1").arg(ink.top())));
    if (text.contains(QRegularExpression(QStringLiteral("[gjpqyQ,]"))))
        QVERIFY2(ink.bottom() >= 16 && ink.bottom() <= 20, qPrintable(QStringLiteral("bottom %1").arg(ink.bottom())));
    else
        QVERIFY2(ink.bottom() == 14, qPrintable(QStringLiteral("bottom %1").arg(ink.bottom())));
}
} // namespace

class TestMessageBar : public QObject {
    Q_OBJECT

private slots:
    void messageForKindAndHintRule_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<int>("hintmode");
        QTest::addColumn<qint64>("guesstogo");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("offered");  // a hint is offered now

        QTest::newRow("0 empty") << qint64(0) << 1 << qint64(6) << kHint << QString() << true;
        QTest::newRow("3 continue") << qint64(3) << 1 << qint64(6) << kHint << kContinue << true;
        QTest::newRow("7 empty") << qint64(7) << 1 << qint64(6) << kHint << QString() << true;
        QTest::newRow("-1 empty") << qint64(-1) << 1 << qint64(6) << kHint << QString() << true;
        // hint mode 0: never offered
        QTest::newRow("mode 0 title") << qint64(1) << 0 << qint64(1) << kHint << kTitle << false;
        QTest::newRow("mode 0 held") << qint64(2) << 0 << qint64(1) << kHint << kNoHint << false;
        // hint mode 1: always, when the word has one
        QTest::newRow("mode 1 title") << qint64(1) << 1 << qint64(6) << kHint << kInvite << true;
        QTest::newRow("mode 1 held") << qint64(2) << 1 << qint64(6) << kHint << kHint << true;
        QTest::newRow("mode 1 no hint title") << qint64(1) << 1 << qint64(6) << QString() << kTitle << false;
        QTest::newRow("mode 1 no hint held") << qint64(2) << 1 << qint64(6) << QString() << kNoHint << false;
        // hint mode 2: only with exactly one guess left
        QTest::newRow("mode 2, 2 left, title") << qint64(1) << 2 << qint64(2) << kHint << kTitle << false;
        QTest::newRow("mode 2, 2 left, held") << qint64(2) << 2 << qint64(2) << kHint << kNoHint << false;
        QTest::newRow("mode 2, 1 left, title") << qint64(1) << 2 << qint64(1) << kHint << kInvite << true;
        QTest::newRow("mode 2, 1 left, held") << qint64(2) << 2 << qint64(1) << kHint << kHint << true;
        QTest::newRow("mode 2, 0 left, held") << qint64(2) << 2 << qint64(0) << kHint << kNoHint << false;
        QTest::newRow("mode 2, 1 left, no hint") << qint64(2) << 2 << qint64(1) << QString() << kNoHint << false;
    }
    void messageForKindAndHintRule()
    {
        QFETCH(qint64, kind);
        QFETCH(int, hintmode);
        QFETCH(qint64, guesstogo);
        QFETCH(QString, hint);
        QFETCH(QString, expected);
        QFETCH(bool, offered);
        AreaFixture f;
        f.game.ps.hintmode = hintmode;
        f.game.guesstogo = guesstogo;
        f.game.thenexthinttext = hint;
        f.game.drawhintarea(kind);
        QCOMPARE(f.game.gHINTTYPE, kind);
        QCOMPARE(f.log.entries(), QStringList{"mark MessageArea"});  // repainted when convenient
        QCOMPARE(board::messageBarText(f.game), expected);
        QCOMPARE(f.game.hintAvailable(), offered);

        const QImage painted = render(board::paintMessageArea, QSize(810, 22), f.game);
        verifyBar(painted, expected);
    }

    // The text sits in the middle of the bar whatever its width, and a wider bar keeps it there.
    void textIsCentred_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("design width") << 810;
        QTest::newRow("wide window") << 1211;
    }
    void textIsCentred()
    {
        QFETCH(int, width);
        AreaFixture f;
        f.game.drawhintarea(3);
        const QImage painted = render(board::paintMessageArea, QSize(width, 22), f.game);
        const QRect ink = boundsOf(painted.copy(1, 1, width - 2, 20), qRgb(0, 0, 0), 120).translated(1, 1);
        QVERIFY(!ink.isEmpty());
        const int left = ink.left();
        const int right = width - 1 - ink.right();
        QVERIFY2(qAbs(left - right) <= 3, qPrintable(QStringLiteral("margins %1 and %2").arg(left).arg(right)));
        QVERIFY2(ink.top() >= 2 && ink.bottom() <= 19, "the text stands inside the bar");
    }

    // A hint wider than the bar is neither shortened nor wrapped: both its ends are cut off.
    void hintWiderThanTheBarIsCutAtBothEnds()
    {
        AreaFixture f;
        f.game.ps.hintmode = 1;
        f.game.thenexthinttext = QStringLiteral("W").repeated(120);
        f.game.drawhintarea(2);
        const QSize size(300, 22);
        const QImage painted = render(board::paintMessageArea, size, f.game);
        verifyBoxAndOutline(painted, kGrey);
        const QRect ink = boundsOf(painted.copy(1, 1, 298, 20), qRgb(0, 0, 0), 120).translated(1, 1);
        QCOMPARE(ink.left(), 1);
        QCOMPARE(ink.right(), 298);

        // What shows is the middle of the whole text, as a bar wide enough to hold it shows it.
        const QImage whole = render(board::paintMessageArea, QSize(3000, 22), f.game);
        verifyBar(whole, f.game.thenexthinttext);
        const int offset = 1500 - 150;  // the middle of the wide bar over the middle of the narrow one
        bool matches = false;
        for (int shift = -2; shift <= 2 && !matches; ++shift)
            matches = painted.copy(1, 1, 298, 20) == whole.copy(1 + offset + shift, 1, 298, 20);
        QVERIFY2(matches, "the narrow bar does not show the middle of the text");
    }

    // Holding the bar shows the hint while the pointer is over it (edges included).
    void heldBarShowsTheHint()
    {
        AreaFixture f;
        f.game.ps.hintmode = 1;
        f.game.thenexthinttext = kHint;
        f.game.drawhintarea(1);
        f.log.clear();

        QVERIFY(f.game.MessageArea_MouseDown(5, 5));
        QCOMPARE(f.game.gHINTTYPE, qint64(1));  // the press alone changes nothing shown
        QCOMPARE(f.log.entries(), QStringList{"play guessclick"});

        const auto dragShows = [&](qint64 x, qint64 y) {
            f.game.MessageArea_MouseDrag(x, y);
            return board::messageBarText(f.game);
        };
        QCOMPARE(dragShows(5, 5), kHint);
        QCOMPARE(dragShows(810, 22), kHint);
        QCOMPARE(dragShows(0, 0), kHint);
        QCOMPARE(dragShows(-1, 5), kInvite);
        QCOMPARE(dragShows(5, 23), kInvite);
        QCOMPARE(dragShows(811, 5), kInvite);
        QCOMPARE(dragShows(400, 10), kHint);
        f.game.MessageArea_MouseUp(400, 10);
        QCOMPARE(board::messageBarText(f.game), kInvite);
        QCOMPARE(f.log.count("mark MessageArea"), 8);
        QVERIFY(f.log.only({"play", "repaint", "beep"}) == QStringList{"play guessclick"});
    }

    void pressIsSilentWithSoundOff()
    {
        AreaFixture f;
        f.game.ps.soundon = 0;
        f.game.drawhintarea(1);
        f.log.clear();
        QVERIFY(f.game.MessageArea_MouseDown(5, 5));
        QCOMPARE(f.log.entries(), QStringList());
    }

    // In the continue state a press starts the next game, whose hint a held press then shows;
    // a release that arrives in the continue state starts the next game too.
    void continueState()
    {
        AreaFixture f;
        f.game.ps.hintmode = 1;
        f.enterContinueState();
        f.game.MessageArea_MouseDrag(5, 5);  // nothing in the continue state
        QCOMPARE(f.log.entries(), QStringList());

        QVERIFY(f.game.MessageArea_MouseDown(5, 5));
        QVERIFY(f.nextGameStarted());
        QVERIFY(f.log.only({"play"}).isEmpty());
        f.game.thenexthinttext = kHint;
        f.game.MessageArea_MouseDrag(5, 5);
        QCOMPARE(board::messageBarText(f.game), kHint);
        f.game.MessageArea_MouseUp(5, 5);
        QCOMPARE(board::messageBarText(f.game), kInvite);

        f.enterContinueState();
        f.game.MessageArea_MouseUp(5, 5);
        QVERIFY(f.nextGameStarted());
        QVERIFY(f.log.only({"play"}).isEmpty());
    }
};

QTEST_MAIN(TestMessageBar)
#include "tst_messagebar.moc"

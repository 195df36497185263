// The letter strip: icon layout, hit boxes, press/drag/release guesses, colour clicks, and
// which areas start the next game once a game has ended.

#include "BoardFixture.h"

#include <QTest>

namespace {

const QSize kStrip(785, 45);

// The log entries that show a guess was taken (the word display repaints at once).
bool guessed(const EventLog &log) { return log.entries().contains(QStringLiteral("repaint WordArea")); }

} // namespace

class TestLetterStrip : public QObject {
    Q_OBJECT

private slots:
    void iconPositions_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<qint64>("last");
        QTest::newRow("design width") << 785 << qint64(13) << qint64(42) << qint64(738);
        QTest::newRow("just below the next gap") << 788 << qint64(13) << qint64(42) << qint64(738);
        QTest::newRow("gap 9") << 789 << qint64(14) << qint64(44) << qint64(764);
        QTest::newRow("gap 10") << 816 << qint64(15) << qint64(46) << qint64(790);
        // Narrower than the icons: the gap truncates toward zero (-20 / 27 is 0, -27 / 27 is -1).
        QTest::newRow("narrow, gap 0") << 526 << qint64(5) << qint64(26) << qint64(530);
        QTest::newRow("narrow, gap -1") << 519 << qint64(4) << qint64(24) << qint64(504);
    }
    void iconPositions()
    {
        QFETCH(int, width);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(qint64, last);
        BoardFixture f;
        f.render(board::paintLetterArea, QSize(width, 45));  // every paint lays the icons out
        QCOMPARE(f.game.lettericonxpos[0], first);
        QCOMPARE(f.game.lettericonxpos[1], second);
        QCOMPARE(f.game.lettericonxpos[25], last);
        QVERIFY(f.log.entries().isEmpty());
    }

    void paintShowsIconsAndUsedLetters_data()
    {
        QTest::addColumn<int>("uppercase");
        QTest::newRow("capitals") << 1;
        QTest::newRow("small letters") << 0;
        QTest::newRow("any value but 1 is small letters") << 2;
    }
    void paintShowsIconsAndUsedLetters()
    {
        QFETCH(int, uppercase);
        BoardFixture f;
        f.game.ps.letteruppercase = quint8(uppercase);
        f.game.ps.letterareacolorindex = 7;
        f.guess('A');
        f.guess('M');
        f.guess('Z');
        const QImage image = f.render(board::paintLetterArea, kStrip);

        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(784, 44), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(1, 1), synthetic::palette(7));
        QCOMPARE(image.pixel(783, 43), synthetic::palette(7));
        for (int i = 0; i < 26; ++i) {
            const int x = int(f.game.lettericonxpos[std::size_t(i)]);
            const bool used = i == 0 || i == 12 || i == 25;
            const QRgb icon = used ? synthetic::kGuessedIcon
                                   : (uppercase == 1 ? synthetic::upperIcon(i) : synthetic::lowerIcon(i));
            QCOMPARE(image.pixel(x, 13), icon);
            QCOMPARE(image.pixel(x + 20, 33), icon);
            // The shadow shows beside and below the icon.
            QCOMPARE(image.pixel(x + 22, 35), synthetic::kShadow);
            QCOMPARE(image.pixel(x - 1, 13), synthetic::palette(7));
        }
    }

    void absentPicturesDrawNothing()
    {
        BoardFixture f;
        f.game.LetterIconsUpper[3] = QImage();
        f.platform.resources = QDir::temp().filePath(QStringLiteral("no-such-resources"));
        assets::setFolders(&f.platform);
        f.guess('A');
        const QImage image = f.render(board::paintLetterArea, kStrip);
        QCOMPARE(image.pixel(int(f.game.lettericonxpos[0]) + 5, 20), synthetic::palette(5));  // no used-letter picture
        QCOMPARE(image.pixel(int(f.game.lettericonxpos[3]) + 5, 20), synthetic::palette(5));  // no icon
        QCOMPARE(image.pixel(int(f.game.lettericonxpos[1]) + 5, 20), synthetic::upperIcon(1));
    }

    void pressHitBoxes_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<qint64>("armed");  // 0: the press steps the colour
        QTest::newRow("left of A") << 13 << 20 << qint64(0);
        QTest::newRow("A top left") << 14 << 14 << qint64(1);
        QTest::newRow("A bottom right") << 33 << 33 << qint64(1);
        QTest::newRow("right of A") << 34 << 20 << qint64(0);
        QTest::newRow("below A") << 14 << 34 << qint64(0);
        QTest::newRow("above A") << 20 << 13 << qint64(0);
        QTest::newRow("B") << 43 << 20 << qint64(2);
        QTest::newRow("between B and C") << 70 << 20 << qint64(0);
        QTest::newRow("Z") << 758 << 33 << qint64(26);
        QTest::newRow("right of Z") << 759 << 20 << qint64(0);
    }
    void pressHitBoxes()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(qint64, armed);
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        f.game.LetterIconFlag = true;  // left over from an earlier press
        f.game.whichlettericon = 9;
        const bool taken = f.game.LetterArea_MouseDown(x, y);
        QCOMPARE(taken, armed != 0);
        QCOMPARE(f.game.whichlettericon, armed);
        QCOMPARE(f.game.LetterIconFlag, armed != 0);
        if (armed) {
            QCOMPARE(f.log.entries(), QStringList());
            QCOMPARE(f.game.ps.letterareacolorindex, 5);
        } else {
            QCOMPARE(f.log.entries(), (QStringList{"mark LetterArea", "play LetterBackClick"}));
            QCOMPARE(f.game.ps.letterareacolorindex, 6);
        }
    }

    void colourStepWraps()
    {
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        f.game.ps.letterareacolorindex = 18;
        f.game.ps.soundon = 0;
        QVERIFY(!f.game.LetterArea_MouseDown(2, 2));
        QCOMPARE(f.game.ps.letterareacolorindex, 0);
        QCOMPARE(f.log.entries(), QStringList{"mark LetterArea"});
        QCOMPARE(f.render(board::paintLetterArea, kStrip).pixel(2, 2), synthetic::palette(0));
    }

    void usedLetterScratches_data()
    {
        QTest::addColumn<int>("soundon");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sound on") << 1 << QStringList{"play Scratch"};
        QTest::newRow("sound off: nothing at all") << 0 << QStringList();
    }
    void usedLetterScratches()
    {
        QFETCH(int, soundon);
        QFETCH(QStringList, expected);
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        f.game.ps.soundon = quint8(soundon);
        f.guess('B');
        QVERIFY(!f.game.LetterArea_MouseDown(50, 20));
        QCOMPARE(f.log.entries(), expected);
        QCOMPARE(f.game.ps.letterareacolorindex, 5);
        QCOMPARE(f.game.whichlettericon, qint64(0));
        QVERIFY(!f.game.LetterIconFlag);
    }

    void dragBox_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("armed");
        QTest::newRow("top left corner") << 13 << 13 << true;
        QTest::newRow("bottom right corner") << 34 << 34 << true;
        QTest::newRow("left of it") << 12 << 13 << false;
        QTest::newRow("right of it") << 35 << 20 << false;
        QTest::newRow("above it") << 20 << 12 << false;
        QTest::newRow("below it") << 20 << 35 << false;
        QTest::newRow("outside the strip") << -1 << -1 << false;
    }
    void dragBox()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, armed);
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        QVERIFY(f.game.LetterArea_MouseDown(20, 20));
        f.game.LetterArea_MouseDrag(x, y);
        QCOMPARE(f.game.LetterIconFlag, armed);
        QCOMPARE(f.log.entries(), QStringList{"mark LetterArea"});
        f.game.LetterArea_MouseUp(400, 40);  // the release position is not looked at
        QCOMPARE(f.game.letters[0], qint64(armed ? 1 : 0));
        QCOMPARE(guessed(f.log), armed);
    }

    void releaseGuesses()
    {
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);

        // Press and release at once.
        QVERIFY(f.game.LetterArea_MouseDown(45, 20));
        f.game.LetterArea_MouseUp(45, 20);
        QCOMPARE(f.game.letters[1], qint64(1));
        QCOMPARE(f.log.entries().first(), QStringLiteral("mark LetterArea"));
        QVERIFY(guessed(f.log));

        // Press, drag out, drag back, release anywhere: guessed.
        f.log.clear();
        QVERIFY(f.game.LetterArea_MouseDown(75, 20));
        f.game.LetterArea_MouseDrag(200, 20);
        f.game.LetterArea_MouseDrag(80, 30);
        f.game.LetterArea_MouseUp(600, 5);
        QCOMPARE(f.game.letters[2], qint64(1));

        // Press, drag out, release: no guess and no change.
        f.log.clear();
        const auto before = f.game.letters;
        QVERIFY(f.game.LetterArea_MouseDown(105, 20));
        f.game.LetterArea_MouseDrag(105, 40);
        f.game.LetterArea_MouseUp(105, 20);
        QVERIFY(f.game.letters == before);
        QCOMPARE(f.log.entries(), (QStringList{"mark LetterArea", "mark LetterArea"}));
    }

    void continueStateTakesPressesAndDoesNothing()
    {
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        QVERIFY(f.game.LetterArea_MouseDown(20, 20));
        f.game.ClickToContinueFlag = true;
        const quint64 serial = f.game.gameSerial();
        for (const QPoint &p : {QPoint(20, 20), QPoint(2, 2), QPoint(600, 20)}) {
            QVERIFY(f.game.LetterArea_MouseDown(p.x(), p.y()));
            f.game.LetterArea_MouseDrag(p.x(), p.y());
            f.game.LetterArea_MouseUp(p.x(), p.y());
        }
        QCOMPARE(f.log.entries(), QStringList());
        QCOMPARE(f.game.gameSerial(), serial);  // no new game
        QCOMPARE(f.game.ps.letterareacolorindex, 5);
        QCOMPARE(f.game.letters[0], qint64(0));
        // The state of the last press made during the game is kept.
        QCOMPARE(f.game.whichlettericon, qint64(1));
        QVERIFY(f.game.LetterIconFlag);
    }

    // A release that arrives while a guess is being resolved (during its waits) guesses its
    // letter once that guess has been resolved.
    void releaseWhileResolvingWaitsItsTurn()
    {
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        QVERIFY(f.game.LetterArea_MouseDown(20, 20));  // A held
        bool ran = false;
        f.platform.duringWait(1, [&] {
            ran = true;
            QVERIFY(f.game.isResolvingGuess());
            f.game.LetterArea_MouseUp(20, 20);
            QCOMPARE(f.game.letters[0], qint64(0));
        });
        f.game.doguess(26);  // Z: a miss, with its waits
        QVERIFY(ran);
        QCOMPARE(f.game.letters[0], qint64(1));
        QCOMPARE(f.game.letters[25], qint64(1));
    }

    // A press armed in one game never guesses in the next, even when the next game starts while
    // the button is still held (a key starts it).
    void pressFromAnEndedGameNeverGuesses()
    {
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        QVERIFY(f.game.LetterArea_MouseDown(20, 20));  // A armed in this game
        f.game.ClickToContinueFlag = true;              // ... the game ends
        QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("x")));  // ... a key starts the next
        QVERIFY(!f.game.ClickToContinueFlag);
        QCOMPARE(f.game.letters[0], qint64(0));
        f.log.clear();
        f.game.LetterArea_MouseDrag(20, 20);
        f.game.LetterArea_MouseUp(20, 20);
        QCOMPARE(f.game.letters[0], qint64(0));
        QVERIFY(!guessed(f.log));

        // A new press in the new game guesses as usual.
        QVERIFY(f.game.LetterArea_MouseDown(20, 20));
        f.game.LetterArea_MouseUp(20, 20);
        QCOMPARE(f.game.letters[0], qint64(1));
    }

    // After a finished game a press on the word display, the gallows scene or the information
    // text, or any key, starts exactly one new game; the letter strip does not.
    void continueClickStartsNewGame_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("startsGame");
        QTest::addColumn<bool>("taken");
        QTest::newRow("letter strip") << 0 << false << true;
        QTest::newRow("word display") << 1 << true << true;
        QTest::newRow("gallows scene") << 2 << true << true;
        QTest::newRow("information text press") << 3 << true << true;
        QTest::newRow("letter key") << 4 << true << true;
        QTest::newRow("digit key") << 5 << true << true;
        QTest::newRow("key that types nothing") << 6 << true << true;
    }
    void continueClickStartsNewGame()
    {
        QFETCH(int, input);
        QFETCH(bool, startsGame);
        QFETCH(bool, taken);
        BoardFixture f;
        f.render(board::paintLetterArea, kStrip);
        f.guess('E');
        f.game.ClickToContinueFlag = true;
        const quint64 serial = f.game.gameSerial();
        bool result = false;
        switch (input) {
        case 0: result = f.game.LetterArea_MouseDown(130, 20); break;
        case 1: result = f.game.WordArea_MouseDown(10, 10); break;
        case 2: result = f.game.HangArea_MouseDown(10, 10); break;
        case 3: result = f.game.InfoTextArea_MouseDown(10, 10); break;
        case 4: result = f.game.InfoTextArea_KeyDown(QStringLiteral("e")); break;
        case 5: result = f.game.InfoTextArea_KeyDown(QStringLiteral("7")); break;
        default: result = f.game.InfoTextArea_KeyDown(QString(QChar(QChar::ReplacementCharacter))); break;
        }
        QCOMPARE(result, taken);
        QCOMPARE(f.game.gameSerial(), serial + (startsGame ? 1 : 0));
        QCOMPARE(f.game.ClickToContinueFlag, !startsGame);
        // The continue input does nothing else: no colour step, no sound, and a typed letter is
        // not guessed in the new game.
        QCOMPARE(f.game.ps.wordareacolorindex, 18);
        QCOMPARE(f.game.ps.letterareacolorindex, 5);
        QVERIFY(f.log.only({"play", "beep"}).isEmpty());
        QCOMPARE(f.game.letters[4], qint64(startsGame ? 0 : 1));
    }
};

QTEST_MAIN(TestLetterStrip)
#include "tst_letterstrip.moc"

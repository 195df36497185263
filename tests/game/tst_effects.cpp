// Random sound effects, random numbers and waits.

#include "platform/QtPlatform.h"
#include "support/GameFixture.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <QTimer>

class TestEffects : public QObject {
    Q_OBJECT

private slots:
    void soundRoutines_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<qint64>("high");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("miss") << 0 << qint64(10) << "missletter" << "missletter11";
        QTest::newRow("hit") << 1 << qint64(7) << "gotletter" << "gotletter8";
        QTest::newRow("win") << 2 << qint64(1) << "wingame" << "wingame2";
        QTest::newRow("lose") << 3 << qint64(6) << "losegame" << "losegame7";
    }
    void soundRoutines()
    {
        QFETCH(int, routine);
        QFETCH(qint64, high);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        GameFixture f;
        f.fillSoundTables();
        const auto play = [&] {
            switch (routine) {
            case 0: f.game.playmissletter(); break;
            case 1: f.game.playgotletter(); break;
            case 2: f.game.playwingame(); break;
            default: f.game.playlosegame(); break;
            }
        };

        f.game.ps.soundon = 1;
        f.platform.queueRandom({0, high, high});
        play();
        play();
        play();  // the same sound may come twice in a row
        const QString range = QStringLiteral("random 0..%1 = ").arg(high);
        QCOMPARE(f.log.entries(), (QStringList{range + "0", "play " + firstName, range + QString::number(high),
                                              "play " + lastName, range + QString::number(high),
                                              "play " + lastName}));

        // With sound effects off nothing plays and no number is drawn.
        f.log.clear();
        f.game.ps.soundon = 0;
        play();
        QCOMPARE(f.log.entries(), QStringList());
    }

    void randomNumbersIncludeBothEnds()
    {
        QtRandom random;
        GameFixture f;
        f.game.theglobrand = &random;
        QSet<qint64> seen;
        for (int i = 0; i < 2000; ++i) {
            const qint64 n = f.game.getrandomnumber(1, 18);
            QVERIFY(n >= 1 && n <= 18);
            seen.insert(n);
        }
        QCOMPARE(seen.size(), 18);
        QCOMPARE(f.game.getrandomnumber(0, 0), qint64(0));
        QCOMPARE(f.game.getrandomnumber(-3, -3), qint64(-3));
        const qint64 wide = f.game.getrandomnumber(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        Q_UNUSED(wide);  // the whole range must not overflow
    }

    void delayProcessesEventsUntilItsTicksHavePassed()
    {
        GameFixture f;
        int handled = 0;
        f.platform.duringWait(3, [&] { ++handled; });
        f.game.delay(15);
        QCOMPARE(handled, 1);
        QCOMPARE(f.platform.ticks(), qint64(15));
        QCOMPARE(f.log.entries(), QStringList{"wait 15"});
    }

    void delayOfNothingProcessesNoEvent_data()
    {
        QTest::addColumn<qint64>("ticks");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-5") << qint64(-5);
    }
    void delayOfNothingProcessesNoEvent()
    {
        QFETCH(qint64, ticks);
        GameFixture f;
        bool handled = false;
        f.platform.duringWait(1, [&] { handled = true; });
        f.game.delay(ticks);
        QVERIFY(!handled);
        QCOMPARE(f.log.entries(), QStringList());
    }

    // The real event loop: a queued event is handled inside the wait, and the wait lasts its ticks.
    void realDelayHandlesPendingEvents()
    {
        QtPlatform qt;
        FakeWindow window(*new EventLog);
        Game game(qt.ports(), window);
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        QElapsedTimer clock;
        clock.start();
        game.delay(15);
        QVERIFY(handled);
        QVERIFY2(clock.elapsed() >= 14 * 1000 / 60, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void randomNumberWithoutGeneratorIsAFailure()
    {
        GameFixture f;
        f.game.theglobrand = nullptr;
        QVERIFY_THROWS_EXCEPTION(std::exception, f.game.getrandomnumber(0, 1));
    }
};

QTEST_MAIN(TestEffects)
#include "tst_effects.moc"

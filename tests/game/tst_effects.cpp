// Random sound effects, random numbers and waits.

#include "platform/QtPlatform.h"
#include "support/GameFixture.h"

#include <QSet>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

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

        // Ranges at the very ends of the 64-bit numbers: both ends come, nothing overflows.
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 highest = std::numeric_limits<qint64>::max();
        const struct { qint64 low, high; } ends[] = {
            {highest - 1, highest}, {lowest, lowest + 1}, {-1, 0}, {lowest, lowest}, {highest, highest}};
        for (const auto &range : ends) {
            QSet<qint64> both;
            for (int i = 0; i < 200; ++i) {
                const qint64 n = f.game.getrandomnumber(range.low, range.high);
                QVERIFY2(n >= range.low && n <= range.high, qPrintable(QString::number(n)));
                both.insert(n);
            }
            QCOMPARE(both.size(), int(range.high - range.low) + 1);
        }

        // The whole range: every draw lies in it, and draws fall in all four quarters of it.
        QSet<int> quarters;
        for (int i = 0; i < 400; ++i) {
            const qint64 n = f.game.getrandomnumber(lowest, highest);
            quarters.insert(n < lowest / 2 ? 0 : n < 0 ? 1 : n <= highest / 2 ? 2 : 3);
        }
        QCOMPARE(quarters.size(), 4);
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
        // The input was waiting all along: the next pass of event processing handles it.
        f.platform.processEvents(f.platform.ticks() + 1);
        QVERIFY(handled);
    }

    // The real event loop: the wait sleeps between events, and what comes meanwhile (an event
    // waiting when it starts, a timer's tick, an event posted from another thread) is handled
    // inside it; the wait lasts its ticks on the platform's own counter, which is what it reads.
    // Quitting ends it at once. Sleeping, it makes a pass of event processing for what came and
    // one at its end, a handful in all; a wait that polled (a pass that never sleeps, or one
    // that is told it is due at once) would make thousands in a quarter of a second.
    void realDelayHandlesEventsAndLastsItsTicks_data()
    {
        QTest::addColumn<QString>("input");  // "none", "pending", "timer", "posted", "quit"
        QTest::addColumn<qint64>("ticks");
        QTest::newRow("nothing comes") << "none" << qint64(15);
        QTest::newRow("an event waiting at the start") << "pending" << qint64(15);
        QTest::newRow("a timer's tick in the middle") << "timer" << qint64(30);
        QTest::newRow("an event posted from another thread") << "posted" << qint64(60);
        QTest::newRow("quit in the middle") << "quit" << qint64(60 * 60);
    }
    void realDelayHandlesEventsAndLastsItsTicks()
    {
        QFETCH(QString, input);
        QFETCH(qint64, ticks);
        QtPlatform qt;
        // The platform's own loop, its passes counted.
        class CountedPasses : public EventLoopPort {
        public:
            explicit CountedPasses(EventLoopPort &loop) : m_loop(loop) {}
            qint64 ticks() override { return m_loop.ticks(); }
            void processEvents(qint64 dueTick) override
            {
                ++passes;
                m_loop.processEvents(dueTick);
            }
            int passes = 0;

        private:
            EventLoopPort &m_loop;
        } counted(qt.ports().events);
        Platform ports = qt.ports();
        Platform countedPorts{ports.alert, ports.sound, ports.speech, ports.messages, counted, ports.random,
                              ports.folders, ports.web, ports.process, ports.modal, ports.files};
        EventLog log;
        FakeWindow window(log);
        Game game(countedPorts, window);
        QObject receiver;
        bool handled = false;
        const auto handle = [&] {
            handled = true;
            if (input == QLatin1String("quit"))
                ports.process.quit(0);
        };
        std::thread poster;
        if (input == QLatin1String("pending") || input == QLatin1String("quit"))
            QTimer::singleShot(0, &receiver, handle);
        else if (input == QLatin1String("timer"))
            QTimer::singleShot(100, Qt::PreciseTimer, &receiver, handle);
        else if (input == QLatin1String("posted"))
            poster = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                QMetaObject::invokeMethod(&receiver, handle, Qt::QueuedConnection);
            });

        const qint64 start = ports.events.ticks();
        game.delay(ticks);
        const qint64 waited = ports.events.ticks() - start;
        if (poster.joinable())
            poster.join();
        QCOMPARE(handled, input != QLatin1String("none"));
        if (input == QLatin1String("quit"))
            QVERIFY2(waited < ticks, qPrintable(QString::number(waited)));  // it did not wait its hour
        else
            QVERIFY2(waited >= ticks, qPrintable(QString::number(waited)));
        QVERIFY2(counted.passes >= 1 && counted.passes <= 10, qPrintable(QStringLiteral("%1 passes").arg(counted.passes)));
        QCOMPARE(log.entries(), QStringList());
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

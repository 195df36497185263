// The device output as a stand-in audio server sees it, counted on the server's own clock: the
// server's requests drive the writes, the stream rests and wakes, each time the server runs dry
// it holds more and comes back down step by step, each underrun is judged where it ran dry, a
// server that stops for a moment is waited for while one that asks for nothing for long is lost
// and asked again, and a lost server is looked for again after pauses that grow.

#include "assets/OutputDriver.h"
#include "support/StandInServer.h"
#include "support/StreamOutputs.h"

#include <QLoggingCategory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <atomic>
#include <memory>

using assets::OutputDriver;
using assets::SoundMixer;
using streamoutputs::find;
using streamoutputs::tone;

namespace {

constexpr qint64 frames(int milliseconds) { return OutputDriver::frames(milliseconds); }

// A driver on a stand-in server, with the mixer it plays.
struct Rig {
    SoundMixer mixer;
    standin::Server server;
    std::unique_ptr<assets::OutputPort> port = server.port();
    std::unique_ptr<OutputDriver> driver;

    explicit Rig(const OutputDriver::Timing &timing = {})
    {
        driver = std::make_unique<OutputDriver>(mixer, *port, timing);
    }
    ~Rig()
    {
        driver.reset();
        port.reset();
    }
    // Connected, resting.
    bool started() { return server.runUntil([&] { return server.streaming() && mixer.outputOpen(); }, 1000); }
    // Plays samples; told counts when they were told over.
    bool play(const SoundMixer::Samples &samples, const std::shared_ptr<std::atomic<int>> &told = {})
    {
        return mixer.play(samples, SoundMixer::Kind::Effect, [told] {
            if (told)
                ++*told;
        });
    }
    std::vector<qint64> lengthsAsked()
    {
        std::vector<qint64> all;
        for (const auto &l : server.lengths)
            all.push_back(l.second);
        return all;
    }
};

// The stretches of silence (at least `least` frames of exact zeros) within the stretch of heard
// from `from` to `to`.
int silences(const std::vector<qint16> &heard, qsizetype from, qsizetype to, int least = 44)
{
    int found = 0;
    int run = 0;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min<qsizetype>(to, qsizetype(heard.size())); ++i) {
        run = heard[std::size_t(i)] == 0 ? run + 1 : 0;
        if (run == least)
            ++found;
    }
    return found;
}

// What heard holds once the silences in it are taken out.
std::vector<qint16> withoutSilences(const std::vector<qint16> &heard)
{
    std::vector<qint16> kept;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(kept), [](qint16 v) { return v != 0; });
    return kept;
}

// A hum with no zero sample in it, so silences in what is heard are the server's.
SoundMixer::Samples hum(int milliseconds)
{
    auto wave = std::make_shared<std::vector<qint16>>(std::size_t(frames(milliseconds)));
    for (std::size_t i = 0; i < wave->size(); ++i)
        (*wave)[i] = qint16(3000 + 2000 * std::sin(2 * M_PI * 220 * double(i) / SoundMixer::kRate));
    return wave;
}

// A sound heard in just one of any two neighbouring stretches of 2 ms (the stretches an
// underrun is judged by): 2 ms at a level heard when it fills more than half of such a stretch,
// then 2 ms of silence, and so on.
SoundMixer::Samples oneSideHeard(int milliseconds)
{
    auto wave = std::make_shared<std::vector<qint16>>(std::size_t(frames(milliseconds)));
    const std::size_t edge = std::size_t(frames(2));
    for (std::size_t i = 0; i < wave->size(); ++i)
        (*wave)[i] = (i / edge) % 2 == 0 ? 424 : 0;  // 424 / sqrt(2): just under the level heard
    return wave;
}

// The sound's log, taken while it lives.
class SoundLog {
public:
    SoundLog()
    {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules(QStringLiteral("quillgrove.sound.debug=true"));
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines->append(text); });
    }
    ~SoundLog()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_lines = nullptr;
    }
    QStringList lines(const QString &containing) const { return m_lines.filter(containing); }

private:
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestOutputDriver : public QObject {
    Q_OBJECT

private slots:
    // A play wakes the resting stream: what it lacks is written while it is still paused, then
    // it goes on, so the sound is the first thing the server plays; after that every write is
    // what the server asked for, when it asked. The sound is told over once the server has
    // played its last sample.
    void theServersRequestsDriveTheWrites_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("longer than the stream holds") << 300;
        QTest::newRow("all in the first write") << 20;
    }
    void theServersRequestsDriveTheWrites()
    {
        QFETCH(int, milliseconds);
        Rig rig;
        QVERIFY(rig.started());
        rig.server.run(100);
        QVERIFY(rig.server.writes.empty());  // resting: nothing written, nothing played
        const auto sound = hum(milliseconds);
        auto told = std::make_shared<std::atomic<int>>(0);
        std::size_t heardWhenTold = 0;
        QVERIFY(rig.mixer.play(sound, SoundMixer::Kind::Effect, [&] {
            ++*told;
            heardWhenTold = rig.server.heard.size();
        }));
        QVERIFY(rig.server.runUntil([&] { return told->load() == 1; }, 2000));

        const auto &writes = rig.server.writes;
        QVERIFY(writes.size() > std::size_t(milliseconds / 30));
        QVERIFY(writes.front().paused);
        QCOMPARE(writes.front().frames, frames(OutputDriver::kBufferMilliseconds));
        QVERIFY(std::none_of(writes.begin() + 1, writes.end(), [](const auto &w) { return w.paused; }));
        // Every later write is one request, whole.
        std::vector<qint64> written;
        for (auto w = writes.begin() + 1; w != writes.end(); ++w)
            written.push_back(w->frames);
        const std::vector<qint64> asked(rig.server.requests.end() - qsizetype(written.size()), rig.server.requests.end());
        QCOMPARE(written, asked);
        // From its first sample, after the mixer's look-ahead, and whole before it was told.
        QCOMPARE(find(rig.server.heard, *sound), qsizetype(SoundMixer::kDelayFrames));
        QVERIFY(heardWhenTold >= SoundMixer::kDelayFrames + sound->size());
        QCOMPARE(rig.server.underflows, 0);
    }

    // About a second after the last sound the stream is paused, and the driver keeps no timer
    // and takes nothing from the server while it rests; the next play wakes it at once, even one
    // made just before it went to rest. The second is counted from the last sound heard, one
    // played in the silence after another included.
    void theStreamRestsAfterASecondOfSilence_data()
    {
        QTest::addColumn<int>("playAfter");
        QTest::addColumn<int>("secondSoundAfter");  // -1: none
        QTest::newRow("after the rest") << 3000 << -1;
        QTest::newRow("just before the rest") << 990 << -1;
        QTest::newRow("after a sound played in the silence") << 3000 << 600;
    }
    void theStreamRestsAfterASecondOfSilence()
    {
        QFETCH(int, playAfter);
        QFETCH(int, secondSoundAfter);
        Rig rig;
        QVERIFY(rig.started());
        QVERIFY(rig.play(hum(100)));
        QVERIFY(rig.server.runUntil([&] { return rig.mixer.quiet(); }, 2000));
        if (secondSoundAfter >= 0) {
            rig.server.run(secondSoundAfter);
            QVERIFY(!rig.server.paused());
            QVERIFY(rig.play(hum(300)));
            QVERIFY(rig.server.runUntil([&] { return rig.mixer.quiet(); }, 2000));
        }
        const qint64 quietAt = rig.server.now();
        if (playAfter > 1100) {
            QVERIFY(rig.server.runUntil([&] { return rig.server.paused(); }, 2000));
            const OutputDriver::Timing timing;
            const qint64 restedAfter = rig.server.now() - quietAt;
            QVERIFY2(restedAfter >= timing.restAfterMilliseconds && restedAfter <= timing.restAfterMilliseconds + rig.server.requestEveryMilliseconds + 1,
                     qPrintable(QString::number(restedAfter)));
        }
        rig.server.run(quietAt + playAfter - rig.server.now());
        if (playAfter > 1100) {
            QVERIFY(rig.server.paused());
            QCOMPARE(rig.server.timerAt, qint64(-1));
            const std::size_t writes = rig.server.writes.size();
            rig.server.run(5000);
            QCOMPARE(rig.server.writes.size(), writes);
        }
        const auto second = tone(550, 0.3, int(frames(50)));
        auto told = std::make_shared<std::atomic<int>>(0);
        QVERIFY(rig.play(second, told));
        QVERIFY(rig.server.runUntil([&] { return told->load() == 1; }, 1000));
        QVERIFY(find(rig.server.heard, *second) >= 0);
        QVERIFY(rig.server.now() - quietAt >= playAfter);
    }

    // Each time the server runs dry while sound plays (the loop held up longer than the stream
    // holds), it holds more from then on, changed in place, once per underrun: one silence, and
    // the sound goes on after it sample for sample.
    void eachUnderrunGrowsTheStreamOnce_data()
    {
        QTest::addColumn<int>("underruns");
        QTest::addColumn<std::vector<qint64>>("lengths");
        const qint64 shortest = frames(OutputDriver::kBufferMilliseconds);
        const qint64 middle = frames(OutputDriver::kMiddleBufferMilliseconds);
        const qint64 longest = frames(OutputDriver::kLongestBufferMilliseconds);
        QTest::newRow("once") << 1 << std::vector<qint64>{shortest, middle};
        QTest::newRow("twice") << 2 << std::vector<qint64>{shortest, middle, longest};
        QTest::newRow("at the longest") << 3 << std::vector<qint64>{shortest, middle, longest};
    }
    void eachUnderrunGrowsTheStreamOnce()
    {
        QFETCH(int, underruns);
        QFETCH(std::vector<qint64>, lengths);
        SoundLog log;
        Rig rig;
        QVERIFY(rig.started());
        const auto sound = hum(3000);
        QVERIFY(rig.play(sound));
        rig.server.run(200);
        for (int i = 0; i < underruns; ++i) {
            rig.server.holdLoop(300);
            rig.server.run(300);
        }
        QVERIFY(rig.server.runUntil([&] { return rig.mixer.quiet(); }, 5000));
        QCOMPARE(rig.server.underflows, underruns);
        QCOMPARE(rig.lengthsAsked(), lengths);
        QCOMPARE(log.lines(QStringLiteral("output ran dry: it holds")).size(), underruns);
        const auto &heard = rig.server.heard;
        const qsizetype last = std::find_if(heard.rbegin(), heard.rend(), [](qint16 v) { return v != 0; }).base() - heard.begin();
        QCOMPARE(silences(heard, SoundMixer::kDelayFrames, last), underruns);
        QCOMPARE(withoutSilences(rig.server.heard), *sound);
    }

    // The server runs dry after the last sound was all heard: nothing is cut, and the log says
    // so; the stream holds more all the same.
    void anUnderrunAfterTheLastSoundIsToldApart()
    {
        SoundLog log;
        Rig rig;
        QVERIFY(rig.started());
        QVERIFY(rig.play(hum(20)));
        QVERIFY(rig.server.runUntil([&] { return rig.mixer.quiet(); }, 500));
        rig.server.holdLoop(300);
        rig.server.run(100);
        QCOMPARE(rig.server.underflows, 1);
        QCOMPARE(log.lines(QStringLiteral("output ran dry in silence: it holds 120 ms")).size(), 1);
        QVERIFY(log.lines(QStringLiteral("output ran dry:")).isEmpty());
        QCOMPARE(rig.server.length(), frames(OutputDriver::kMiddleBufferMilliseconds));
    }

    // Each underrun is logged once, as cutting into a sound when what the server played last
    // before it ran dry and what it played first after are both heard: judged where it ran dry,
    // however late the news of it comes (requests answered meanwhile, the sound over by then),
    // and each place once when it ran dry twice before the news came.
    void eachUnderrunIsJudgedWhereTheServerRanDry_data()
    {
        QTest::addColumn<int>("soundFor");
        QTest::addColumn<bool>("oneSide");
        QTest::addColumn<int>("newsLate");
        QTest::addColumn<int>("underruns");
        QTest::addColumn<int>("cut");
        QTest::newRow("heard on both sides") << 3000 << false << 0 << 1 << 1;
        QTest::newRow("the sound over before the news") << 400 << false << 250 << 1 << 1;
        QTest::newRow("twice before the news") << 3000 << false << 150 << 2 << 2;
        QTest::newRow("heard on one side only") << 3000 << true << 0 << 1 << 0;
    }
    void eachUnderrunIsJudgedWhereTheServerRanDry()
    {
        QFETCH(int, soundFor);
        QFETCH(bool, oneSide);
        QFETCH(int, newsLate);
        QFETCH(int, underruns);
        QFETCH(int, cut);
        SoundLog log;
        Rig rig;
        rig.server.underflowLateMilliseconds = newsLate;
        QVERIFY(rig.started());
        QVERIFY(rig.play(oneSide ? oneSideHeard(soundFor) : hum(soundFor)));
        rig.server.run(200);
        for (int i = 0; i < underruns; ++i) {
            rig.server.holdLoop(100);
            rig.server.run(i + 1 < underruns ? 20 : 400);
        }
        QVERIFY(rig.server.runUntil([&] { return rig.mixer.quiet(); }, 5000));
        QCOMPARE(rig.server.underflows, underruns);
        const QStringList lines = log.lines(QStringLiteral("output ran dry"));
        QCOMPARE(lines.size(), underruns);
        QCOMPARE(log.lines(QStringLiteral("output ran dry:")).size(), cut);
    }

    // After the last underrun the stream comes back down one step for every shrink step of play
    // (not all at once), to its normal length within ten seconds; resting meanwhile, it wakes at
    // the length due.
    void theLengthComesBackDownStepByStep_data()
    {
        QTest::addColumn<bool>("resting");
        QTest::newRow("while playing") << false;
        QTest::newRow("at a wake") << true;
    }
    void theLengthComesBackDownStepByStep()
    {
        QFETCH(bool, resting);
        Rig rig;
        QVERIFY(rig.started());
        QVERIFY(rig.play(hum(resting ? 1000 : 20000)));
        rig.server.run(100);
        rig.server.holdLoop(300);
        rig.server.run(100);
        rig.server.holdLoop(300);
        const qint64 lastUnderrun = rig.server.now();
        QCOMPARE(rig.server.length(), frames(OutputDriver::kLongestBufferMilliseconds));
        if (resting) {
            rig.server.run(11000);
            QVERIFY(rig.server.paused());
            QVERIFY(rig.play(hum(100)));
            rig.server.run(50);
            QCOMPARE(rig.server.lengths.back().second, frames(OutputDriver::kBufferMilliseconds));
            return;
        }
        rig.server.run(10000);
        const auto &lengths = rig.server.lengths;
        QCOMPARE(rig.lengthsAsked(), (std::vector<qint64>{frames(60), frames(120), frames(200), frames(120), frames(60)}));
        const OutputDriver::Timing timing;
        const qint64 firstDown = lengths[3].first;
        const qint64 secondDown = lengths[4].first;
        QVERIFY2(firstDown - lastUnderrun >= timing.shrinkStepMilliseconds - 300, qPrintable(QString::number(firstDown - lastUnderrun)));
        QVERIFY2(secondDown - firstDown >= timing.shrinkStepMilliseconds, qPrintable(QString::number(secondDown - firstDown)));
        QVERIFY2(secondDown - lastUnderrun <= 10000, qPrintable(QString::number(secondDown - lastUnderrun)));
    }

    // A request that comes long after the one before, while sound plays, is logged once, with
    // how late it came; not in the silence before the stream rests.
    void aLateRequestIsLogged_data()
    {
        QTest::addColumn<bool>("sounding");
        QTest::newRow("while a sound plays") << true;
        QTest::newRow("in the silence before the rest") << false;
    }
    void aLateRequestIsLogged()
    {
        QFETCH(bool, sounding);
        SoundLog log;
        Rig rig;
        QVERIFY(rig.started());
        QVERIFY(rig.play(hum(sounding ? 2000 : 50)));
        rig.server.run(200);
        QVERIFY(!rig.server.paused());
        QCOMPARE(rig.mixer.quiet(), !sounding);
        QVERIFY(log.lines(QStringLiteral("after it last asked")).isEmpty());
        rig.server.holdLoop(400);
        rig.server.run(100);
        const QStringList late = log.lines(QStringLiteral("after it last asked"));
        if (!sounding) {
            QVERIFY2(late.isEmpty(), qPrintable(late.join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(late.size(), 1);
        const int howLate = late.first().section(QLatin1Char(' '), -6, -6).toInt();
        QVERIFY2(howLate >= 400 && howLate <= 420, qPrintable(late.first()));
    }

    // A server that stops (asks for nothing, plays nothing) for less than a second while sound
    // plays is slow, not gone: it is waited for, and when it goes on the sound goes on where it
    // stopped, whole, without a loss. Stopped for seconds, it is lost: what plays is told over
    // and nothing of it is heard when the server goes on.
    void aServerStoppedForAMomentIsWaitedFor_data()
    {
        QTest::addColumn<int>("stoppedFor");
        QTest::newRow("300 ms") << 300;
        QTest::newRow("600 ms") << 600;
        QTest::newRow("900 ms") << 900;
        QTest::newRow("5 s: lost") << 5000;
    }
    void aServerStoppedForAMomentIsWaitedFor()
    {
        QFETCH(int, stoppedFor);
        SoundLog log;
        Rig rig;
        QVERIFY(rig.started());
        const auto sound = hum(3000);
        auto told = std::make_shared<std::atomic<int>>(0);
        QVERIFY(rig.play(sound, told));
        rig.server.run(1000);
        rig.server.hung = true;
        rig.server.run(stoppedFor);
        rig.server.hung = false;
        const bool lost = stoppedFor > OutputDriver::kSlowServerMilliseconds;
        QCOMPARE(told->load(), lost ? 1 : 0);
        const std::size_t heardWhenItWentOn = rig.server.heard.size();
        QVERIFY(rig.server.runUntil([&] { return told->load() == 1 && rig.mixer.quiet(); }, 5000));
        QCOMPARE(log.lines(QStringLiteral("output lost")).size(), lost ? 1 : 0);
        if (lost) {
            const auto &heard = rig.server.heard;
            QVERIFY(std::all_of(heard.begin() + qsizetype(heardWhenItWentOn), heard.end(), [](qint16 v) { return v == 0; }));
        } else {
            QCOMPARE(withoutSilences(rig.server.heard), *sound);
        }
    }

    // A server that asks for nothing while sound plays is taken as lost a second after the
    // stream it holds would have run dry (a longer stream, later): what plays is told over, and
    // it is asked again at once and again (each time it has not answered in time) until it
    // answers; when it goes on, the next sound is heard at once, and nothing of the sound dropped.
    void aServerThatStopsIsAskedAgainUntilItGoesOn_data()
    {
        QTest::addColumn<int>("underrunsBefore");
        QTest::addColumn<int>("holds");
        QTest::newRow("the shortest stream") << 0 << OutputDriver::kBufferMilliseconds;
        QTest::newRow("the longest stream") << 2 << OutputDriver::kLongestBufferMilliseconds;
    }
    void aServerThatStopsIsAskedAgainUntilItGoesOn()
    {
        QFETCH(int, underrunsBefore);
        QFETCH(int, holds);
        Rig rig;
        QVERIFY(rig.started());
        const auto first = hum(20000);
        auto told = std::make_shared<std::atomic<int>>(0);
        QVERIFY(rig.play(first, told));
        rig.server.run(200);
        for (int i = 0; i < underrunsBefore; ++i) {
            rig.server.holdLoop(300);
            rig.server.run(100);
        }
        QCOMPARE(rig.server.length(), frames(holds));
        rig.server.hung = true;
        const qint64 stopped = rig.server.now();
        QVERIFY(rig.server.runUntil([&] { return told->load() == 1; }, 3000));
        const qint64 lostAt = rig.server.now();
        // Its last request came at most one request's time before it stopped.
        const qint64 wait = OutputDriver::kSlowServerMilliseconds + holds;
        QVERIFY2(lostAt - stopped >= wait - rig.server.requestEveryMilliseconds && lostAt - stopped <= wait + OutputDriver::kConfirmMilliseconds + 2,
                 qPrintable(QString::number(lostAt - stopped)));
        const std::size_t triesBefore = rig.server.connects.size();
        rig.server.run(10000);
        rig.server.hung = false;
        // Asked at once, then each time the connection was not answered in time.
        const OutputDriver::Timing timing;
        const std::vector<qint64> tries(rig.server.connects.begin() + qsizetype(triesBefore), rig.server.connects.end());
        QCOMPARE(tries.size(), std::size_t(4));
        QVERIFY2(tries[0] - lostAt <= 2, qPrintable(QString::number(tries[0] - lostAt)));
        for (std::size_t i = 1; i < tries.size(); ++i)
            QVERIFY2(tries[i] - tries[i - 1] >= timing.connectMilliseconds && tries[i] - tries[i - 1] <= timing.connectMilliseconds + 2,
                     qPrintable(QString::number(tries[i] - tries[i - 1])));
        const qint64 wentOn = rig.server.now();
        const std::size_t heardBefore = rig.server.heard.size();
        QVERIFY(rig.server.runUntil([&] { return rig.mixer.outputOpen(); }, 1000));
        QVERIFY2(rig.server.now() - wentOn <= 20, qPrintable(QString::number(rig.server.now() - wentOn)));
        // Made holding more, while the server catches up with itself.
        QVERIFY(rig.server.length() >= frames(OutputDriver::kMiddleBufferMilliseconds));
        const auto second = tone(660, 0.3, int(frames(50)));
        QVERIFY(rig.play(second));
        rig.server.run(300);
        std::vector<qint16> after(rig.server.heard.begin() + qsizetype(heardBefore), rig.server.heard.end());
        const qsizetype at = find(after, *second);
        QVERIFY(at >= 0);
        std::fill(after.begin() + at, after.begin() + at + qsizetype(second->size()), 0);
        QVERIFY(std::all_of(after.begin(), after.end(), [](qint16 v) { return v == 0; }));  // nothing else
    }

    // A server that is lost is looked for again after a pause that starts short, doubles up to a
    // short longest while a restarting server may come back, then up to its longest, and starts
    // short again once it is back. One never found since the start is looked for seldom.
    void aLostServerIsLookedForAfterAGrowingPause_data()
    {
        QTest::addColumn<bool>("foundFirst");
        QTest::addColumn<std::vector<qint64>>("pauses");
        std::vector<qint64> afterPlaying{250, 500, 1000, 2000};
        afterPlaying.insert(afterPlaying.end(), 10, 3000);  // for the first half minute
        afterPlaying.insert(afterPlaying.end(), {6000, 12000, 24000, 30000, 30000});
        QTest::newRow("lost after playing") << true << afterPlaying;
        QTest::newRow("never found") << false << std::vector<qint64>{30000, 30000, 30000, 30000};
    }
    void aLostServerIsLookedForAfterAGrowingPause()
    {
        QFETCH(bool, foundFirst);
        QFETCH(std::vector<qint64>, pauses);
        Rig rig;
        if (foundFirst) {
            QVERIFY(rig.started());
            rig.server.kill();
        } else {
            rig.server.down = true;
            rig.server.run(1);  // the first try, at the start
        }
        for (int round = 0; round < 2; ++round) {
            const std::size_t before = rig.server.connects.size();
            qint64 last = rig.server.now() + (foundFirst ? 1 : 0);  // the loss is told at the next step
            rig.server.run(std::accumulate(pauses.begin(), pauses.end(), qint64(0)) + 100);
            std::vector<qint64> seen;
            for (std::size_t i = before; i < rig.server.connects.size(); ++i) {
                seen.push_back(rig.server.connects[i] - last);
                last = rig.server.connects[i];
            }
            seen.resize(std::min(seen.size(), pauses.size()));
            QCOMPARE(seen, pauses);
            if (!foundFirst)
                return;
            // Back, then lost again: short pauses again.
            rig.server.restart();
            QVERIFY(rig.server.runUntil([&] { return rig.mixer.outputOpen(); }, 31000));
            rig.server.kill();
        }
    }

    // While the server is lost, a change where its socket appears has it looked for soon, and
    // the pauses start short again from there; a server that comes back then may take its
    // while to connect.
    void aChangeWhereTheSocketAppearsHasItLookedForSoon()
    {
        Rig rig;
        QVERIFY(rig.started());
        rig.server.kill();
        rig.server.run(60000);  // the pauses are long by now
        QVERIFY(rig.server.watching);
        const std::size_t before = rig.server.connects.size();
        const qint64 changed = rig.server.now() + 1;  // told at the next step
        rig.server.socketFolderChanged();
        rig.server.run(1100);
        QVERIFY(rig.server.connects.size() >= before + 3);
        const OutputDriver::Timing timing;
        QCOMPARE(rig.server.connects[before] - changed, qint64(timing.afterChangeMilliseconds));
        QCOMPARE(rig.server.connects[before + 1] - rig.server.connects[before], qint64(timing.firstRetryMilliseconds));
        QCOMPARE(rig.server.connects[before + 2] - rig.server.connects[before + 1], qint64(2 * timing.firstRetryMilliseconds));

        // It comes back, slow to take the connection: it is given the time to.
        rig.server.connectMilliseconds = timing.connectMilliseconds - 500;
        rig.server.restart();
        rig.server.socketFolderChanged();
        const std::size_t tries = rig.server.connects.size();
        QVERIFY(rig.server.runUntil([&] { return rig.mixer.outputOpen(); }, timing.connectMilliseconds + 1000));
        QCOMPARE(rig.server.connects.size(), tries + 1);
        QVERIFY(!rig.server.watching);
    }

    // A play while the stream rests that the loop cannot start in time (a machine so busy the
    // wake comes late) is told over and never heard; the next one is heard.
    void aPlayThatCannotStartInTimeIsDropped()
    {
        Rig rig;
        QVERIFY(rig.started());
        auto told = std::make_shared<std::atomic<int>>(0);
        const auto late = tone(330, 0.3, int(frames(100)));
        QVERIFY(rig.play(late, told));
        rig.server.holdLoop(OutputDriver::kLatestStartMilliseconds + 100);
        rig.server.run(300);
        QCOMPARE(told->load(), 1);
        QCOMPARE(find(rig.server.heard, *late), qsizetype(-1));
        const auto next = tone(440, 0.3, int(frames(100)));
        QVERIFY(rig.play(next));
        rig.server.run(300);
        QVERIFY(find(rig.server.heard, *next) >= 0);
    }

    // The server had played and is lost, the next try far off: someone wanting to play has it
    // looked for at once, and the sound played then waits for it: heard when it is back in time,
    // told over (and never heard) when it is not.
    void aPlayWhileALostServerIsLookedForWaitsForIt_data()
    {
        QTest::addColumn<bool>("backInTime");
        QTest::newRow("back in time") << true;
        QTest::newRow("too late") << false;
    }
    void aPlayWhileALostServerIsLookedForWaitsForIt()
    {
        QFETCH(bool, backInTime);
        OutputDriver::Timing timing;
        timing.firstRetryMilliseconds = 60000;
        Rig rig(timing);
        QVERIFY(rig.started());
        rig.server.kill();
        rig.server.run(10);
        rig.server.restart();
        if (!backInTime)
            rig.server.connectMilliseconds = 2000;
        const std::size_t tries = rig.server.connects.size();
        QVERIFY(rig.mixer.wanted());
        const auto sound = tone(440, 0.3, int(frames(100)));
        auto told = std::make_shared<std::atomic<int>>(0);
        QVERIFY(rig.play(sound, told));
        rig.server.run(5);
        QCOMPARE(rig.server.connects.size(), tries + 1);  // at once
        QVERIFY(rig.server.runUntil([&] { return told->load() == 1; }, 3000));
        QCOMPARE(find(rig.server.heard, *sound) >= 0, backInTime);
    }
};

QTEST_GUILESS_MAIN(TestOutputDriver)
#include "tst_outputdriver.moc"

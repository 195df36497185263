// The device output when its port stalls, runs dry or comes back: a port that does not answer
// in time counts as lost and is opened again, nothing of what was dropped is heard afterwards,
// the length it holds changes in place while it plays, and a play that could not start in time
// is dropped rather than heard late. A port that does not return at all holds neither the
// mixer nor quitting.

#include "assets/SoundStream.h"
#include "support/StreamOutputs.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>

using assets::PortFeeder;
using assets::SoundMixer;
using assets::SoundStream;
using namespace streamoutputs;

namespace {

// Runs the device dry once and waits until the output has looked at it.
bool runDry(const std::shared_ptr<Device> &device)
{
    onDevice(device, [](Device &d) { d.dryOnce = true; });
    return QTest::qWaitFor([&] { return onDevice(device, [](Device &d) { return !d.dryOnce; }); }, 20000);
}

// Opens the device output on device with timing and starts a long hum on it (heard told when it
// is over); true once the hum is being written.
bool humOn(const std::shared_ptr<Device> &device, const PortFeeder::Timing &timing, const SoundMixer::Samples &hum,
           SoundMixer::Heard heard = {})
{
    return openOutput(deviceOn(device, timing)) && QTest::qWaitFor([] { return SoundStream::mixer() != nullptr; }, 20000) &&
           SoundStream::mixer()->play(hum, SoundMixer::Kind::Effect, std::move(heard)) &&
           QTest::qWaitFor([&] { return !device->copy().empty(); }, 20000);
}

// The timing of an output that comes back down after shrinkAfter milliseconds without running dry.
PortFeeder::Timing shrinkingAfter(int shrinkAfter)
{
    PortFeeder::Timing timing;
    timing.shrinkAfterMilliseconds = shrinkAfter;
    return timing;
}

// The timing of an output looked for again firstRetry milliseconds after it was lost.
PortFeeder::Timing retryingAfter(int firstRetry)
{
    PortFeeder::Timing timing;
    timing.firstRetryMilliseconds = firstRetry;
    return timing;
}

} // namespace

Q_DECLARE_METATYPE(Device::Call)

class TestSoundStall : public QObject {
    Q_OBJECT

private slots:
    // A call into the port that does not answer within its deadline (the latency query, a
    // write waiting for room, the change of length after running dry): the stream's thread
    // goes on, what plays is told over at once, the port is opened again, and nothing of the
    // dropped sound, not even what the mixer still held, is written once it is back.
    void aPortThatDoesNotAnswerIsLost_data()
    {
        QTest::addColumn<Device::Call>("call");
        QTest::addColumn<bool>("dry");
        QTest::newRow("latency query") << Device::Held << false;
        QTest::newRow("write") << Device::Write << false;
        QTest::newRow("change of length") << Device::Open << true;
    }
    void aPortThatDoesNotAnswerIsLost()
    {
        QFETCH(Device::Call, call);
        QFETCH(bool, dry);
        auto device = std::make_shared<Device>();
        const auto hum = tone(220, 0.5, 20 * SoundMixer::kRate);
        auto toldAt = std::make_shared<std::atomic<qint64>>(-1);  // what had been written by then
        QVERIFY(humOn(device, retryingAfter(20), hum, [device, toldAt] { toldAt->store(qint64(device->copy().size())); }));
        QTRY_VERIFY_WITH_TIMEOUT(find(device->copy(), Wave(hum->begin(), hum->begin() + frames(50))) >= 0, 20000);

        onDevice(device, [call](Device &d) { d.stalling = call; });
        if (dry)
            QVERIFY(runDry(device));
        QTRY_VERIFY_WITH_TIMEOUT(toldAt->load() >= 0, 20000);  // long before the hum would end
        QVERIFY(onDevice(device, [](Device &d) { return d.timedOut; }) >= 1);
        onDevice(device, [](Device &d) { d.stalling = 0; });

        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto after = tone(440, 0.3, frames(50));
        QVERIFY(SoundStream::mixer()->play(after));
        QTRY_VERIFY_WITH_TIMEOUT(find(device->copy(), *after) >= 0, 20000);
        const Wave written = device->copy();
        const qsizetype at = find(written, *after);
        QVERIFY(std::all_of(written.begin() + toldAt->load(), written.begin() + at, [](qint16 v) { return v == 0; }));
    }

    // Running dry, the output takes the longer length in place while it plays (not closed and
    // opened again) and is written the whole of it at once, so the sound goes on after one
    // silence, sample for sample.
    void aRunDryGrowsTheLiveStreamWithOneSilence()
    {
        auto device = std::make_shared<Device>();
        const auto hum = tone(220, 0.5, 20 * SoundMixer::kRate);
        QVERIFY(humOn(device, shrinkingAfter(600000), hum));
        const int closes = onDevice(device, [](Device &d) { return d.closes; });
        QVERIFY(runDry(device));
        const int longer = frames(2 * PortFeeder::kBufferMilliseconds);
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.opens.back(); }) == longer, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(device->copy().size() > std::size_t(frames(500)), 20000);

        const auto [writes, closesAfter] = onDevice(device, [](Device &d) { return std::pair(d.writes, d.closes); });
        QCOMPARE(closesAfter, closes);  // played on, never paused or closed
        // The first write after the change is the whole new length (nothing was left).
        const auto grown = std::find(writes.begin(), writes.end(), qint64(longer));
        QVERIFY2(grown != writes.end(), "no write of the whole new length");
        const Wave written = device->copy();
        const qsizetype start = find(written, Wave(hum->begin(), hum->begin() + 1000));
        QVERIFY(start >= 0);
        const std::size_t whole = std::min(hum->size(), written.size() - std::size_t(start));
        QVERIFY(std::equal(hum->begin(), hum->begin() + qsizetype(whole), written.begin() + start));
        SoundStream::mixer()->stop(hum);
    }

    // After a while without running dry the output comes back down, one step at a time, in
    // place while it plays: it does not wait for a rest.
    void theLengthComesBackDownWhilePlaying()
    {
        auto device = std::make_shared<Device>();
        const auto hum = tone(220, 0.5, 60 * SoundMixer::kRate);
        QVERIFY(humOn(device, shrinkingAfter(200), hum));
        const int closes = onDevice(device, [](Device &d) { return d.closes; });
        QVERIFY(runDry(device));
        QVERIFY(runDry(device));
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) {
                                     return std::find(d.opens.begin(), d.opens.end(), frames(PortFeeder::kLongestBufferMilliseconds)) !=
                                            d.opens.end();
                                 }),
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.opens.back(); }), frames(PortFeeder::kBufferMilliseconds),
                                  20000);
        QVERIFY(SoundStream::mixer()->isPlaying(hum));
        QCOMPARE(onDevice(device, [](Device &d) { return d.closes; }), closes);
        SoundStream::mixer()->stop(hum);
    }

    // The output is resting and the stream's thread is held up while it wakes (a machine so
    // busy, or a server so slow, that the play cannot start in time): the play is told over
    // and none of it is heard late. The next play is heard.
    void aPlayThatCannotStartInTimeIsDropped()
    {
        auto device = std::make_shared<Device>();
        PortFeeder::Timing timing;
        timing.restAfterMilliseconds = 50;
        QVERIFY(openOutput(deviceOn(device, timing)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.closes > 0; }), 20000);  // resting

        onDevice(device, [](Device &d) { d.blocked = Device::Open; });
        const auto late = tone(330, 0.3, frames(100));
        auto told = std::make_shared<std::atomic<int>>(0);
        QVERIFY(SoundStream::mixer()->play(late, SoundMixer::Kind::Effect, [told] { ++*told; }));
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.inBlockedCall; }), 20000);
        QTest::qWait(PortFeeder::kLatestStartMilliseconds + 200);
        onDevice(device, [](Device &d) { d.blocked = 0; });
        QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);
        QVERIFY(!SoundStream::mixer()->isPlaying(late));

        const auto next = tone(550, 0.3, frames(100));
        QVERIFY(SoundStream::mixer()->play(next));
        QTRY_VERIFY_WITH_TIMEOUT(find(device->copy(), *next) >= 0, 20000);
        QCOMPARE(find(device->copy(), Wave(late->begin(), late->begin() + 200)), -1);
    }

    // With the output lost and the next try far off, someone wanting to play has it looked
    // for at once: a server that comes back is found on the next play, not at the next try.
    void aWantedOutputIsLookedForAtOnce()
    {
        auto device = std::make_shared<Device>();
        onDevice(device, [](Device &d) { d.down = true; });
        PortFeeder::Timing timing;
        timing.firstRetryMilliseconds = 600000;
        timing.longestRetryMilliseconds = 600000;
        QVERIFY(openOutput(deviceOn(device, timing)));
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.attempts; }) >= 1, 20000);
        QCOMPARE(SoundStream::mixer(), nullptr);
        onDevice(device, [](Device &d) { d.down = false; });
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);  // each look is a would-be play
    }

    // The output had played and is lost, the next try far off: someone wanting to play has it
    // looked for at once, and the sound played then waits for it: heard when it is back in time,
    // told over (and never heard) when it is not.
    void aPlayWhileALostOutputIsLookedForWaitsForIt_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("back") << true;
        QTest::newRow("still gone") << false;
    }
    void aPlayWhileALostOutputIsLookedForWaitsForIt()
    {
        QFETCH(bool, back);
        auto device = std::make_shared<Device>();
        const auto hum = tone(220, 0.5, 20 * SoundMixer::kRate);
        auto humTold = std::make_shared<std::atomic<int>>(0);
        QVERIFY(humOn(device, retryingAfter(600000), hum, [humTold] { ++*humTold; }));
        onDevice(device, [](Device &d) { d.down = true; });
        QTRY_COMPARE_WITH_TIMEOUT(humTold->load(), 1, 20000);  // lost

        // The try it asks for is held until the sound has been played.
        const auto unblock = qScopeGuard([device] { onDevice(device, [](Device &d) { d.blocked = 0; }); });
        onDevice(device, [back](Device &d) {
            d.blocked = Device::Open;
            d.down = !back;
        });
        SoundMixer *mixer = SoundStream::mixer();
        QVERIFY(mixer);
        const auto click = tone(880, 0.3, frames(50));
        auto told = std::make_shared<std::atomic<int>>(0);
        QVERIFY(mixer->play(click, SoundMixer::Kind::Effect, [told] { ++*told; }));
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.inBlockedCall; }), 20000);
        onDevice(device, [](Device &d) { d.blocked = 0; });

        QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);
        QCOMPARE(find(device->copy(), *click) >= 0, back);
        QCOMPARE(onDevice(device, [](Device &d) { return d.attempts; }), back ? 0 : 1);
    }

    // The stream's thread held in the port for good: plays and stops still come back at once,
    // and the game still closes.
    void aPortThatNeverReturnsHoldsNeitherTheMixerNorQuitting()
    {
        auto device = std::make_shared<Device>();
        QVERIFY(openOutput(deviceOn(device)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        SoundMixer *mixer = SoundStream::mixer();
        const auto hum = tone(220, 0.5, 20 * SoundMixer::kRate);
        QVERIFY(mixer->play(hum));
        onDevice(device, [](Device &d) { d.blocked = Device::Held | Device::Write | Device::Close | Device::Open; });
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.inBlockedCall; }), 20000);

        const auto click = tone(880, 0.3, frames(20));
        QVERIFY(mixer->play(click));
        QVERIFY(mixer->isPlaying(click));
        mixer->stop(hum);
        QVERIFY(!mixer->isPlaying(hum));

        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();  // the game's loop ends and the stream closes
        QVERIFY(onDevice(device, [](Device &d) { return d.inBlockedCall; }));  // still held
        QCOMPARE(SoundStream::mixer(), nullptr);
        onDevice(device, [](Device &d) { d.blocked = 0; });
    }
};

QTEST_MAIN(TestSoundStall)
#include "tst_soundstall.moc"

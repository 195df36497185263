// The device output that feeds the game's sound stream into the audio server: what it writes and
// when, as a stand-in device sees it; and the audio server's stream itself, paused while the
// output rests and let go with the next sound.

#include "assets/AudioServerPort.h"
#include "assets/SoundStream.h"
#include "support/StreamOutputs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include <unistd.h>

using assets::OutputPort;
using assets::PortFeeder;
using assets::SoundMixer;
using assets::SoundStream;
using namespace streamoutputs;

namespace {

// The stand-in device, watched at every call the device output makes, and acted on at some. Like
// the audio server, a stream it has just opened (or woken from a rest) takes only part of the
// length it was opened with until it has begun playing (the server gives the rest to its own
// device; this one takes half); once it plays, it takes what it lacks of its length, and a
// length changed while it plays is taken in place. A write larger than it can take would wait
// for room.
struct Probe : std::enable_shared_from_this<Probe> {
    std::shared_ptr<Device> device = std::make_shared<Device>();

    std::mutex lock;
    std::function<void()> atClose;  // run once, on the stream's thread, as the output closes
    int stallMilliseconds = 0;  // the next look at what the device holds is held up this long
    qint64 deviceFrames = 0;  // said held on top of what was written: the device's own buffer
    int writes = 0;
    int waited = 0;  // writes larger than the device could take
    std::vector<std::pair<qint64, qint64>> firstWrites;  // (length opened with, first write), each start
    std::vector<std::pair<qint64, qint64>> writesAfterResize;  // (new length, next write), each change in place
    qint64 asked = 0;
    bool started = false;  // playing since it was opened or woken
    bool resized = false;  // its length changed in place since the last write

    assets::SoundStream::Output output(const PortFeeder::Timing &timing)
    {
        return SoundStream::deviceOutput([probe = shared_from_this()] { return std::make_unique<Port>(probe); }, timing);
    }
    int writeCount()
    {
        std::lock_guard<std::mutex> locked(lock);
        return writes;
    }

    class Port : public OutputPort {
    public:
        explicit Port(std::shared_ptr<Probe> probe) : m_probe(*probe), m_keep(probe), m_device(probe->device) {}
        bool open(int length, QDeadlineTimer deadline) override
        {
            const bool playing = onDevice(m_probe.device, [](Device &d) { return d.open; });
            const bool opened = m_device.open(length, deadline);
            std::lock_guard<std::mutex> locked(m_probe.lock);
            m_probe.resized = opened && playing && m_probe.started;
            if (!m_probe.resized)
                m_probe.started = false;
            m_probe.asked = length;
            return opened;
        }
        void close(QDeadlineTimer deadline) override
        {
            m_device.close(deadline);
            std::function<void()> act;
            {
                std::lock_guard<std::mutex> locked(m_probe.lock);
                m_probe.started = false;
                act = std::exchange(m_probe.atClose, {});
            }
            if (act)
                act();
        }
        qint64 held(QDeadlineTimer deadline) override
        {
            int stall;
            qint64 extra;
            {
                std::lock_guard<std::mutex> locked(m_probe.lock);
                stall = std::exchange(m_probe.stallMilliseconds, 0);
                extra = m_probe.deviceFrames;
            }
            if (stall > 0)
                QThread::msleep(stall);
            const qint64 held = m_device.held(deadline);
            return held < 0 ? held : held + extra;
        }
        bool write(const qint16 *frames, qint64 count, QDeadlineTimer deadline) override
        {
            const qint64 before = onDevice(m_probe.device, [](Device &d) {
                d.advance();
                return qint64(d.written.size()) - d.played;
            });
            if (!m_device.write(frames, count, deadline))
                return false;
            std::lock_guard<std::mutex> locked(m_probe.lock);
            const qint64 room = m_probe.started ? m_probe.asked - before : m_probe.asked / 2;
            if (count > room)
                ++m_probe.waited;
            if (!m_probe.started)
                m_probe.firstWrites.emplace_back(m_probe.asked, count);
            if (m_probe.resized)
                m_probe.writesAfterResize.emplace_back(m_probe.asked, count);
            m_probe.started = true;
            m_probe.resized = false;
            ++m_probe.writes;
            return true;
        }

    private:
        Probe &m_probe;
        std::shared_ptr<Probe> m_keep;  // the port may outlive the test that made it
        Device::Port m_device;
    };
};

// The audio server's own view of the playback streams of this process, over a connection of the
// test's own. Every wait on the server is bounded.
class ServerView {
public:
    ServerView()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0)
            return;
        pa_threaded_mainloop_lock(m_loop);
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quillgrove test");
        if (m_context && pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0)
            waitLocked([this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); });
        pa_threaded_mainloop_unlock(m_loop);
    }
    ~ServerView()
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_stop(m_loop);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
    }

    bool connected()
    {
        if (!m_context)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        const bool ready = pa_context_get_state(m_context) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(m_loop);
        return ready;
    }

    // The game's stream of this process as the server sees it: which stream it is, and whether it
    // is paused (corked). No value when the server shows none, or does not answer.
    struct Stream {
        quint32 index = PA_INVALID_INDEX;
        bool paused = false;
    };
    std::optional<Stream> gameStream()
    {
        struct Listing {
            QByteArray process = QByteArray::number(getpid());
            std::optional<Stream> stream;
            bool done = false;
        } listing;
        pa_threaded_mainloop_lock(m_loop);
        pa_operation *operation = pa_context_get_sink_input_info_list(
            m_context,
            [](pa_context *, const pa_sink_input_info *info, int eol, void *into) {
                auto *listing = static_cast<Listing *>(into);
                if (eol) {
                    listing->done = true;
                    return;
                }
                const char *process = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
                if (process && listing->process == process && qstrcmp(info->name, "Game sounds") == 0)
                    listing->stream = Stream{info->index, info->corked != 0};
            },
            &listing);
        const bool answered = operation && waitLocked([&] { return listing.done; });
        if (operation) {
            pa_operation_cancel(operation);  // the callback never runs once the listing has gone
            pa_operation_unref(operation);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return answered ? listing.stream : std::nullopt;
    }
    // 1 when the game's stream is paused, 0 when it plays, -1 when there is none.
    int gameStreamPaused()
    {
        const std::optional<Stream> stream = gameStream();
        return stream ? int(stream->paused) : -1;
    }

private:
    // Lets the loop run, its lock held between looks, until done() or ten seconds have passed.
    bool waitLocked(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(10000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            pa_threaded_mainloop_unlock(m_loop);
            QThread::msleep(2);
            pa_threaded_mainloop_lock(m_loop);
        }
        return true;
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};

} // namespace

class TestPortFeeder : public QObject {
    Q_OBJECT

private slots:
    // A sound played just as the output goes to rest (after the device output found the stream
    // quiet, before it went to sleep) wakes it all the same, and is heard.
    void aPlayWhileTheOutputGoesToRestIsHeard()
    {
        auto probe = std::make_shared<Probe>();
        PortFeeder::Timing timing;
        timing.restAfterMilliseconds = 50;
        const auto sound = tone(440, 0.3, frames(50));
        auto told = std::make_shared<std::atomic<int>>(0);
        auto accepted = std::make_shared<std::atomic<bool>>(false);
        probe->atClose = [sound, told, accepted] {
            SoundMixer *mixer = SoundStream::mixer();
            accepted->store(mixer && mixer->play(sound, SoundMixer::Kind::Effect, [told] { ++*told; }));
        };
        QVERIFY(openOutput(probe->output(timing)));
        QTRY_VERIFY_WITH_TIMEOUT(!probe->atClose, 20000);  // it went to rest
        QVERIFY(accepted->load());
        QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);
        QVERIFY(find(probe->device->copy(), *sound) >= 0);
        QVERIFY(openOutput(noOutput));
    }

    // The first write after the output opens, or wakes from a rest, is all the device takes before
    // it plays; after running dry, the device takes the longer length in place and is written the
    // whole of it at once. No write is ever larger than the room the device has: the stream's
    // thread never waits on it.
    void noWriteWaitsForRoom()
    {
        auto probe = std::make_shared<Probe>();
        PortFeeder::Timing timing;
        timing.restAfterMilliseconds = 50;
        timing.shrinkAfterMilliseconds = 600000;
        QVERIFY(openOutput(probe->output(timing)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto resting = [&] { return onDevice(probe->device, [](Device &d) { return !d.open; }); };
        QTRY_VERIFY_WITH_TIMEOUT(resting(), 20000);
        const auto sound = tone(330, 0.3, frames(300));
        QVERIFY(SoundStream::mixer()->play(sound));
        QTRY_VERIFY_WITH_TIMEOUT(find(probe->device->copy(), *sound) >= 0 && resting(), 20000);

        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        QVERIFY(SoundStream::mixer()->play(hum));
        QTRY_VERIFY_WITH_TIMEOUT(probe->writeCount() > 10, 20000);
        onDevice(probe->device, [](Device &d) { d.dryOnce = true; });
        const auto grown = [&] {
            std::lock_guard<std::mutex> locked(probe->lock);
            return !probe->writesAfterResize.empty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(grown(), 20000);
        SoundStream::mixer()->stop(hum);
        QVERIFY(openOutput(noOutput));

        std::lock_guard<std::mutex> locked(probe->lock);
        QVERIFY2(probe->firstWrites.size() >= 3, "opened, then woken twice");
        for (const auto &[asked, written] : probe->firstWrites)
            QVERIFY2(written == asked / 2, qPrintable(QStringLiteral("opened for %1, first wrote %2").arg(asked).arg(written)));
        for (const auto &[asked, written] : probe->writesAfterResize) {
            QVERIFY2(asked > frames(PortFeeder::kBufferMilliseconds), qPrintable(QStringLiteral("ran dry, then held %1").arg(asked)));
            QVERIFY2(written == asked, qPrintable(QStringLiteral("ran dry, then held %1 and wrote %2").arg(asked).arg(written)));
        }
        QCOMPARE(probe->waited, 0);
    }

    // The stream's thread is held up for longer than the device held (a busy machine), though
    // less than the port's deadline: the device ran dry even though, counting its own buffer, it
    // never said it held nothing, and the output holds more from then on.
    void aStallLongerThanWhatWasHeldRunsTheOutputDry()
    {
        auto probe = std::make_shared<Probe>();
        probe->deviceFrames = frames(5);
        QVERIFY(openOutput(probe->output({})));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        QVERIFY(SoundStream::mixer()->play(hum));
        QTRY_VERIFY_WITH_TIMEOUT(probe->writeCount() > 3, 20000);
        {
            std::lock_guard<std::mutex> locked(probe->lock);
            probe->stallMilliseconds = 3 * PortFeeder::kBufferMilliseconds;
        }
        const auto longest = [&] {
            return onDevice(probe->device, [](Device &d) { return d.opens.empty() ? 0 : *std::max_element(d.opens.begin(), d.opens.end()); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(longest() > frames(PortFeeder::kBufferMilliseconds), 20000);
        QCOMPARE(onDevice(probe->device, [](Device &d) { return d.timedOut; }), 0);
        SoundStream::mixer()->stop(hum);
        QVERIFY(openOutput(noOutput));
    }

    // While sound plays, the output is topped up many times for every tenth of a second the
    // device plays, so the short length it holds never runs out between two top-ups.
    void theOutputIsToppedUpEveryFewMilliseconds()
    {
        auto probe = std::make_shared<Probe>();
        QVERIFY(openOutput(probe->output({})));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        QVERIFY(SoundStream::mixer()->play(hum));
        QTRY_VERIFY_WITH_TIMEOUT(probe->writeCount() > 0, 20000);
        const int writesBefore = probe->writeCount();
        const qint64 playedBefore = probe->device->playedNow();
        QTRY_VERIFY_WITH_TIMEOUT(probe->device->playedNow() - playedBefore >= 2 * SoundMixer::kRate, 30000);
        const qint64 tenths = (probe->device->playedNow() - playedBefore) / frames(100);
        const int writes = probe->writeCount() - writesBefore;
        SoundStream::mixer()->stop(hum);
        QVERIFY(openOutput(noOutput));
        QVERIFY2(writes >= 3 * tenths, qPrintable(QStringLiteral("%1 top-ups in %2 tenths of a second played").arg(writes).arg(tenths)));
    }

    // The output is lost again and again: it is looked for again after a pause that starts short,
    // doubles up to a short longest while a restarting server may come back, then up to its
    // longest and no further, and starts short again once the output is back.
    void theOutputIsLookedForAgainAfterABoundedPause_data()
    {
        QTest::addColumn<int>("quick");
        QTest::addColumn<int>("quickFor");
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("tries");
        // 40 tries take a fraction of a second with pauses of at most 4 ms; doubling on, the
        // pause before the 20th alone would be 9 minutes.
        QTest::newRow("the pause stays within its longest") << 4 << 0 << 4 << 40;
        QTest::newRow("the pause stays short at first") << 4 << 600000 << 600000 << 40;
        // 8 tries take a quarter of a second from a pause of 1 ms; carried on from where it had
        // grown to when the output came back, they would take over a minute.
        QTest::newRow("the pause starts short again once the output is back") << 600000 << 600000 << 600000 << 8;
    }
    void theOutputIsLookedForAgainAfterABoundedPause()
    {
        QFETCH(int, quick);
        QFETCH(int, quickFor);
        QFETCH(int, longest);
        QFETCH(int, tries);
        auto device = std::make_shared<Device>();
        const auto attempts = [&] { return onDevice(device, [](Device &d) { return d.attempts; }); };
        const auto setDown = [&](bool down) {
            return onDevice(device, [down](Device &d) {
                d.down = down;
                return d.attempts;
            });
        };
        PortFeeder::Timing timing;
        timing.firstRetryMilliseconds = 1;
        timing.quickRetryMilliseconds = quick;
        timing.quickForMilliseconds = quickFor;
        timing.longestRetryMilliseconds = longest;
        QVERIFY(openOutput(deviceOn(device, timing)));
        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        // Twice: the output plays, is lost (it finds out as it plays on) and is looked for.
        for (int outage = 0; outage < 2; ++outage) {
            setDown(false);
            QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.open; }), 20000);  // there, or back
            QVERIFY(SoundStream::mixer()->play(hum));
            const int before = setDown(true);
            QTRY_VERIFY2_WITH_TIMEOUT(attempts() - before >= tries,
                                      qPrintable(QStringLiteral("outage %1: %2 tries").arg(outage).arg(attempts() - before)), 20000);
        }
        QVERIFY(openOutput(noOutput));
    }

    // An output never found since the start (no audio server on this machine) is looked for
    // seldom from the first try on: no quick tries that cost an idle game its rest.
    void anOutputNeverFoundIsLookedForSeldom()
    {
        auto device = std::make_shared<Device>();
        onDevice(device, [](Device &d) { return d.down = true; });
        PortFeeder::Timing timing;
        timing.firstRetryMilliseconds = 1;
        timing.quickRetryMilliseconds = 1;
        timing.quickForMilliseconds = 600000;
        timing.longestRetryMilliseconds = 600000;
        QVERIFY(openOutput(deviceOn(device, timing)));
        const auto attempts = [&] { return onDevice(device, [](Device &d) { return d.attempts; }); };
        QTRY_VERIFY_WITH_TIMEOUT(attempts() >= 1, 20000);
        // With quick tries of 1 ms, a few hundred would have been made by now.
        QTest::qWait(300);
        QVERIFY2(attempts() <= 2, qPrintable(QStringLiteral("%1 tries").arg(attempts())));
        QVERIFY(openOutput(noOutput));
    }

    // While the output is lost, a change in the folder where it comes back (an audio server
    // that starts makes its socket there) has it looked for again at once, not at the next try;
    // the same when the folder itself is made only then.
    void anOutputThatComesBackIsFoundAtOnce_data()
    {
        QTest::addColumn<bool>("folderMadeLater");
        QTest::newRow("in its folder") << false;
        QTest::newRow("in a folder made later") << true;
    }
    void anOutputThatComesBackIsFoundAtOnce()
    {
        QFETCH(bool, folderMadeLater);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QDir place(runtime.path());
        const QString server = place.filePath(QStringLiteral("server"));
        if (!folderMadeLater)
            QVERIFY(place.mkdir(QStringLiteral("server")));
        auto device = std::make_shared<Device>();
        onDevice(device, [&](Device &d) {
            d.down = true;
            d.folders = {server, runtime.path()};
        });
        PortFeeder::Timing timing;
        timing.firstRetryMilliseconds = 600000;
        timing.afterChangeMilliseconds = 1;
        QVERIFY(openOutput(deviceOn(device, timing)));
        QTRY_COMPARE_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.attempts; }), 1, 20000);
        if (folderMadeLater) {
            QVERIFY(place.mkdir(QStringLiteral("server")));  // the server starts...
            QTRY_COMPARE_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.attempts; }), 2, 20000);
        }
        onDevice(device, [](Device &d) { d.down = false; });
        QFile socket(QDir(server).filePath(QStringLiteral("native")));  // ...and is there
        QVERIFY(socket.open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(device, [](Device &d) { return d.open; }), 20000);
        QVERIFY(openOutput(noOutput));
    }

    // The audio server's stream is paused while the output rests, so the server can let its
    // device sleep, and let go with the first sound written after the rest.
    void theServersStreamIsPausedWhileResting()
    {
        QVERIFY(openOutput(noOutput));  // the application's stream holds no server stream of its own
        std::unique_ptr<OutputPort> port = assets::audioServerPort();
        const int length = frames(PortFeeder::kBufferMilliseconds);
        if (!port->open(length, QDeadlineTimer(3000)))
            QSKIP("no audio server to play on");
        ServerView server;
        QVERIFY(server.connected());
        const auto sound = tone(330, 0.3, length / 2);

        QTRY_COMPARE_WITH_TIMEOUT(server.gameStreamPaused(), 1, 20000);  // opened: nothing to play yet
        const std::optional<ServerView::Stream> first = server.gameStream();
        QVERIFY(first);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(port->write(sound->data(), qint64(sound->size()), QDeadlineTimer(1000)));
            QTRY_COMPARE_WITH_TIMEOUT(server.gameStreamPaused(), 0, 20000);
            port->close(QDeadlineTimer(1000));  // rests
            QTRY_COMPARE_WITH_TIMEOUT(server.gameStreamPaused(), 1, 20000);
            QVERIFY(port->open(length, QDeadlineTimer(1000)));  // woken
        }
        // The same stream all along: one opened afresh is played only once the server's device
        // has woken and played a block of its own.
        const std::optional<ServerView::Stream> last = server.gameStream();
        QVERIFY(last);
        QCOMPARE(last->index, first->index);
    }
};

QTEST_GUILESS_MAIN(TestPortFeeder)
#include "tst_portfeeder.moc"

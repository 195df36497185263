// The game's sound stream on a real audio server, as the server itself sees it: paused while the
// output rests, holding nothing, so the server can let its device sleep, let go with the next
// sound, the same stream all along, and every sound told over once played. And the port to the
// server as the server sees it: a new length taken in place, a pause that drops what the stream
// held, playing again once half the length is there, and nothing kept of the requests it made.
// In the test run, on the run's own server (it fails without it); by hand, skipped without one.

#include "assets/AudioServerPort.h"
#include "assets/OutputDriver.h"
#include "assets/SoundStream.h"
#include "support/StreamOutputs.h"

#include <pulse/pulseaudio.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <malloc.h>
#include <unistd.h>

using assets::OutputDriver;
using assets::SoundMixer;
using assets::SoundStream;
using namespace streamoutputs;

namespace {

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

    // The game's stream of this process as the server sees it: which stream it is, whether it
    // is paused (corked), and how much of what was written it holds, not yet played (in
    // milliseconds). No value when the server shows none or several (one just let go, still
    // there), or does not answer.
    struct Stream {
        quint32 index = PA_INVALID_INDEX;
        bool paused = false;
        double held = 0;
    };
    std::optional<Stream> gameStream()
    {
        struct Listing {
            QByteArray process = QByteArray::number(getpid());
            std::optional<Stream> stream;
            int streams = 0;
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
                if (process && listing->process == process && qstrcmp(info->name, "Game sounds") == 0) {
                    listing->stream = Stream{info->index, info->corked != 0, double(info->buffer_usec) / 1000};
                    ++listing->streams;
                }
            },
            &listing);
        const bool answered = operation && waitLocked([&] { return listing.done; });
        if (operation) {
            pa_operation_cancel(operation);  // the callback never runs once the listing has gone
            pa_operation_unref(operation);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return answered && listing.streams == 1 ? listing.stream : std::nullopt;
    }
    // 1 when the game's stream is paused, 0 when it plays, -1 when there is none.
    int gameStreamPaused()
    {
        const std::optional<Stream> stream = gameStream();
        return stream ? int(stream->paused) : -1;
    }
    // What the game's stream holds, in milliseconds, when it is paused; -1 when it plays or there
    // is none.
    double heldWhilePaused()
    {
        const std::optional<Stream> stream = gameStream();
        return stream && stream->paused ? stream->held : -1;
    }
    // What the game's stream mostly holds while it plays, looked at for a third of a second
    // (the median: it holds the most just before the server plays a piece of it, and less for a
    // moment after). -1 when it does not play.
    double heldWhilePlaying()
    {
        std::vector<double> held;
        for (QDeadlineTimer deadline(300); !deadline.hasExpired(); QThread::msleep(10)) {
            const std::optional<Stream> stream = gameStream();
            if (!stream || stream->paused)
                return -1;
            held.push_back(stream->held);
        }
        std::nth_element(held.begin(), held.begin() + qsizetype(held.size() / 2), held.end());
        return held[held.size() / 2];
    }

    // What the server grants a stream made as the port makes its own, asked for `ask` (see
    // serverStreamAsk()): how much it holds besides what the device holds, and how much of it
    // must be there before it plays, in frames. No value when no stream could be made.
    std::optional<assets::StreamAsk> granted(const assets::StreamAsk &ask)
    {
        const pa_sample_spec format{PA_SAMPLE_S16NE, quint32(SoundMixer::kRate), 1};
        const pa_buffer_attr asked{~quint32(0), quint32(ask.length) * 2, quint32(ask.start) * 2, ~quint32(0), ~quint32(0)};
        pa_threaded_mainloop_lock(m_loop);
        pa_stream *stream = pa_stream_new(m_context, "Quillgrove test stream", &format, nullptr);
        std::optional<assets::StreamAsk> given;
        if (stream && pa_stream_connect_playback(stream, nullptr, &asked, pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY),
                                                 nullptr, nullptr) >= 0 &&
            waitLocked([stream] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; }) &&
            pa_stream_get_state(stream) == PA_STREAM_READY) {
            const pa_buffer_attr *attr = pa_stream_get_buffer_attr(stream);
            given = assets::StreamAsk{qint64(attr->tlength / 2), qint64(attr->prebuf / 2)};
        }
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return given;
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

// The port on the server, driven by the test itself as the driver would drive it: the test's
// calls run on the port's loop (in woken()), and the server's requests are answered in full, with
// silence, while `answering` holds.
class PortOnServer : public assets::OutputEvents {
public:
    PortOnServer() : m_port(assets::audioServerPort()) { m_port->setEvents(this); }
    ~PortOnServer() override { m_port.reset(); }  // its loop ends: no event comes after this

    // Runs `call` on the loop's thread, and returns once it has run (false when it did not
    // within ten seconds).
    bool onLoop(std::function<void(assets::OutputPort &)> call)
    {
        auto done = std::make_shared<QSemaphore>();
        {
            std::lock_guard<std::mutex> locked(m_lock);
            m_calls.push_back([call = std::move(call), done](assets::OutputPort &port) {
                call(port);
                done->release();
            });
        }
        m_port->wake();
        return done->tryAcquire(1, 10000);
    }
    // Connects, holding `frames` ahead, and waits for the stream (up to ten seconds).
    bool connect(qint64 frames)
    {
        bool started = false;
        if (!onLoop([&](assets::OutputPort &port) { started = port.connect(frames); }) || !started)
            return false;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            {
                std::lock_guard<std::mutex> locked(m_lock);
                if (m_ready || m_lost)
                    return m_ready && !m_lost;
            }
            QThread::msleep(2);
        }
        return false;
    }

    // Lets the stream play, answering the server from now on, starting with what it has asked
    // for already.
    bool play()
    {
        return onLoop([this](assets::OutputPort &port) {
            answering = true;
            port.pause(false);
            requested(0);
        });
    }

    std::atomic<bool> answering{false};
    std::atomic<int> underflows{0};

    void ready() override
    {
        std::lock_guard<std::mutex> locked(m_lock);
        m_ready = true;
    }
    void requested(qint64) override
    {
        if (!answering)
            return;
        const std::vector<qint16> silence(std::size_t(m_port->writable()), 0);
        m_port->write(silence.data(), qint64(silence.size()));
    }
    void underflow() override { ++underflows; }
    void lost() override
    {
        m_port->disconnect();
        std::lock_guard<std::mutex> locked(m_lock);
        m_lost = true;
    }
    void timeUp() override {}
    void woken() override
    {
        std::vector<std::function<void(assets::OutputPort &)>> calls;
        {
            std::lock_guard<std::mutex> locked(m_lock);
            calls.swap(m_calls);
        }
        for (const auto &call : calls)
            call(*m_port);
    }
    void comingBack() override {}

private:
    std::unique_ptr<assets::OutputPort> m_port;
    std::mutex m_lock;
    std::vector<std::function<void(assets::OutputPort &)>> m_calls;
    bool m_ready = false;
    bool m_lost = false;
};


// Looks again until done() holds or `milliseconds` have passed; false when it never held. For
// looks that take a while (QTRY_VERIFY counts its time by its steps alone).
bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// What the game's paused stream holds, in milliseconds, once the server has had a moment to
// empty it (the server may show it paused just before it empties it): 0 when it did.
double heldOnceEmptied(ServerView &server)
{
    double held = -1;
    waitFor([&] { return (held = server.heldWhilePaused()) == 0; }, 1000);
    return held;
}

// The bytes the process has taken from the heap and not given back, over every thread's heap.
qint64 heapInUse()
{
    char *text = nullptr;
    std::size_t size = 0;
    FILE *into = open_memstream(&text, &size);
    if (!into)
        return -1;
    const bool told = malloc_info(0, into) == 0;
    std::fclose(into);
    const QByteArray info(text, qsizetype(size));
    std::free(text);
    // The totals over every heap come last, after the last heap's own figures.
    const QByteArray totals = info.mid(info.lastIndexOf("</heap>"));
    const auto figure = [&totals](const char *type) -> qint64 {
        const QRegularExpression pattern(QStringLiteral("<%1 size=\"(\\d+)\"").arg(QLatin1String(type)));
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(totals));
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    };
    const qint64 system = figure("system type=\"current\"");
    const qint64 fast = figure("total type=\"fast\" count=\"\\d+\"");
    const qint64 rest = figure("total type=\"rest\" count=\"\\d+\"");
    const qint64 mapped = figure("total type=\"mmap\" count=\"\\d+\"");
    if (!told || system < 0 || fast < 0 || rest < 0 || mapped < 0)
        return -1;
    return system - fast - rest + mapped;
}

} // namespace

class TestServerPort : public QObject {
    Q_OBJECT

private slots:
    // In the test run, the run's own server is there (QG_TEST_AUDIO_SERVER names it), and not
    // finding it fails the run; by hand, without a server, the tests are skipped.
    void initTestCase()
    {
        ServerView server;
        m_server = server.connected();
        if (!m_server && qEnvironmentVariableIsSet("QG_TEST_AUDIO_SERVER"))
            QFAIL(qPrintable(QStringLiteral("the test run's audio server is not there: ") + qEnvironmentVariable("QG_TEST_AUDIO_SERVER")));
    }
    void init()
    {
        if (!m_server)
            QSKIP("no audio server to play on");
    }

    void theServersStreamIsPausedWhileResting()
    {
        ServerView server;
        OutputDriver::Timing timing;
        timing.restAfterMilliseconds = 50;
        QVERIFY(openOutput(SoundStream::deviceOutput({}, timing)));
        const auto closed = qScopeGuard([] { openOutput(noOutput); });  // however the test ends
        SoundMixer *mixer = openMixer();
        QVERIFY(mixer);
        QTRY_COMPARE_WITH_TIMEOUT(server.gameStreamPaused(), 1, 20000);  // made: nothing to play yet
        const std::optional<ServerView::Stream> first = server.gameStream();
        QVERIFY(first);
        const auto sound = tone(330, 0.1, SoundMixer::kRate / 10);
        for (int round = 0; round < 2; ++round) {
            auto told = std::make_shared<std::atomic<int>>(0);
            QVERIFY(mixer->play(sound, SoundMixer::Kind::Effect, [told] { ++*told; }));
            QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(server.gameStreamPaused(), 1, 20000);  // resting again
            QCOMPARE(heldOnceEmptied(server), 0.0);  // holding nothing
        }
        // The same stream all along: one opened afresh is played only once the server's device
        // has woken and played a block of its own.
        const std::optional<ServerView::Stream> last = server.gameStream();
        QVERIFY(last);
        QCOMPARE(last->index, first->index);
    }

    // A new length reaches the server in place, the stream playing on: from then on it holds as
    // much as the server grants a stream made at that length.
    void aNewLengthReachesTheServer_data()
    {
        QTest::addColumn<int>("from");  // milliseconds
        QTest::addColumn<int>("to");
        QTest::newRow("longer") << OutputDriver::kBufferMilliseconds << OutputDriver::kLongestBufferMilliseconds;
        QTest::newRow("shorter") << OutputDriver::kLongestBufferMilliseconds << OutputDriver::kBufferMilliseconds;
    }
    void aNewLengthReachesTheServer()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        ServerView server;
        double granted[2];  // milliseconds
        for (int i = 0; i < 2; ++i) {
            const std::optional<assets::StreamAsk> given = server.granted(assets::serverStreamAsk(OutputDriver::frames(i == 0 ? from : to)));
            QVERIFY(given);
            granted[i] = double(given->length) * 1000 / SoundMixer::kRate;
        }
        const auto close = [](double held, double full) { return std::abs(held - full) <= std::max(5.0, full / 5); };
        QVERIFY2(!close(granted[0], granted[1]), qPrintable(QStringLiteral("%1 ms and %2 ms both granted %3 ms").arg(from).arg(to).arg(granted[0])));

        PortOnServer port;
        QVERIFY(port.connect(OutputDriver::frames(from)));
        QVERIFY(port.play());
        double held = -1;
        QVERIFY2(waitFor([&] { return close(held = server.heldWhilePlaying(), granted[0]); }, 10000),
                 qPrintable(QStringLiteral("held %1 ms, granted %2 ms").arg(held).arg(granted[0])));
        QVERIFY(port.onLoop([to](assets::OutputPort &p) { p.setLength(OutputDriver::frames(to)); }));
        QVERIFY2(waitFor([&] { return close(held = server.heldWhilePlaying(), granted[1]); }, 10000),
                 qPrintable(QStringLiteral("held %1 ms, granted %2 ms at the new length").arg(held).arg(granted[1])));
    }

    // Paused, the stream holds nothing: what it held is dropped, not heard when it plays again.
    void aPausedStreamHoldsNothing()
    {
        ServerView server;
        PortOnServer port;
        QVERIFY(port.connect(OutputDriver::frames(OutputDriver::kLongestBufferMilliseconds)));
        QVERIFY(port.play());
        QVERIFY(waitFor([&] { return server.heldWhilePlaying() > OutputDriver::kBufferMilliseconds; }, 10000));
        QVERIFY(port.onLoop([&port](assets::OutputPort &p) {
            port.answering = false;  // nothing is written while it rests
            p.pause(true);
        }));
        QVERIFY(waitFor([&] { return server.heldWhilePaused() >= 0; }, 10000));
        QCOMPARE(heldOnceEmptied(server), 0.0);
    }

    // Let go (or run dry), the stream plays again once half its length is written: soon, and
    // with enough in hand not to run dry again at once.
    void theServerKeepsTheStartAsked_data()
    {
        QTest::addColumn<int>("length");  // milliseconds
        for (int length : {OutputDriver::kBufferMilliseconds, OutputDriver::kMiddleBufferMilliseconds, OutputDriver::kLongestBufferMilliseconds})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(length))) << length;
    }
    // At each of the driver's lengths the server keeps the start the port asks for, as asked:
    // no more than it lets a stream hold besides what its device holds.
    void theServerKeepsTheStartAsked()
    {
        QFETCH(int, length);
        ServerView server;
        const assets::StreamAsk ask = assets::serverStreamAsk(OutputDriver::frames(length));
        const std::optional<assets::StreamAsk> given = server.granted(ask);
        QVERIFY(given);
        QCOMPARE(given->start, ask.start);
    }

    void playingStartsWithHalfTheLength_data()
    {
        QTest::addColumn<int>("percent");  // of the length, written after it was let go
        QTest::addColumn<bool>("plays");
        QTest::newRow("a little less than half") << 40 << false;
        QTest::newRow("a little more than half") << 60 << true;
    }
    void playingStartsWithHalfTheLength()
    {
        QFETCH(int, percent);
        QFETCH(bool, plays);
        ServerView server;
        const int length = OutputDriver::kMiddleBufferMilliseconds;
        PortOnServer port;
        QVERIFY(port.connect(OutputDriver::frames(length)));
        QVERIFY(port.onLoop([&](assets::OutputPort &p) {
            p.pause(false);
            const std::vector<qint16> silence(std::size_t(OutputDriver::frames(length) * percent / 100), 0);
            p.write(silence.data(), qint64(silence.size()));
        }));
        if (plays) {
            QTRY_VERIFY_WITH_TIMEOUT(port.underflows > 0, 10000);  // played out
        } else {
            QTest::qWait(4 * length);
            QCOMPARE(port.underflows.load(), 0);
            const std::optional<ServerView::Stream> stream = server.gameStream();
            QVERIFY(stream);
            QVERIFY2(stream->held >= length * percent / 100 - 1, qPrintable(QString::number(stream->held)));  // all of it still there
        }
    }

    // Each request the port makes of the server (pausing, letting go, a new length, its timing)
    // is let go once answered: a stream paused and let go many times keeps nothing of it.
    void requestsAreLetGo()
    {
        PortOnServer port;
        QVERIFY(port.connect(OutputDriver::frames(OutputDriver::kBufferMilliseconds)));
        QVERIFY(port.play());
        constexpr int kBatch = 100;
        const auto rounds = [&port](int count) {
            for (int done = 0; done < count; done += kBatch) {
                const bool ran = port.onLoop([](assets::OutputPort &p) {
                    for (int i = 0; i < kBatch; ++i) {
                        p.pause(false);
                        p.held();
                        p.setLength(OutputDriver::frames(i % 2 ? OutputDriver::kBufferMilliseconds : OutputDriver::kMiddleBufferMilliseconds));
                        p.pause(true);
                    }
                });
                if (!ran)
                    return false;
                QTest::qWait(20);
            }
            return true;
        };
        // The server answers a while after the rounds: what waits for its answer is on the heap
        // until then. Once nothing more comes back for a while, all is answered.
        const auto settled = [] {
            qint64 last = heapInUse();
            const bool still = waitFor(
                [&last] {
                    QTest::qWait(300);
                    const qint64 now = heapInUse();
                    return std::exchange(last, now) - now < 4096;
                },
                20000);
            return still ? last : -1;
        };
        QVERIFY(rounds(1000));  // the heap grown to what the rounds take at a time
        const qint64 before = settled();
        QVERIFY(before > 0);
        constexpr int kRounds = 3000;
        QVERIFY(rounds(kRounds));
        // A request kept costs some 100 bytes; each round makes four.
        qint64 after = -1;
        QVERIFY2(waitFor([&] { return (after = heapInUse()) - before < kRounds * 64; }, 20000),
                 qPrintable(QStringLiteral("%1 bytes more after %2 rounds").arg(after - before).arg(kRounds)));
    }

private:
    bool m_server = false;
};

QTEST_GUILESS_MAIN(TestServerPort)
#include "tst_serverport.moc"

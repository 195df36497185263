// The game's sound stream on a real audio server, as the server itself sees it: paused while the
// output rests, so the server can let its device sleep, let go with the next sound, the same
// stream all along, and every sound told over once played. Skipped without a server.

#include "assets/OutputDriver.h"
#include "assets/SoundStream.h"
#include "support/StreamOutputs.h"

#include <pulse/pulseaudio.h>

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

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

class TestServerPort : public QObject {
    Q_OBJECT

private slots:
    void theServersStreamIsPausedWhileResting()
    {
        ServerView server;
        if (!server.connected())
            QSKIP("no audio server to play on");
        OutputDriver::Timing timing;
        timing.restAfterMilliseconds = 50;
        QVERIFY(openOutput(SoundStream::deviceOutput({}, timing)));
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
        }
        // The same stream all along: one opened afresh is played only once the server's device
        // has woken and played a block of its own.
        const std::optional<ServerView::Stream> last = server.gameStream();
        QVERIFY(last);
        QCOMPARE(last->index, first->index);
        QVERIFY(openOutput(noOutput));
    }
};

QTEST_GUILESS_MAIN(TestServerPort)
#include "tst_serverport.moc"

// The application's sound stream: pulled on a thread of its own, whatever the game's thread is
// doing; on the machine's audio output when there is one, resting while nothing plays and back
// after the output was lost; faded out when the game closes.

#include "assets/AudioServerPort.h"
#include "assets/SoundStream.h"
#include "assets/Sound.h"
#include "platform/QtPlatform.h"
#include "support/StreamOutputs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

using assets::PortFeeder;
using assets::SoundMixer;
using assets::OutputPort;
using assets::SoundStream;
using assets::audioServerPort;
using namespace streamoutputs;

namespace {

using Wave = std::vector<qint16>;

// What a reader heard, and where it read.
struct Heard {
    std::mutex lock;
    Wave samples;
    QThread *thread = nullptr;
    bool closed = false;

    Wave copy()
    {
        std::lock_guard<std::mutex> locked(lock);
        return samples;
    }
};

// Reads the stream as the audio output does: from a timer of the thread it was made on, a
// short piece at a time.
class Reader : public QObject {
public:
    Reader(SoundMixer &mixer, std::shared_ptr<Heard> heard) : m_mixer(mixer), m_heard(std::move(heard))
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Reader::read);
        timer->start(5);
        m_mixer.setOutputOpen(true);
    }
    ~Reader() override
    {
        m_mixer.setOutputOpen(false);
        std::lock_guard<std::mutex> locked(m_heard->lock);
        m_heard->closed = true;
    }

private:
    void read()
    {
        Wave piece(441);
        m_mixer.mix(piece.data(), qint64(piece.size()));
        std::lock_guard<std::mutex> locked(m_heard->lock);
        m_heard->thread = QThread::currentThread();
        m_heard->samples.insert(m_heard->samples.end(), piece.begin(), piece.end());
    }

    SoundMixer &m_mixer;
    std::shared_ptr<Heard> m_heard;
};

SoundStream::Output readerInto(const std::shared_ptr<Heard> &heard)
{
    return [heard](SoundMixer &mixer) -> QObject * { return new Reader(mixer, heard); };
}

int largestStep(const Wave &wave)
{
    int step = 0;
    for (std::size_t i = 1; i < wave.size(); ++i)
        step = std::max(step, std::abs(int(wave[i]) - int(wave[i - 1])));
    return step;
}

} // namespace

class TestSoundStream : public QObject {
    Q_OBJECT

private slots:
    // The game's thread stops processing events altogether (a long paint, a picture decoded):
    // the stream goes on being mixed and read, and a sound started just before is heard whole.
    void theStreamIsFedWhileTheGameThreadIsBlocked()
    {
        auto heard = std::make_shared<Heard>();
        QVERIFY(openOutput(readerInto(heard)));
        SoundMixer *output = SoundStream::mixer();
        QVERIFY(output);
        const auto sound = tone(330, 0.3, SoundMixer::kRate / 4);
        QVERIFY(output->play(sound));

        // Blocked: no event of this thread is processed until the sound has been read whole.
        QDeadlineTimer guard(30000);
        while (find(heard->copy(), *sound) < 0 && !guard.hasExpired())
            QThread::msleep(5);
        QVERIFY(find(heard->copy(), *sound) >= 0);
        std::lock_guard<std::mutex> locked(heard->lock);
        QVERIFY(heard->thread && heard->thread != QThread::currentThread());
    }

    // A sound plays only while an output is open: with none (no device, or not open yet),
    // nothing is started.
    void soundsPlayOnlyWhileAnOutputIsOpen_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("an output is open") << true;
        QTest::newRow("no output") << false;
    }
    void soundsPlayOnlyWhileAnOutputIsOpen()
    {
        QFETCH(bool, open);
        QVERIFY(openOutput(open ? SoundStream::Output(heldOpen) : SoundStream::Output(noOutput)));
        QCOMPARE(SoundStream::mixer() != nullptr, open);
        const assets::Sound second(QStringLiteral("second"), QString(), tone(440, 0.3, SoundMixer::kRate));
        QtSound sound;
        sound.play(&second);
        if (open) {
            QVERIFY(SoundStream::mixer()->isPlaying(second.samples()));
            // Nothing reads this output: the test stops the sound and reads its fade itself.
            SoundStream::mixer()->stop(second.samples());
            Wave fade(SoundMixer::kFadeFrames);
            SoundStream::mixer()->mix(fade.data(), qint64(fade.size()));
            QVERIFY(openOutput(noOutput));
        }
        QVERIFY(!second.play());
    }

    // The stream plays on the machine's audio output when there is one: a sound is told over
    // once the output has played it, and so is the first sound after the output has rested
    // (the audio server's stream paused while it rests, and going on again with the sound).
    void theMachinesOutputIsUsedWhenThereIsOne()
    {
        if (!audioServerPort()->open(SoundMixer::kRate / 10, QDeadlineTimer(3000)))
            QSKIP("no audio server to play on");
        // The server's port, noting each rest.
        struct Noting : OutputPort {
            std::unique_ptr<OutputPort> port = audioServerPort();
            std::shared_ptr<std::atomic<int>> rests;
            bool open(int frames, QDeadlineTimer deadline) override { return port->open(frames, deadline); }
            void close(QDeadlineTimer deadline) override
            {
                port->close(deadline);
                ++*rests;
            }
            qint64 held(QDeadlineTimer deadline) override { return port->held(deadline); }
            bool write(const qint16 *frames, qint64 count, QDeadlineTimer deadline) override
            {
                return port->write(frames, count, deadline);
            }
        };
        auto rests = std::make_shared<std::atomic<int>>(0);
        PortFeeder::Timing timing;
        timing.restAfterMilliseconds = 50;
        QVERIFY(openOutput(SoundStream::deviceOutput(
            [rests] {
                auto port = std::make_unique<Noting>();
                port->rests = rests;
                return port;
            },
            timing)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto sound = tone(330, 0.1, SoundMixer::kRate / 10);
        for (int round = 0; round < 2; ++round) {
            auto told = std::make_shared<std::atomic<int>>(0);
            QTRY_VERIFY_WITH_TIMEOUT(rests->load() > round, 20000);  // resting
            QVERIFY(SoundStream::mixer()->play(sound, SoundMixer::Kind::Effect, [told] { ++*told; }));
            QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);
            QVERIFY(!SoundStream::mixer()->isPlaying(sound));
        }
    }

    // What the device output writes is the mix, whole; a sound is told over only once the device
    // has played its last sample.
    void theDeviceIsWrittenTheMix()
    {
        auto device = std::make_shared<Device>();
        QVERIFY(openOutput(deviceOn(device)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto sound = tone(330, 0.3, SoundMixer::kRate / 5);
        auto playedWhenTold = std::make_shared<std::atomic<qint64>>(-1);
        QVERIFY(SoundStream::mixer()->play(sound, SoundMixer::Kind::Effect,
                                                [device, playedWhenTold] { playedWhenTold->store(device->playedNow()); }));
        QTRY_VERIFY_WITH_TIMEOUT(playedWhenTold->load() >= 0, 20000);
        const qsizetype at = find(device->copy(), *sound);
        QVERIFY(at >= 0);
        QVERIFY2(playedWhenTold->load() >= at + qsizetype(sound->size()),
                 qPrintable(QStringLiteral("told at %1, the sound ends at %2").arg(playedWhenTold->load()).arg(at + sound->size())));
    }

    // With nothing playing, the output closes after a short silence and nothing runs on the
    // stream's thread; a play opens it again, and the sound is written from its first sample.
    void theOutputRestsUntilASoundPlays()
    {
        auto device = std::make_shared<Device>();
        PortFeeder::Timing timing;
        timing.restAfterMilliseconds = 100;
        QVERIFY(openOutput(deviceOn(device, timing)));
        const auto first = tone(330, 0.3, SoundMixer::kRate / 20);
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        QVERIFY(SoundStream::mixer()->play(first));
        const auto resting = [&] {
            std::lock_guard<std::mutex> locked(device->lock);
            return !device->open;
        };
        QTRY_VERIFY_WITH_TIMEOUT(find(device->copy(), *first) >= 0 && resting(), 20000);
        QVERIFY(SoundStream::mixer());  // resting, still there to play on
        qint64 calls;
        {
            std::lock_guard<std::mutex> locked(device->lock);
            calls = device->calls;
        }
        QTest::qWait(300);  // asleep: the output is not looked at
        {
            std::lock_guard<std::mutex> locked(device->lock);
            QCOMPARE(device->calls, calls);
        }

        const std::size_t before = device->copy().size();
        const auto second = tone(550, 0.3, SoundMixer::kRate / 20);
        QVERIFY(SoundStream::mixer()->play(second));
        QTRY_VERIFY_WITH_TIMEOUT(!resting(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(find(device->copy(), *second) >= 0, 20000);
        const Wave written = device->copy();
        // Written from the first read after waking: the silence before is only the mixer's delay.
        QCOMPARE(find(written, *second), qsizetype(before) + SoundMixer::kDelayFrames);
    }

    // The device is lost: what plays is told over at once, the device is looked for again now
    // and then (not all the time), and the stream plays on it again once it is back.
    void aLostOutputComesBack()
    {
        auto device = std::make_shared<Device>();
        PortFeeder::Timing timing;
        timing.firstRetryMilliseconds = 20;
        timing.quickRetryMilliseconds = 160;
        timing.longestRetryMilliseconds = 160;
        QVERIFY(openOutput(deviceOn(device, timing)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        auto told = std::make_shared<std::atomic<int>>(0);
        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        QVERIFY(SoundStream::mixer()->play(hum, SoundMixer::Kind::Speech, [told] { ++*told; }));
        {
            std::lock_guard<std::mutex> locked(device->lock);
            device->down = true;
        }
        QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);  // long before the hum would have ended
        QElapsedTimer down;
        down.start();
        QTest::qWait(1000);
        {
            std::lock_guard<std::mutex> locked(device->lock);
            // Pauses of 20, 40, 80 ms, then 160 ms: a handful of tries, never one per feed.
            const qint64 most = 4 + down.elapsed() / 160 + 1;
            QVERIFY2(device->attempts >= 1 && device->attempts <= most, qPrintable(QString::number(device->attempts)));
            device->down = false;
        }
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto after = tone(440, 0.3, SoundMixer::kRate / 20);
        QVERIFY(SoundStream::mixer()->play(after));
        QTRY_VERIFY_WITH_TIMEOUT(find(device->copy(), *after) >= 0, 20000);
        QCOMPARE(told->load(), 1);
    }

    // After the device has run dry, the output holds more: twice, up to the longest.
    void theOutputHoldsMoreAfterRunningDry()
    {
        auto device = std::make_shared<Device>();
        PortFeeder::Timing timing;
        timing.restAfterMilliseconds = 50;
        timing.shrinkAfterMilliseconds = 600000;
        QVERIFY(openOutput(deviceOn(device, timing)));
        QTRY_VERIFY_WITH_TIMEOUT(SoundStream::mixer(), 20000);
        const auto opens = [&] {
            std::lock_guard<std::mutex> locked(device->lock);
            return device->opens;
        };
        // The lengths it was opened with, one entry a step: a loaded machine may hold the test up
        // long enough for the output to rest and be woken again at the same length.
        const auto steps = [&] {
            std::vector<int> lengths = opens();
            lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
            return lengths;
        };
        const auto frames = [](int ms) { return SoundMixer::kRate * ms / 1000; };
        QCOMPARE(steps(), std::vector<int>{frames(PortFeeder::kBufferMilliseconds)});
        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        QVERIFY(SoundStream::mixer()->play(hum));
        // Each time it runs dry it holds twice as much, up to the longest (a loaded machine may
        // run it dry sooner by itself: the steps stay the same).
        for (int dry = 0; dry < 2; ++dry) {
            {
                std::lock_guard<std::mutex> locked(device->lock);
                device->dryOnce = true;
            }
            QTRY_VERIFY_WITH_TIMEOUT([&] {
                std::lock_guard<std::mutex> locked(device->lock);
                return !device->dryOnce;
            }(), 20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(steps(), (std::vector<int>{frames(PortFeeder::kBufferMilliseconds),
                                                             frames(2 * PortFeeder::kBufferMilliseconds),
                                                             frames(PortFeeder::kLongestBufferMilliseconds)}),
                                  20000);
        SoundStream::mixer()->stop(hum);
    }

    // Closing the game fades out what plays within a few milliseconds, without a click, lets
    // the output play the fade, and closes the stream: nothing plays afterwards.
    void closingTheGameFadesOutAndClosesTheStream()
    {
        auto heard = std::make_shared<Heard>();
        QVERIFY(openOutput(readerInto(heard)));
        SoundMixer *output = SoundStream::mixer();
        QVERIFY(output);
        const auto hum = tone(441, 0.5, 2 * SoundMixer::kRate);
        QVERIFY(output->play(hum));
        const auto sounding = [&] {
            const Wave w = heard->copy();
            return std::count_if(w.begin(), w.end(), [](qint16 v) { return v != 0; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(sounding() > 1000, 20000);

        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();  // the game's loop ends: the application says it is about to quit

        std::lock_guard<std::mutex> locked(heard->lock);
        QVERIFY(heard->closed);
        const Wave &all = heard->samples;
        const auto lastSound = std::find_if(all.rbegin(), all.rend(), [](qint16 v) { return v != 0; });
        QVERIFY(lastSound != all.rend());
        const auto silentAtTheEnd = lastSound - all.rbegin();
        QVERIFY2(silentAtTheEnd >= SoundMixer::kRate * PortFeeder::kBufferMilliseconds / 1000,
                 qPrintable(QString::number(silentAtTheEnd)));  // the output stops on silence
        const auto firstSound = std::find_if(all.begin(), all.end(), [](qint16 v) { return v != 0; });
        QVERIFY(std::size_t((all.rend() - lastSound) - (firstSound - all.begin())) < hum->size());  // cut short
        QVERIFY2(largestStep(all) <= largestStep(*hum) + 16384 / SoundMixer::kFadeFrames + 1,
                 qPrintable(QString::number(largestStep(all))));
        QCOMPARE(SoundStream::mixer(), nullptr);
        QVERIFY(!output->play(hum));
        const assets::Sound sound(QStringLiteral("after"), QString(), hum);
        QVERIFY(!sound.play());
    }
};

QTEST_MAIN(TestSoundStream)
#include "tst_soundstream.moc"

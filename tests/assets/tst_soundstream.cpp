// The application's sound stream: pulled on a thread of its own, whatever the game's thread is
// doing; on the machine's audio output when there is one, resting while nothing plays and back
// after the output was lost; faded out when the game closes.

#include "assets/SoundStream.h"
#include "assets/Sound.h"
#include "platform/QtPlatform.h"
#include "support/StandInServer.h"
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

using assets::SoundMixer;
using assets::SoundStream;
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

    // What the device output writes is the mix, whole; a sound is told over only once the server
    // has played its last sample.
    void theDeviceIsWrittenTheMix()
    {
        auto server = std::make_shared<standin::Server>();
        QVERIFY(openOutput(standin::Server::output(server, {})));
        SoundMixer *mixer = openMixer();
        QVERIFY(mixer);
        const auto sound = tone(330, 0.3, SoundMixer::kRate / 5);
        auto heardWhenTold = std::make_shared<std::atomic<qint64>>(-1);
        // Told on the stream's thread, within the server's step.
        QVERIFY(mixer->play(sound, SoundMixer::Kind::Effect,
                                           [server, heardWhenTold] { heardWhenTold->store(qint64(server->heard.size())); }));
        QTRY_VERIFY_WITH_TIMEOUT(heardWhenTold->load() >= 0, 20000);
        auto locked = server->lock();
        const qsizetype at = find(server->heard, *sound);
        QVERIFY(at >= 0);
        QVERIFY2(heardWhenTold->load() >= at + qsizetype(sound->size()),
                 qPrintable(QStringLiteral("told at %1, the sound ends at %2").arg(heardWhenTold->load()).arg(at + sound->size())));
        locked.unlock();
        QVERIFY(openOutput(noOutput));
    }

    // The server is lost: what plays is told over at once, the application's stream has no mixer
    // to play on until the server is back (someone who wants to play has it looked for at once),
    // and the stream plays on it again once it is.
    void aLostServerComesBack()
    {
        auto server = std::make_shared<standin::Server>();
        assets::OutputDriver::Timing timing;
        timing.firstRetryMilliseconds = 60000;
        QVERIFY(openOutput(standin::Server::output(server, timing)));
        SoundMixer *mixer = openMixer();
        QVERIFY(mixer);
        auto told = std::make_shared<std::atomic<int>>(0);
        const auto hum = tone(220, 0.3, 20 * SoundMixer::kRate);
        QVERIFY(mixer->play(hum, SoundMixer::Kind::Speech, [told] { ++*told; }));
        QTest::qWait(100);
        server->kill();
        QTRY_COMPARE_WITH_TIMEOUT(told->load(), 1, 20000);  // long before the hum would have ended
        server->connectMilliseconds = 2000;
        server->restart();
        // Wanted: looked for at once, and taken while it is (the sound waits for it).
        std::size_t tries;
        {
            auto locked = server->lock();
            tries = server->connects.size();
        }
        QVERIFY(SoundStream::mixer());
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            auto locked = server->lock();
            return server->connects.size() > tries;
        }(), 20000);
        QCOMPARE(openMixer(), mixer);  // back
        const auto after = tone(440, 0.3, SoundMixer::kRate / 20);
        auto heard = std::make_shared<std::atomic<int>>(0);
        QVERIFY(mixer->play(after, SoundMixer::Kind::Effect, [heard] { ++*heard; }));
        QTRY_COMPARE_WITH_TIMEOUT(heard->load(), 1, 20000);
        {
            auto locked = server->lock();
            QVERIFY(find(server->heard, *after) >= 0);
        }
        QCOMPARE(told->load(), 1);
        QVERIFY(openOutput(noOutput));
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
        QVERIFY2(silentAtTheEnd >= SoundMixer::kRate * assets::OutputDriver::kBufferMilliseconds / 1000,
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

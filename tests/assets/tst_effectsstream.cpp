// The application's sound stream: pulled on a thread of its own, whatever the game's thread is
// doing; on the machine's audio output when there is one; faded out when the game closes.

#include "assets/EffectsOutput.h"
#include "assets/Sound.h"
#include "platform/QtPlatform.h"
#include "support/StreamOutputs.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <mutex>

using assets::EffectsOutput;
using namespace streamoutputs;

namespace {

using Wave = std::vector<qint16>;

EffectsOutput::Samples tone(double hertz, double level, int frames)
{
    auto wave = std::make_shared<Wave>(std::size_t(frames));
    for (int i = 0; i < frames; ++i)
        (*wave)[std::size_t(i)] = qint16(std::lround(level * 32767 * std::sin(2 * M_PI * hertz * i / EffectsOutput::kRate)));
    return wave;
}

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
    Reader(EffectsOutput &mixer, std::shared_ptr<Heard> heard) : m_mixer(mixer), m_heard(std::move(heard))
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
        QByteArray bytes(441 * 2, '\0');
        const qint64 got = m_mixer.read(bytes.data(), bytes.size());
        std::lock_guard<std::mutex> locked(m_heard->lock);
        m_heard->thread = QThread::currentThread();
        for (qint64 i = 0; i + 1 < got; i += 2)
            m_heard->samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + i));
    }

    EffectsOutput &m_mixer;
    std::shared_ptr<Heard> m_heard;
};

EffectsOutput::Output readerInto(const std::shared_ptr<Heard> &heard)
{
    return [heard](EffectsOutput &mixer) -> QObject * { return new Reader(mixer, heard); };
}

// Where the sound starts in what was heard; -1 when it is not there whole.
qsizetype find(const Wave &heard, const Wave &sound)
{
    const auto at = std::search(heard.begin(), heard.end(), sound.begin(), sound.end());
    return at == heard.end() ? -1 : at - heard.begin();
}

int largestStep(const Wave &wave)
{
    int step = 0;
    for (std::size_t i = 1; i < wave.size(); ++i)
        step = std::max(step, std::abs(int(wave[i]) - int(wave[i - 1])));
    return step;
}

} // namespace

class TestEffectsStream : public QObject {
    Q_OBJECT

private slots:
    // The game's thread stops processing events altogether (a long paint, a picture decoded):
    // the stream goes on being mixed and read, and a sound started just before is heard whole.
    void theStreamIsFedWhileTheGameThreadIsBlocked()
    {
        auto heard = std::make_shared<Heard>();
        QVERIFY(openOutput(readerInto(heard)));
        EffectsOutput *output = EffectsOutput::instance();
        QVERIFY(output);
        const auto sound = tone(330, 0.3, EffectsOutput::kRate / 4);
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
        QVERIFY(openOutput(open ? EffectsOutput::Output(heldOpen) : EffectsOutput::Output(noOutput)));
        QCOMPARE(EffectsOutput::instance() != nullptr, open);
        const assets::Sound second(QStringLiteral("second"), QString(), tone(440, 0.3, EffectsOutput::kRate));
        QtSound sound;
        sound.play(&second);
        if (open) {
            QVERIFY(EffectsOutput::instance()->isPlaying(second.samples()));
            // Nothing reads this output: the test stops the sound and reads its fade itself.
            EffectsOutput::instance()->stop(second.samples());
            QByteArray fade(EffectsOutput::kFadeFrames * 2, '\0');
            QCOMPARE(EffectsOutput::instance()->read(fade.data(), fade.size()), fade.size());
            QVERIFY(openOutput(noOutput));
        }
        QVERIFY(!second.play());
    }

    // The stream plays on the machine's default output when there is one, and on none when
    // there is no audio device.
    void theMachinesOutputIsUsedWhenThereIsOne()
    {
        QVERIFY(openOutput(EffectsOutput::deviceOutput()));
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            QCOMPARE(EffectsOutput::instance(), nullptr);
            return;
        }
        EffectsOutput *output = EffectsOutput::instance();
        QVERIFY(output);
        const auto sound = tone(330, 0.1, EffectsOutput::kRate / 10);
        QVERIFY(output->play(sound));
        QTRY_VERIFY_WITH_TIMEOUT(!output->isPlaying(sound), 20000);  // the output has taken it
    }

    // Closing the game fades out what plays within a few milliseconds, without a click, lets
    // the output play the fade, and closes the stream: nothing plays afterwards.
    void closingTheGameFadesOutAndClosesTheStream()
    {
        auto heard = std::make_shared<Heard>();
        QVERIFY(openOutput(readerInto(heard)));
        EffectsOutput *output = EffectsOutput::instance();
        QVERIFY(output);
        const auto hum = tone(441, 0.5, 2 * EffectsOutput::kRate);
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
        QVERIFY2(silentAtTheEnd >= EffectsOutput::kRate * EffectsOutput::kBufferMilliseconds / 1000,
                 qPrintable(QString::number(silentAtTheEnd)));  // the output stops on silence
        const auto firstSound = std::find_if(all.begin(), all.end(), [](qint16 v) { return v != 0; });
        QVERIFY(std::size_t((all.rend() - lastSound) - (firstSound - all.begin())) < hum->size());  // cut short
        QVERIFY2(largestStep(all) <= largestStep(*hum) + 16384 / EffectsOutput::kFadeFrames + 1,
                 qPrintable(QString::number(largestStep(all))));
        QCOMPARE(EffectsOutput::instance(), nullptr);
        QVERIFY(!output->play(hum));
        const assets::Sound sound(QStringLiteral("after"), QString(), hum);
        QVERIFY(!sound.play());
    }
};

QTEST_MAIN(TestEffectsStream)
#include "tst_effectsstream.moc"

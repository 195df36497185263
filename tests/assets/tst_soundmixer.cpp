// The mixer of the one stream the sounds play through: how it mixes, limits and fades.

#include "assets/SoundStream.h"
#include "assets/WaveFile.h"
#include "platform/QtPlatform.h"

#include <QDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using assets::SoundMixer;

namespace {

using Wave = std::vector<qint16>;

SoundMixer::Samples samples(std::initializer_list<qint16> values)
{
    return std::make_shared<const Wave>(values);
}

// A tone of `frames` frames at a peak of `level` (1 = full scale).
SoundMixer::Samples tone(double hertz, double level, int frames)
{
    auto wave = std::make_shared<Wave>(std::size_t(frames));
    for (int i = 0; i < frames; ++i)
        (*wave)[std::size_t(i)] = qint16(std::lround(level * 32767 * std::sin(2 * M_PI * hertz * i / SoundMixer::kRate)));
    return wave;
}

// One of the game's own sounds, as the stream plays it.
SoundMixer::Samples gameSound(const QString &name)
{
    return assets::readWaveSamples(QDir(QtFolders().resourcesFolder()).filePath(name + QStringLiteral(".wav")));
}

// Reads `frames` frames from the stream, as the audio output would.
Wave pull(SoundMixer &output, int frames)
{
    Wave result(std::size_t(frames), 0x5555);
    output.mix(result.data(), frames);
    return result;
}

// Everything an output has read from a mixer.
class Listener {
public:
    explicit Listener(SoundMixer &output) : m_output(output) {}
    void pull(int frames)
    {
        const Wave got = ::pull(m_output, frames);
        m_all.insert(m_all.end(), got.begin(), got.end());
    }
    // What was heard of the mix: every sample leaves the stream kDelayFrames after it was mixed.
    Wave heard() const { return Wave(m_all.begin() + std::min<std::size_t>(m_all.size(), SoundMixer::kDelayFrames), m_all.end()); }
    const Wave &all() const { return m_all; }

private:
    SoundMixer &m_output;
    Wave m_all;
};

int peak(const Wave &wave)
{
    int p = 0;
    for (const qint16 v : wave)
        p = std::max(p, std::abs(int(v)));
    return p;
}

// The largest step from one sample to the next: a sound cut off shows as a step as high as it is loud.
int largestStep(const Wave &wave)
{
    int step = 0;
    for (std::size_t i = 1; i < wave.size(); ++i)
        step = std::max(step, std::abs(int(wave[i]) - int(wave[i - 1])));
    return step;
}

// Where b starts so that its highest sample falls on a's.
int alignedStart(const SoundMixer::Samples &a, const SoundMixer::Samples &b)
{
    if (!a || !b || a->empty() || b->empty())
        return 0;
    const auto highest = [](const Wave &w) { return int(std::max_element(w.begin(), w.end()) - w.begin()); };
    return std::max(0, highest(*a) - highest(*b));
}

constexpr int kCeiling = int(SoundMixer::kCeiling * 32768) + 1;

} // namespace

Q_DECLARE_METATYPE(Wave)
Q_DECLARE_METATYPE(SoundMixer::Samples)
Q_DECLARE_METATYPE(QList<SoundMixer::Samples>)
Q_DECLARE_METATYPE(QList<int>)

class TestSoundMixer : public QObject {
    Q_OBJECT

private slots:
    // How long samples play, in whole milliseconds: a part of a millisecond counts as one, so
    // whoever waits for a sound never stops short of its end.
    void playingLengthsRoundUp_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("milliseconds");
        QTest::newRow("one frame") << 1 << qint64(1);
        QTest::newRow("just under a millisecond") << 44 << qint64(1);
        QTest::newRow("just over a millisecond") << 45 << qint64(2);
        QTest::newRow("a second") << SoundMixer::kRate << qint64(1000);
        QTest::newRow("a frame over a second") << SoundMixer::kRate + 1 << qint64(1001);
    }
    void playingLengthsRoundUp()
    {
        QFETCH(int, frames);
        QFETCH(qint64, milliseconds);
        QCOMPARE(assets::playingMilliseconds(std::make_shared<const std::vector<qint16>>(std::size_t(frames), 0)),
                 milliseconds);
        QCOMPARE(assets::playingMilliseconds(nullptr), qint64(0));
    }

    // Silence while nothing plays: every frame asked for is given, silent.
    void silenceWhenNothingPlays()
    {
        SoundMixer output;
        QCOMPARE(pull(output, SoundMixer::kDelayFrames + 4), Wave(SoundMixer::kDelayFrames + 4, 0));
    }

    void soundsMixAndEndWhole()
    {
        SoundMixer output;
        Listener listener(output);
        const auto a = samples({100, 200, 300});
        const auto b = samples({10, 20, 30, 40, 50});
        QVERIFY(output.play(a));
        listener.pull(2);
        QVERIFY(output.play(b));  // starts where the stream is now
        listener.pull(4);
        listener.pull(3 + SoundMixer::kDelayFrames);
        QCOMPARE(listener.heard(), (Wave{100, 200, 310, 20, 30, 40, 50, 0, 0}));
        QCOMPARE(Wave(listener.all().begin(), listener.all().begin() + SoundMixer::kDelayFrames),
                 Wave(SoundMixer::kDelayFrames, 0));
        QVERIFY(!output.isPlaying(a));
        QVERIFY(!output.isPlaying(b));
    }

    // A sound played again while it still plays starts again from its beginning.
    void aSoundPlayedAgainStartsOver()
    {
        SoundMixer output;
        Listener listener(output);
        const auto a = samples({1, 2, 3, 4});
        output.play(a);
        listener.pull(2);
        output.play(a);
        QVERIFY(output.isPlaying(a));
        listener.pull(5 + SoundMixer::kDelayFrames);
        QCOMPARE(listener.heard(), (Wave{1, 2, 1, 2, 3, 4, 0}));
    }

    // Sounds that overlap are brought down below full scale, smoothly: never clipped, never
    // wrapped, and still about as loud as the ceiling.
    void overlappingSoundsNeverReachFullScale_data()
    {
        QTest::addColumn<QList<SoundMixer::Samples>>("sounds");
        QTest::addColumn<QList<int>>("starts");  // the frame each sound starts at
        const auto miss = gameSound(QStringLiteral("missletter"));
        const auto click = gameSound(QStringLiteral("guessclick"));
        const auto lose = gameSound(QStringLiteral("losegame"));
        const auto reveal = gameSound(QStringLiteral("showletter"));
        QTest::newRow("a miss and a flash click, their peaks together")
            << QList<SoundMixer::Samples>{miss, click} << QList<int>{0, alignedStart(miss, click)};
        QTest::newRow("a lost game's jingle with a revealed letter on its peak")
            << QList<SoundMixer::Samples>{lose, reveal} << QList<int>{0, alignedStart(lose, reveal)};
        QTest::newRow("two tones in step, held for a second")
            << QList<SoundMixer::Samples>{tone(220, 0.708, 44100), tone(220, 0.708, 44100)} << QList<int>{0, 0};
        QTest::newRow("three full-scale tones")
            << QList<SoundMixer::Samples>{tone(100, 1.0, 8000), tone(1000, 1.0, 8000), tone(3000, 1.0, 8000)}
            << QList<int>{0, 0, 0};
    }
    void overlappingSoundsNeverReachFullScale()
    {
        QFETCH(QList<SoundMixer::Samples>, sounds);
        QFETCH(QList<int>, starts);
        SoundMixer output;
        Listener listener(output);
        std::vector<double> sum;
        for (qsizetype k = 0; k < sounds.size(); ++k) {
            const SoundMixer::Samples &s = sounds[k];
            QVERIFY(s && !s->empty());
            sum.resize(std::max(sum.size(), std::size_t(starts[k]) + s->size()), 0.0);
            for (std::size_t i = 0; i < s->size(); ++i)
                sum[std::size_t(starts[k]) + i] += (*s)[i];
        }
        double loudestSum = 0;
        for (const double v : sum)
            loudestSum = std::max(loudestSum, std::abs(v));
        QVERIFY2(loudestSum > 32767, "the sum would clip");

        int frame = 0;
        while (frame < int(sum.size()) + SoundMixer::kLookAheadFrames) {
            for (qsizetype k = 0; k < sounds.size(); ++k)
                if (starts[k] == frame)
                    QVERIFY(output.play(sounds[k]));
            int piece = 441;  // as the output reads, a piece at a time, up to the next start
            for (const int start : starts)
                if (start > frame)
                    piece = std::min(piece, start - frame);
            listener.pull(piece);
            frame += piece;
        }

        const Wave heard = listener.heard();
        QVERIFY2(peak(heard) <= kCeiling, qPrintable(QString::number(peak(heard))));
        QVERIFY2(peak(heard) > kCeiling * 9 / 10, qPrintable(QString::number(peak(heard))));  // turned down, not muffled
        for (std::size_t i = 0; i < sum.size(); ++i)
            if (std::abs(sum[i]) > 2000)  // loud samples keep their sign
                QVERIFY2((sum[i] > 0) == (heard[i] > 0), qPrintable(QString::number(i)));
    }

    // A single sound plays exactly as its file holds it, the game's loudest ones too, and so does
    // one that follows a loud mix once the mix has come back up.
    void aSingleSoundKeepsItsLevel_data()
    {
        QTest::addColumn<SoundMixer::Samples>("sound");
        QTest::addColumn<bool>("afterALoudMix");
        for (const char *name : {"losegame", "missletter", "gotletter", "timesup", "wingame"})
            QTest::newRow(name) << gameSound(QString::fromLatin1(name)) << false;
        QTest::newRow("a second after a loud mix") << gameSound(QStringLiteral("missletter")) << true;
    }
    void aSingleSoundKeepsItsLevel()
    {
        QFETCH(SoundMixer::Samples, sound);
        QFETCH(bool, afterALoudMix);
        QVERIFY(sound && !sound->empty());
        QVERIFY(peak(*sound) > 23000);  // about -3 dBFS: the loudest the game's sounds get
        SoundMixer output;
        Listener listener(output);
        if (afterALoudMix) {
            output.play(tone(300, 1.0, 4410));
            output.play(tone(450, 1.0, 4410));
            pull(output, 4410 + SoundMixer::kRate);
        }
        output.play(sound);
        listener.pull(int(sound->size()) + SoundMixer::kDelayFrames);
        QCOMPARE(listener.heard(), *sound);
    }

    // A sound stopped while it plays (a text cut off) fades out within a few milliseconds
    // instead of stopping dead with a click. It is stopped at the top of a wave, where a cut
    // would jump the furthest.
    void aStoppedSoundFadesOut()
    {
        SoundMixer output;
        Listener listener(output);
        const auto hum = tone(441, 0.5, SoundMixer::kRate);  // 100 frames a wave
        constexpr int kStopAt = 1025;
        QVERIFY(std::abs((*hum)[kStopAt]) > 16000);
        output.play(hum);
        listener.pull(kStopAt);
        output.stop(hum);
        QVERIFY(!output.isPlaying(hum));
        listener.pull(SoundMixer::kFadeFrames + SoundMixer::kDelayFrames + 500);
        const Wave heard = listener.heard();
        QCOMPARE(Wave(heard.begin() + kStopAt + SoundMixer::kFadeFrames, heard.end()), Wave(500, 0));
        QVERIFY2(largestStep(heard) <= largestStep(*hum) + 16384 / SoundMixer::kFadeFrames,
                 qPrintable(QString::number(largestStep(heard))));
        QVERIFY(output.play(hum));  // it may start again
    }

    // When the game closes, everything fades out within a few milliseconds and stays silent:
    // nothing more starts.
    void closingFadesOutForGood()
    {
        SoundMixer output;
        Listener listener(output);
        const auto hum = tone(441, 0.5, SoundMixer::kRate);
        const auto blip = samples({1000, 2000, 3000});
        output.play(hum);
        listener.pull(1000);
        QCOMPARE(output.silentFramesSinceFade(), qint64(0));
        output.fadeOut();
        QVERIFY(!output.play(blip));
        QVERIFY(!output.play(hum));
        listener.pull(SoundMixer::kFadeFrames + 500);
        const Wave &all = listener.all();
        QCOMPARE(Wave(all.begin() + 1000 + SoundMixer::kFadeFrames, all.end()), Wave(500, 0));
        QCOMPARE(output.silentFramesSinceFade(), qint64(500));
        QVERIFY2(largestStep(all) <= largestStep(*hum) + 16384 / SoundMixer::kFadeFrames,
                 qPrintable(QString::number(largestStep(all))));
        QVERIFY(!output.isPlaying(hum));
    }

    // While a text is spoken the effects are lowered, gliding down and back up without a click,
    // so the words are clear over a jingle without waiting for it; the speech itself never is.
    void effectsAreLoweredWhileSpeechPlays()
    {
        SoundMixer output;
        Listener listener(output);
        const auto jingle = tone(441, 0.5, SoundMixer::kRate);
        const auto quiet = std::make_shared<const Wave>(std::size_t(SoundMixer::kRate / 4), 0);  // a text without sound
        const auto spoken = tone(300, 0.5, SoundMixer::kRate / 4);
        output.play(jingle);
        listener.pull(4410);
        output.play(quiet, SoundMixer::Kind::Speech);
        listener.pull(SoundMixer::kRate / 4);
        listener.pull(4410 + SoundMixer::kDelayFrames);
        const Wave heard = listener.heard();
        const auto peakOf = [&](int from, int to) { return peak(Wave(heard.begin() + from, heard.begin() + to)); };
        const int full = peakOf(0, 4410);
        QVERIFY(full > 16000);
        const int whileSpoken = peakOf(4410 + SoundMixer::kDuckRampFrames, 4410 + SoundMixer::kRate / 4);
        QVERIFY2(20 * std::log10(double(whileSpoken) / full) <= -10.0, qPrintable(QString::number(whileSpoken)));
        const int after = 4410 + SoundMixer::kRate / 4 + SoundMixer::kDuckRampFrames;
        QCOMPARE(peakOf(after, after + 2000), full);  // back up
        QVERIFY2(largestStep(heard) <= largestStep(*jingle), qPrintable(QString::number(largestStep(heard))));

        // Speech over an effect is heard as it is.
        SoundMixer second;
        Listener words(second);
        second.play(std::make_shared<const Wave>(std::size_t(SoundMixer::kRate), 0));  // an effect without sound
        second.play(spoken, SoundMixer::Kind::Speech);
        words.pull(int(spoken->size()) + SoundMixer::kDelayFrames);
        QCOMPARE(words.heard(), *spoken);
    }

    // Every play that started is told over exactly once, and never before its last sample has
    // been heard: played to its end (by a reader that plays what it reads at once, or by an
    // output that holds some of it), stopped and faded, started again, or dropped with the
    // output or the stream.
    void aPlayIsToldOverOnce_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("notYet");  // frames read after which it has not been heard yet (-1: none)
        QTest::addColumn<int>("then");  // frames read after which it has
        const int length = 1000;
        const int delay = SoundMixer::kDelayFrames;
        QTest::newRow("played to its end") << "end" << length + delay - 1 << length + delay;
        QTest::newRow("played to its end by an output holding 500 frames") << "held" << length + delay + 499 << length + delay + 500;
        QTest::newRow("stopped") << "stop" << 100 + SoundMixer::kFadeFrames + delay - 1 << 100 + SoundMixer::kFadeFrames + delay;
        QTest::newRow("started again") << "again" << -1 << 100;
        QTest::newRow("the output lost") << "lost" << -1 << 100;
        QTest::newRow("the output closed") << "closed" << -1 << 100;
        QTest::newRow("the stream closing") << "fade" << 100 + SoundMixer::kFadeFrames - 1 << 100 + SoundMixer::kFadeFrames;
    }
    void aPlayIsToldOverOnce()
    {
        QFETCH(QString, end);
        QFETCH(int, notYet);
        QFETCH(int, then);
        SoundMixer output;
        int told = 0;
        const auto sound = tone(441, 0.3, 1000);
        QVERIFY(output.play(sound, SoundMixer::Kind::Effect, [&told] { ++told; }));
        int read = 0;
        const auto readTo = [&](int frames) {
            // A piece at a time, as an output reads; one that holds some says how much after each.
            while (read < frames) {
                const int piece = std::min(64, frames - read);
                pull(output, piece);
                read += piece;
                if (end == QLatin1String("held"))
                    output.outputHolds(std::min(read, 500));
            }
        };
        readTo(100);
        if (end == QLatin1String("stop"))
            output.stop(sound);
        else if (end == QLatin1String("again"))
            QVERIFY(output.play(sound, SoundMixer::Kind::Effect, [] {}));
        else if (end == QLatin1String("lost"))
            output.outputLost();
        else if (end == QLatin1String("closed"))
            output.setOutputOpen(false);
        else if (end == QLatin1String("fade"))
            output.fadeOut();
        if (notYet >= 0) {
            readTo(notYet);
            QCOMPARE(told, 0);
        }
        readTo(then);
        QCOMPARE(told, 1);
        readTo(then + 3000);
        if (end == QLatin1String("held"))
            output.outputHolds(0);
        QCOMPARE(told, 1);
        QCOMPARE(output.play(sound), end != QLatin1String("lost") && end != QLatin1String("fade"));
    }
};

QTEST_MAIN(TestSoundMixer)
#include "tst_soundmixer.moc"

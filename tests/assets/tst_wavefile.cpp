// The WAVE reader: what it trusts of a file's header, how it brings other forms to the stream's, and
// the game's own sounds used as stored.

#include "assets/SoundMixer.h"
#include "assets/WaveFile.h"
#include "platform/QtPlatform.h"
#include "support/AssetTable.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using assets::SoundMixer;
using namespace testfiles;

namespace {

using Wave = std::vector<qint16>;

// The extended format, whose sample format is the first two bytes of its sub-format.
QByteArray extensibleChunk(quint16 subFormat, quint16 channels, quint32 rate, quint16 bits)
{
    const quint16 align = quint16(channels * bits / 8);
    const QByteArray guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits) +
                             le16(22) + le16(bits) + le32(0) + le16(subFormat) + guidTail);
}

QByteArray float32(float value)
{
    QByteArray b(4, '\0');
    qToLittleEndian(value, b.data());
    return b;
}

// Silent 16-bit frames.
QByteArray frames16(int frames, int channels = 1) { return QByteArray(frames * channels * 2, '\0'); }

SoundMixer::Samples readBytes(const QByteArray &content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    if (!writeFile(path, content))
        return {};
    return assets::readWaveSamples(path);
}

} // namespace

class TestWaveFile : public QObject {
    Q_OBJECT

private slots:
    // A header is not trusted beyond what a sound of the game can be: a rate of 1 Hz would
    // expand every stored sample 44,100 times. Refused like any file that is not a sound.
    void headersNoGameSoundHasAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("frames");      // at the stream's rate; -1: refused
        QTest::addColumn<int>("firstSample");  // checked when read
        const QByteArray half = pcm16({16384});
        QTest::newRow("1 Hz") << riff(formatChunk(1, 1, 1, 16) + chunk("data", half + frames16(999))) << -1 << 0;
        QTest::newRow("3,999 Hz") << riff(formatChunk(1, 1, 3999, 16) + chunk("data", half + frames16(399))) << -1 << 0;
        QTest::newRow("4,000 Hz") << riff(formatChunk(1, 1, 4000, 16) + chunk("data", half + frames16(39))) << 441
                                  << 16384;
        QTest::newRow("192,000 Hz") << riff(formatChunk(1, 1, 192000, 16) + chunk("data", half + frames16(1919)))
                                    << 441 << 16384;
        QTest::newRow("192,001 Hz") << riff(formatChunk(1, 1, 192001, 16) + chunk("data", half + frames16(1919)))
                                    << -1 << 0;
        QTest::newRow("a rate of 4 GHz")
            << riff(formatChunk(1, 1, 0xFFFFFFFFu, 16) + chunk("data", half + frames16(9))) << -1 << 0;
        QTest::newRow("no channels") << riff(formatChunk(1, 0, 44100, 16) + chunk("data", frames16(10))) << -1 << 0;
        QTest::newRow("eight channels, averaged")
            << riff(formatChunk(1, 8, 44100, 16) + chunk("data", pcm16({8000, 8000, 8000, 8000, 0, 0, 0, 0}) +
                                                                     frames16(9, 8)))
            << 10 << 4000;
        QTest::newRow("nine channels") << riff(formatChunk(1, 9, 44100, 16) + chunk("data", frames16(10, 9))) << -1
                                       << 0;
        QTest::newRow("65,535 channels")
            << riff(formatChunk(1, 65535, 44100, 16, 65534) + chunk("data", frames16(100))) << -1 << 0;
        // A frame of 40,856 × 62,444 bits: more bits than a 32-bit count holds.
        QTest::newRow("40,856 channels of 62,444 bits")
            << riff(formatChunk(1, 40856, 44100, 62444) + chunk("data", frames16(98))) << -1 << 0;
        QTest::newRow("block align wider than a frame")
            << riff(formatChunk(1, 1, 44100, 16, 4) + chunk("data", frames16(10))) << -1 << 0;
        QTest::newRow("block align narrower than a frame")
            << riff(formatChunk(1, 2, 22050, 16, 2) + chunk("data", frames16(10, 2))) << -1 << 0;
        // What the file holds plays; nothing is made up for the rest.
        QTest::newRow("data chunk larger than the file")
            << riff(formatChunk(1, 1, 44100, 16) + chunk("data", half + frames16(4409), 88200)) << 4410 << 16384;
        QTest::newRow("data chunk of 4 GiB, converted")
            << riff(formatChunk(1, 1, 22050, 16) + chunk("data", half + frames16(99), 0xFFFFFFFFu)) << 200 << 16384;
        QTest::newRow("format chunk larger than the file")
            << riff(chunk("fmt ", formatChunk(1, 1, 44100, 16).mid(8), 0xFFFFFFF0u) + chunk("data", frames16(10)))
            << -1 << 0;
        // A sound of the game is at most three minutes long, whatever its form.
        const int threeMinutes = SoundMixer::kRate * 3 * 60;
        QTest::newRow("three minutes in the stream's form")
            << riff(formatChunk(1, 1, 44100, 16) + chunk("data", half + frames16(threeMinutes - 1))) << threeMinutes
            << 16384;
        QTest::newRow("a frame over three minutes in the stream's form")
            << riff(formatChunk(1, 1, 44100, 16) + chunk("data", half + frames16(threeMinutes))) << -1 << 0;
        // 800,000 bytes at 4 kHz are more than three minutes at the stream's rate.
        QTest::newRow("longer than any sound of the game once converted")
            << riff(formatChunk(1, 1, 4000, 8) + chunk("data", QByteArray(800000, '\x80'))) << -1 << 0;
        QTest::newRow("a few chunks before the data")
            << riff(formatChunk(1, 1, 44100, 16) + QByteArray(chunk("JUNK", {})).repeated(250) +
                    chunk("data", half + frames16(9)))
            << 10 << 16384;
        // Walking a file of millions of empty chunks would hold the game up.
        QTest::newRow("more chunks than a sound file has")
            << riff(formatChunk(1, 1, 44100, 16) + QByteArray(chunk("JUNK", {})).repeated(100000) +
                    chunk("data", half + frames16(9)))
            << -1 << 0;
        QTest::newRow("extended format, floating-point samples")
            << riff(extensibleChunk(3, 1, 44100, 32) + chunk("data", float32(-0.5f) + float32(0))) << 2 << -16384;
        QTest::newRow("extended format, whole-number samples")
            << riff(extensibleChunk(1, 1, 44100, 24) + chunk("data", QByteArray("\x00\x00\x40\x00\x00\x00", 6))) << 2
            << 16384;
        QTest::newRow("extended format without its sub-format")
            << riff(formatChunk(0xFFFE, 1, 44100, 16) + chunk("data", frames16(10))) << -1 << 0;
    }
    void headersNoGameSoundHasAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, frames);
        QFETCH(int, firstSample);
        const SoundMixer::Samples read = readBytes(content);
        if (frames < 0) {
            QVERIFY(!read);
            return;
        }
        QVERIFY(read);
        QCOMPARE(int(read->size()), frames);
        QVERIFY2(std::abs(read->front() - firstSample) <= 1, qPrintable(QString::number(read->front())));
    }

    // A file already in the stream's own form (mono, 16 bits, 44,100 Hz) is used sample for
    // sample: nothing is scaled, not even the loudest samples.
    void samplesInTheStreamsFormAreUsedAsStored_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Wave>("expected");
        const Wave extremes{0, 32767, -32768, 1, -1, 12345};
        QTest::newRow("every value as stored") << riff(formatChunk(1, 1, 44100, 16) + chunk("data", pcm16(extremes)))
                                               << extremes;
        QTest::newRow("an odd byte at the end is no sample")
            << riff(formatChunk(1, 1, 44100, 16) + chunk("data", pcm16({5, -5}) + QByteArray(1, '\x7F'))) << Wave{5, -5};
        QTest::newRow("chunks around the data")
            << riff(chunk("LIST", QByteArray(5, 'x')) + formatChunk(1, 1, 44100, 16) + chunk("fact", le32(2)) +
                    chunk("data", pcm16({-32768, 32767})) + chunk("LIST", QByteArray(3, 'y')))
            << Wave{-32768, 32767};
    }
    void samplesInTheStreamsFormAreUsedAsStored()
    {
        QFETCH(QByteArray, content);
        QFETCH(Wave, expected);
        const SoundMixer::Samples read = readBytes(content);
        QVERIFY(read);
        QCOMPARE(*read, expected);
    }

    // Any other form is made mono and brought to the stream's rate: a sound plays as long as it
    // was stored.
    void readsSoundFilesAsTheStreamPlaysThem_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Wave>("expected");
        QTest::newRow("stereo is averaged") << waveFile(1, 2, 44100, 16, pcm16({1000, 3000, -2000, 0}))
                                            << Wave{2000, -1000};
        QTest::newRow("8-bit") << waveFile(1, 1, 44100, 8, QByteArray("\x80\xC0\x40", 3)) << Wave{0, 16384, -16384};
        QTest::newRow("22,050 Hz is doubled, in between the neighbours")
            << waveFile(1, 1, 22050, 16, pcm16({0, 2000, 4000})) << Wave{0, 1000, 2000, 3000, 4000, 4000};
        QTest::newRow("half a second of 16-bit stereo at 22,050 Hz")
            << riff(formatChunk(1, 2, 22050, 16) + chunk("data", frames16(11025, 2))) << Wave(22050, 0);
        QTest::newRow("a quarter second of 8-bit at 8 kHz")
            << riff(formatChunk(1, 1, 8000, 8) + chunk("data", QByteArray(2000, '\x80'))) << Wave(11025, 0);
        QTest::newRow("1.5 s of floating point at 48 kHz")
            << riff(formatChunk(3, 1, 48000, 32) + chunk("data", QByteArray(288000, '\0'))) << Wave(66150, 0);
        // Floating-point samples may go past full scale: held there, never wrapped round.
        const float infinity = std::numeric_limits<float>::infinity();
        QTest::newRow("floating point past full scale is held at full scale")
            << waveFile(3, 1, 44100, 32,
                        float32(1.5f) + float32(-2.0f) + float32(1e30f) + float32(-infinity) + float32(0.5f))
            << Wave{32767, -32767, 32767, -32767, 16384};
        QTest::newRow("a floating-point sample that is not a number is silence")
            << waveFile(3, 1, 44100, 32, float32(std::numeric_limits<float>::quiet_NaN()) + float32(0.5f))
            << Wave{0, 16384};
        QTest::newRow("not a sound") << QByteArray("RIFF....WAVEjunk") << Wave{};
        QTest::newRow("no samples") << waveFile(1, 1, 44100, 16, {}) << Wave{};
    }
    void readsSoundFilesAsTheStreamPlaysThem()
    {
        QFETCH(QByteArray, content);
        QFETCH(Wave, expected);
        const SoundMixer::Samples read = readBytes(content);
        if (expected.empty()) {
            QVERIFY(!read);
            return;
        }
        QVERIFY(read);
        QCOMPARE(*read, expected);
    }

    // The game's own sound files are written in the stream's form, so none is converted when it
    // is read: the samples played are those of the file.
    void theGameSoundsAreStoredAsTheStreamPlaysThem()
    {
        const QDir resources(QtFolders().resourcesFolder());
        for (const QString &name : assettable::sounds()) {
            const QString path = resources.filePath(name + QStringLiteral(".wav"));
            const QByteArray file = readFile(path);
            QVERIFY2(file.size() > 44, qPrintable(path));
            QByteArray format, data;
            for (qsizetype at = 12; at + 8 <= file.size();) {
                const qsizetype size = qFromLittleEndian<quint32>(file.constData() + at + 4);
                if (file.mid(at, 4) == "fmt ")
                    format = file.mid(at + 8, size);
                else if (file.mid(at, 4) == "data")
                    data = file.mid(at + 8, size);
                at += 8 + size + (size & 1);
            }
            QVERIFY2(format.size() >= 16, qPrintable(name));
            const char *f = format.constData();
            QCOMPARE(qFromLittleEndian<quint16>(f), quint16(1));  // whole-number samples
            QCOMPARE(qFromLittleEndian<quint16>(f + 2), quint16(1));
            QVERIFY2(qFromLittleEndian<quint32>(f + 4) == quint32(SoundMixer::kRate), qPrintable(name));
            QCOMPARE(qFromLittleEndian<quint16>(f + 14), quint16(16));
            const SoundMixer::Samples read = assets::readWaveSamples(path);
            QVERIFY2(read, qPrintable(name));
            QVERIFY2(pcm16(*read) == data, qPrintable(name));
        }
    }
};

QTEST_MAIN(TestWaveFile)
#include "tst_wavefile.moc"

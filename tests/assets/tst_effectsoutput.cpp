// The one stream the sounds play through: how it mixes, and how it reads the sound files.

#include "assets/EffectsOutput.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using assets::EffectsOutput;

using namespace testfiles;

namespace {

// Wraps values as the shared, immutable sample buffer that play() takes, so one buffer can be
// handed to the stream more than once.
EffectsOutput::Samples samples(std::initializer_list<qint16> values)
{
    return std::make_shared<const std::vector<qint16>>(values);
}

// Reads `frames` frames from the stream, as the audio output would.
std::vector<qint16> pull(EffectsOutput &output, int frames)
{
    // Filled with a non-zero byte, so that a read which reports bytes without writing them does
    // not pass for silence.
    QByteArray bytes(frames * 2, '\x55');
    const qint64 got = output.read(bytes.data(), bytes.size());
    std::vector<qint16> result;
    // Frames are 16-bit little-endian mono, two bytes each; a trailing odd byte is ignored.
    for (qint64 i = 0; i + 1 < got; i += 2)
        result.push_back(qFromLittleEndian<qint16>(bytes.constData() + i));
    return result;
}

// Builds a minimal RIFF/WAVE file: a 16-byte "fmt " chunk, then one "data" chunk.
QByteArray waveFile(quint16 tag, quint16 channels, quint32 rate, quint16 bits, const QByteArray &data)
{
    // Bytes per frame, e.g. stereo 16-bit gives 2 * 16 / 8 = 4, and a byte rate of 44100 * 4 =
    // 176400.
    const quint16 align = quint16(channels * bits / 8);
    const QByteArray fmt = "fmt " + le32(16) + le16(tag) + le16(channels) + le32(rate) + le32(rate * align) +
                           le16(align) + le16(bits);
    const QByteArray chunks = fmt + "data" + le32(quint32(data.size())) + data;
    // The RIFF size counts the "WAVE" tag (4 bytes) plus every chunk after it.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray pcm16(std::initializer_list<qint16> values)
{
    QByteArray b;
    for (const qint16 v : values)
        b += le16(quint16(v));
    return b;
}

} // namespace

// Needed so std::vector<qint16> can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(std::vector<qint16>)

class TestEffectsOutput : public QObject {
    Q_OBJECT

private slots:
    // Silence while nothing plays: the stream never runs dry, so the output never stops.
    void silenceWhenNothingPlays()
    {
        EffectsOutput output;
        // A huge byte count keeps the audio device reading, rather than treating the stream as
        // ended.
        QVERIFY(output.bytesAvailable() > 1000000);
        QCOMPARE(pull(output, 4), (std::vector<qint16>{0, 0, 0, 0}));
    }

    void soundsMixAndEndWhole()
    {
        EffectsOutput output;
        const auto a = samples({100, 200, 300});
        const auto b = samples({10, 20, 30, 40, 50});
        output.play(a);
        QCOMPARE(pull(output, 2), (std::vector<qint16>{100, 200}));
        output.play(b);  // starts where the stream is now
        // The 300 left of a meets b's first sample: 300 + 10 = 310, then b alone.
        QCOMPARE(pull(output, 4), (std::vector<qint16>{310, 20, 30, 40}));
        // b ends whole with 50, and silence follows.
        QCOMPARE(pull(output, 3), (std::vector<qint16>{50, 0, 0}));
    }

    // A sound played again while it still plays starts again from its beginning.
    void aSoundPlayedAgainStartsOver()
    {
        EffectsOutput output;
        const auto a = samples({1, 2, 3, 4});
        output.play(a);
        QCOMPARE(pull(output, 2), (std::vector<qint16>{1, 2}));
        output.play(a);
        // Restarting gives 1, 2, 3, 4; two overlapping copies would have mixed to 4, 6, 3, 4.
        QCOMPARE(pull(output, 5), (std::vector<qint16>{1, 2, 3, 4, 0}));
    }

    void loudMixesAreClippedNotWrapped()
    {
        EffectsOutput output;
        output.play(samples({30000, -30000}));
        output.play(samples({30000, -30000}));
        // 60000 saturates to 32767, and -60000 to -32768, instead of wrapping around.
        QCOMPARE(pull(output, 2), (std::vector<qint16>{32767, -32768}));
    }

    void readsSoundFilesAsTheStreamPlaysThem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::vector<qint16>>("expected");
        QTest::newRow("16-bit mono at the stream's rate")
            << waveFile(1, 1, 44100, 16, pcm16({0, 1000, -1000, 32767})) << std::vector<qint16>{0, 1000, -1000, 32766};
        QTest::newRow("stereo is averaged")
            << waveFile(1, 2, 44100, 16, pcm16({1000, 3000, -2000, 0})) << std::vector<qint16>{2000, -1000};
        QTest::newRow("8-bit")
            << waveFile(1, 1, 44100, 8, QByteArray("\x80\xC0\x40", 3)) << std::vector<qint16>{0, 16384, -16384};
        QTest::newRow("22,050 Hz is doubled, in between the neighbours")
            << waveFile(1, 1, 22050, 16, pcm16({0, 2000, 4000})) << std::vector<qint16>{0, 1000, 2000, 3000, 4000, 4000};
        QTest::newRow("not a sound") << QByteArray("RIFF....WAVEjunk") << std::vector<qint16>{};
        QTest::newRow("no samples") << waveFile(1, 1, 44100, 16, {}) << std::vector<qint16>{};
    }
    void readsSoundFilesAsTheStreamPlaysThem()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::vector<qint16>, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const EffectsOutput::Samples read = assets::readWaveSamples(path);
        // An empty expectation means the reader must reject the file and return no buffer.
        if (expected.empty()) {
            QVERIFY(!read);
            return;
        }
        QVERIFY(read);
        QCOMPARE(*read, expected);
    }
};

QTEST_MAIN(TestEffectsOutput)
#include "tst_effectsoutput.moc"

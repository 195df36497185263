// The Resources folder the build makes: every asset under its exact name, pictures in their
// format and at the sizes the board and the dialogs draw them, sounds as clean 16-bit PCM.

#include "assets/AssetNames.h"
#include "platform/QtPlatform.h"
#include "support/AssetTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Looked up anew on each call through QtFolders, so every test reads the folder that the platform
// layer reports.
QString resources() { return QtFolders().resourcesFolder(); }

QByteArray readAll(const QString &fileName)
{
    QFile file(QDir(resources()).filePath(fileName));
    // A file that cannot be opened, whether missing or unreadable, gives an empty array. Callers
    // then test isEmpty, or let the parsers reject it, instead of failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names of the game's asset list, typed out in tests/support, not the catalogue's own list.
QStringList pictureFiles()
{
    QStringList files;
    // Only the file names are kept; the pairing of picture name with file is checked on its own in
    // pictureFileNames.
    for (const assettable::Picture &picture : assettable::pictures())
        files << picture.file;
    return files;
}

// These are bare names; every caller adds ".wav" to reach the file.
QStringList soundNames() { return assettable::sounds(); }

QStringList helpFiles()
{
    QStringList files;
    for (const QString &text : assettable::helpTexts())
        files << text + QStringLiteral(".txt");
    return files;
}

// A WAV file taken apart, strictly: only what the generator is meant to write passes.
struct Wave {
    QString fault;  // empty when the file is a sound the game can use
    // Samples per second: 22050 or 44100 once parsing succeeds, 0 while fault is set.
    int rate = 0;
    std::vector<double> samples;  // -1..1
};

// Accepts only the fixed 44-byte header layout: RIFF header, a 16-byte fmt chunk at offset 12 and
// the data chunk at 36. Any other chunk order or any extra chunk fails. Each check returns at once
// with a fault and no samples.
Wave parseWave(const QByteArray &file)
{
    Wave wave;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(file.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(file.constData() + at); };
    // The 44-byte minimum is checked first so that every fixed-offset read by u16 and u32 below
    // stays inside the buffer.
    if (file.size() < 44 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        wave.fault = QStringLiteral("not a RIFF WAVE file");
        return wave;
    }
    // The RIFF size counts everything after its own 8 bytes, so a 1044-byte file must state 1036.
    if (u32(4) != quint32(file.size() - 8)) {
        wave.fault = QStringLiteral("RIFF size %1 for a file of %2 bytes").arg(u32(4)).arg(file.size());
        return wave;
    }
    // u32(16) is the fmt chunk's length; 16 is the plain PCM form with no extension bytes.
    if (file.mid(12, 4) != "fmt " || u32(16) != 16) {
        wave.fault = QStringLiteral("no plain 16-byte format chunk first");
        return wave;
    }
    const quint16 tag = u16(20), channels = u16(22), align = u16(32), bits = u16(34);
    const quint32 rate = u32(24), byteRate = u32(28);
    // Mono 16-bit PCM ties the other fields: align must be 2 bytes per frame and byteRate must be
    // rate * 2, for example 88200 bytes/s at 44100 Hz.
    if (tag != 1 || channels != 1 || bits != 16 || align != 2 || (rate != 22050 && rate != 44100) ||
        byteRate != rate * 2) {
        wave.fault = QStringLiteral("format %1, %2 channels, %3 bits, %4 Hz, %5 bytes/s, align %6")
                         .arg(tag).arg(channels).arg(bits).arg(rate).arg(byteRate).arg(align);
        return wave;
    }
    // The data length must be exactly the bytes after the header, and even, so no trailing chunk
    // or half sample is left over.
    if (file.mid(36, 4) != "data" || u32(40) != quint32(file.size() - 44) || u32(40) % 2) {
        wave.fault = QStringLiteral("the data chunk does not fill the rest of the file");
        return wave;
    }
    wave.rate = int(rate);
    // at + 1 < size keeps each two-byte read whole; after the check above, this covers every data
    // byte.
    for (qsizetype at = 44; at + 1 < file.size(); at += 2)
        wave.samples.push_back(qFromLittleEndian<qint16>(file.constData() + at) / 32768.0);
    return wave;
}

// The samples up to the last one that is not silent: what is heard of the sound.
std::size_t audibleLength(const Wave &wave)
{
    std::size_t n = wave.samples.size();
    // Only exact zeros count as silence, and only at the tail: for {0.2, 0, 0.1, 0, 0} the result
    // is 3, and the inner zero stays.
    while (n > 0 && wave.samples[n - 1] == 0.0)
        --n;
    return n;
}

// The sound as heard, without the silence it ends in.
Wave audiblePart(Wave wave)
{
    // The wave is taken by value, so the caller's copy keeps its silent tail and both lengths can
    // be compared.
    wave.samples.resize(audibleLength(wave));
    return wave;
}

// Groups the sounds for their length ranges and the likeness checks; Spoken sounds are left out of
// the pairwise distinctness loop.
enum class Family { Miss, Hit, Win, Lose, Spoken, Effect };

Family familyOf(const QString &sound)
{
    // The first matching prefix wins. A name that matches no prefix and is not in the spoken set
    // falls to Effect.
    if (sound.startsWith(QLatin1String("missletter")))
        return Family::Miss;
    if (sound.startsWith(QLatin1String("gotletter")))
        return Family::Hit;
    if (sound.startsWith(QLatin1String("wingame")))
        return Family::Win;
    if (sound.startsWith(QLatin1String("losegame")))
        return Family::Lose;
    // Spoken names must match whole, not as prefixes.
    static const QSet<QString> spoken{"four", "six", "eight", "ten", "twelve"};
    return spoken.contains(sound) ? Family::Spoken : Family::Effect;
}

// Iterative radix-2 transform done in place; the length must be a power of two, and fingerprint
// always passes 1024.
void fft(std::vector<std::complex<double>> &a)
{
    const std::size_t n = a.size();
    // The first pass puts the array in bit-reversed index order, with j tracking the reverse of i
    // by carrying from the top bit; for n = 8, index 1 (001) trades places with 4 (100).
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once, not twice.
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Then come log2(n) merge stages, each joining the halves of blocks of len with the twiddle
    // factor w = e^(-2πi/len).
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                // Butterfly: the upper half is rotated by wk, then sum and difference replace the
                // pair.
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// What an ear would first notice of a sound: how long it is, how bright it is (spectral
// centroid, in octaves above 100 Hz) in each quarter, and how loud (dB) in each quarter.
struct Fingerprint {
    double seconds = 0;
    double brightness = 0;  // over the whole sound, energy-weighted
    double quarterBrightness[4] = {};
    double quarterLevel[4] = {};

    // Sums three things: the log2 ratio of the lengths (a sound twice as long adds 1), the octave
    // gap in each quarter's brightness, and each quarter's level gap divided by 12, so 12 dB
    // weighs like one octave. The overall brightness is not part of the sum.
    double distance(const Fingerprint &o) const
    {
        double d = std::abs(std::log2(seconds / o.seconds));
        for (int q = 0; q < 4; ++q)
            d += std::abs(quarterBrightness[q] - o.quarterBrightness[q]) +
                 std::abs(quarterLevel[q] - o.quarterLevel[q]) / 12.0;
        return d;
    }
};

// Slides a 1024-sample Hann window in steps of 256 samples and takes each frame's spectral
// centroid from the magnitudes of bins 1 to 511. Each centroid is weighted by the frame's energy,
// overall and for the quarter the frame starts in.
Fingerprint fingerprint(const Wave &wave)
{
    Fingerprint print;
    const std::size_t n = wave.samples.size();
    // Needs a non-zero rate; an empty wave gives 0 seconds and no frames.
    print.seconds = double(n) / wave.rate;
    constexpr std::size_t frame = 1024;
    double weighted[4] = {}, energy[4] = {}, total = 0, totalWeighted = 0;
    for (std::size_t start = 0; start < n; start += frame / 4) {
        std::vector<std::complex<double>> bins(frame);
        double e = 0;
        // A frame running past the end is left zero-padded, since the vector starts as zeros.
        for (std::size_t i = 0; i < frame && start + i < n; ++i) {
            const double v = wave.samples[start + i];
            // The Hann window shapes only the spectrum; the energy e is summed from the raw
            // samples.
            bins[i] = v * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / frame));
            e += v * v;
        }
        fft(bins);
        double sum = 0, sumF = 0;
        // Bin k stands for k * rate / 1024 Hz, so at 44100 Hz bin 10 is about 431 Hz; bin 0 and
        // the bins above half the rate are skipped.
        for (std::size_t k = 1; k < frame / 2; ++k) {
            const double m = std::abs(bins[k]);
            sum += m;
            sumF += m * double(k) * wave.rate / frame;
        }
        // An all-zero frame has no centroid and adds nothing, to either the brightness or the
        // energy.
        if (sum <= 0)
            continue;
        // Centroids below 100 Hz are held at 0 octaves; a 400 Hz centroid gives 2.
        const double octaves = std::log2(std::max(sumF / sum, 100.0) / 100.0);
        // The quarter is chosen by where the frame starts: with n = 8000, start 2048 gives 8192 /
        // 8000 = 1.
        const int q = std::min(3, int(4 * start / n));
        weighted[q] += e * octaves;
        energy[q] += e;
        totalWeighted += e * octaves;
        total += e;
    }
    print.brightness = total > 0 ? totalWeighted / total : 0;
    for (int q = 0; q < 4; ++q) {
        print.quarterBrightness[q] = energy[q] > 0 ? weighted[q] / energy[q] : 0;
        // The level is the quarter's share of the total energy in dB, floored at -60 dB; a quarter
        // holding a quarter of the energy sits near -6 dB. The floor on total avoids dividing by
        // zero.
        print.quarterLevel[q] = 10 * std::log10(std::max(energy[q] / std::max(total, 1e-12), 1e-6));
    }
    return print;
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    // QVERIFY2 in initTestCase stops the whole run, with the folder path shown, before any row is
    // tried.
    void initTestCase() { QVERIFY2(QDir(resources()).exists(), qPrintable(resources())); }

    void everyFileIsThereUnderItsExactName_data()
    {
        QTest::addColumn<QString>("fileName");
        // Pictures and help texts are listed by file name, and sounds get their ".wav" added, so
        // every row names a file on disk.
        for (const QString &file : pictureFiles() + helpFiles())
            QTest::newRow(qPrintable(file)) << file;
        for (const QString &sound : soundNames())
            QTest::newRow(qPrintable(sound + QStringLiteral(".wav"))) << sound + QStringLiteral(".wav");
    }
    void everyFileIsThereUnderItsExactName()
    {
        QFETCH(QString, fileName);
        // Listed, not merely opened: the listing compares names with their letter case.
        static const QStringList present = QDir(resources()).entryList(QDir::Files);
        // The static listing is taken on the first row and reused for every later one.
        QVERIFY2(present.contains(fileName), qPrintable(fileName + QStringLiteral(" is missing")));
        // Being present is not enough; a zero-byte file fails too.
        QVERIFY2(QFileInfo(QDir(resources()).filePath(fileName)).size() > 0, qPrintable(fileName + " is empty"));
    }

    // The catalogue's file names: 148 PNG files, these 4 JPEG files and these 11 bare names,
    // each picture's file named after it; and the catalogue (and so the generator, which walks
    // the same list) names exactly the pictures, sounds and help texts of the asset list.
    void pictureFileNames()
    {
        const QSet<QString> jpeg{"qg82x82.jpg", "orblogo82x82.jpg", "help120.jpg", "pref120.jpg"};
        const QSet<QString> bare{"Cactus", "Carriage",  "LittlePeople", "HangStand", "HangStand2", "Sun",
                                 "Hang5",  "Hang1",     "LetterGrid",   "CustomCat", "BlackLivesMatter"};
        QSet<QString> seenJpeg, seenBare;
        int png = 0;
        for (const assettable::Picture &p : assettable::pictures()) {
            // A picture's file must be its name plus .png, its name plus .jpg, or the bare name.
            // Any other form stops the test at once.
            if (p.file == p.name + QStringLiteral(".png"))
                ++png;
            else if (p.file == p.name + QStringLiteral(".jpg"))
                seenJpeg << p.file;
            else if (p.file == p.name)
                seenBare << p.file;
            else
                QFAIL(qPrintable(p.file + QStringLiteral(" is not named after its picture")));
        }
        QCOMPARE(png, 148);
        QCOMPARE(seenJpeg, jpeg);
        QCOMPARE(seenBare, bare);
        // The counts guard the typed-out list in tests/support against dropped or doubled entries
        // that the set comparisons below would not see.
        QCOMPARE(soundNames().size(), 46);
        QCOMPARE(helpFiles().size(), 10);

        QStringList catalogue;
// QG_PICTURES calls QG_ADD(name, file) for each entry. #name makes the identifier into text, so
// each line reads as name, space, file, the same form that is built from assettable below.
#define QG_ADD(name, file) catalogue << QStringLiteral(#name " " file);
        QG_PICTURES(QG_ADD)
#undef QG_ADD
        QStringList listed;
        for (const assettable::Picture &p : assettable::pictures())
            listed << p.name + QLatin1Char(' ') + p.file;
        // Both lists are sorted so that only their order may differ; a repeated entry still makes
        // them unequal.
        catalogue.sort();
        listed.sort();
        QCOMPARE(catalogue, listed);
        QStringList catalogueSounds;
#define QG_ADD(name) catalogueSounds << QStringLiteral(#name);
        QG_SOUNDS(QG_ADD)
#undef QG_ADD
        const QStringList sounds = soundNames();
        // Sounds and help texts are compared as sets, so order and repeats are ignored here.
        QCOMPARE(QSet<QString>(catalogueSounds.begin(), catalogueSounds.end()),
                 QSet<QString>(sounds.begin(), sounds.end()));
        QStringList catalogueTexts;
#define QG_ADD(name) catalogueTexts << QStringLiteral(#name ".txt");
        QG_HELP_TEXTS(QG_ADD)
#undef QG_ADD
        const QStringList texts = helpFiles();
        QCOMPARE(QSet<QString>(catalogueTexts.begin(), catalogueTexts.end()),
                 QSet<QString>(texts.begin(), texts.end()));
    }

    // Nothing in the folder looks like an asset without being one: every picture, sound or
    // help text file there is one the game asks for.
    void noStrayAssetFiles()
    {
        // The known names are built once, before the walk over the folder.
        const QSet<QString> known = [] {
            const QStringList all = pictureFiles() + helpFiles();
            QSet<QString> set(all.begin(), all.end());
            for (const QString &sound : soundNames())
                set << sound + QStringLiteral(".wav");
            return set;
        }();
        for (const QString &file : QDir(resources()).entryList(QDir::Files)) {
            // Only the first 8 bytes of the content are kept, enough for either signature. A
            // picture stored without a suffix is caught by its bytes.
            const QByteArray head = readAll(file).left(8);
            const bool looksLikeAsset = file.endsWith(QLatin1String(".png")) || file.endsWith(QLatin1String(".jpg")) ||
                                        file.endsWith(QLatin1String(".wav")) || file.endsWith(QLatin1String(".txt")) ||
                                        head.startsWith("\x89PNG") || head.startsWith("\xFF\xD8\xFF");
            // Files that match neither a suffix nor a signature are not checked.
            if (looksLikeAsset)
                QVERIFY2(known.contains(file), qPrintable(file + QStringLiteral(" is not an asset of the game")));
        }
    }

    void picturesDecodeByTheirContent_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const QString &file : pictureFiles())
            QTest::newRow(qPrintable(file)) << file;
    }
    void picturesDecodeByTheirContent()
    {
        QFETCH(QString, fileName);
        QByteArray bytes = readAll(fileName);
        const bool jpeg = fileName.endsWith(QLatin1String(".jpg"));
        // The signature must agree with the suffix; names without .jpg, bare ones included, must
        // hold PNG bytes.
        if (jpeg)
            QVERIFY2(bytes.startsWith("\xFF\xD8\xFF"), "not JPEG bytes");
        else
            QVERIFY2(bytes.startsWith("\x89PNG\r\n\x1A\n"), "not PNG bytes");
        QBuffer buffer(&bytes);
        // Naming the format to the reader makes a file decode as what its suffix says, not as
        // whatever its bytes are sniffed to be.
        QImageReader reader(&buffer, jpeg ? "jpeg" : "png");
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    }

    // The sizes the board's areas and the dialogs' canvases need.
    void pictureSizes_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QSize>("most");
        // For exactly the least and most sizes are equal; atMost asks only for at least 1 x 1.
        const auto exactly = [](const QString &file, int w, int h) {
            QTest::newRow(qPrintable(file)) << file << QSize(w, h) << QSize(w, h);
        };
        const auto atMost = [](const QString &file, int w, int h) {
            QTest::newRow(qPrintable(file)) << file << QSize(1, 1) << QSize(w, h);
        };
        for (char c = 'A'; c <= 'Z'; ++c) {
            exactly(QStringLiteral("Upper%1.png").arg(QChar(c)), 21, 21);
            exactly(QStringLiteral("Lower%1.png").arg(QChar(c)), 21, 21);
        }
        exactly("GuessedLetterIcon.png", 21, 21);
        // The shadow may be a little larger than the 21-pixel icons, from 22 to 26 pixels each
        // way.
        QTest::newRow("IconShadow.png") << "IconShadow.png" << QSize(22, 22) << QSize(26, 26);
        // 26 cells of 30 x 44 at x = 1 + 31k, rows at y = 1, 46, 91 and 136.
        QTest::newRow("LetterGrid") << "LetterGrid" << QSize(930, 180) << QSize(4000, 4000);
        atMost("BigArrow.png", 24, 100);
        atMost("BigArrowPressed.png", 24, 100);
        atMost("LittleArrow.png", 24, 43);
        atMost("LittleArrowPressed.png", 24, 43);
        for (const char *face : {"HappyFacePict.png", "SadFacePict.png", "NeutralFacePict.png"})
            atMost(face, 66, 66);
        for (const char *timer : {"TimerRed.png", "TimerRedPressed.png", "TimerYellow.png", "TimerYellowPressed.png",
                                  "TimerGreen.png", "TimerGreenPressed.png"})
            atMost(timer, 66, 24);
        exactly("EvilGuy.png", 416, 281);
        exactly("HangBackground.png", 416, 281);
        // The gallows pieces stand in the scene at fixed distances above its bottom edge.
        atMost("HangStand", 416, 160);
        atMost("HangStand2", 416, 160);
        atMost("Hang1", 416, 135);
        atMost("Hang5", 416, 135);
        atMost("LittlePeople", 416, 26);
        atMost("Cactus", 416, 38);
        atMost("Sun", 416, 281);
        atMost("Carriage", 416, 281);
        // The 73 category pictures, in the order of the built-in categories.
        for (const char *category : {
            "r2149.png", "r2137.png", "r2147.png", "r2188.png", "r2134.png", "r2144.png", "r2156.png", "r2157.png",
            "r2177.png", "r2175.png", "r2176.png", "r2139.png", "BlackLivesMatter", "Books.png", "r2160.png",
            "r2152.png", "r2142.png", "r2191.png", "r2171.png", "r2141.png", "r2182.png", "r2170.png", "r2133.png",
            "r2138.png", "ConfusingPairs.png", "r2161.png", "r2183.png", "r2194.png", "r2131.png", "r2186.png",
            "r2162.png", "r2148.png", "r2196.png", "r2189.png", "r2181.png", "r2159.png", "r2173.png",
            "HardHighSchoolWords.png", "r2166.png", "r2158.png", "r2168.png", "r2163.png", "r2187.png",
            "r2185.png", "r2190.png", "r2167.png", "r2195.png", "r2153.png", "r2135.png", "r2143.png", "r2145.png",
            "r2140.png", "r2179.png", "r2132.png", "r2154.png", "r2128.png", "r2169.png", "r2192.png", "r2174.png",
            "r2197.png", "r2178.png", "r2129.png", "r2130.png", "r2150.png", "r2136.png", "r2151.png", "r2184.png",
            "r2164.png", "r2193.png", "r2172.png", "r2155.png", "r2165.png", "r2180.png"})
            exactly(QString::fromLatin1(category), 298, 149);
        exactly("EnterWordCat.png", 298, 149);
        exactly("RandomCat.png", 298, 149);
        exactly("PhotoCat.png", 298, 149);
        atMost("CustomCat", 298, 149);
        exactly("TinyInfo.png", 16, 16);
        exactly("qg82x82.jpg", 82, 82);
        exactly("orblogo82x82.jpg", 82, 82);
        exactly("help120.jpg", 120, 120);
        // Drawn at its natural size in the Preferences dialog's 60 x 60 canvas.
        exactly("pref120.jpg", 60, 60);
        exactly("QG32.png", 32, 32);
        exactly("GoodOnes29.png", 29, 29);
        exactly("BadOnes29.png", 29, 29);
    }
    void pictureSizes()
    {
        QFETCH(QString, fileName);
        QFETCH(QSize, least);
        QFETCH(QSize, most);
        QByteArray bytes = readAll(fileName);
        QVERIFY2(!bytes.isEmpty(), qPrintable(fileName + QStringLiteral(" is missing")));
        QBuffer buffer(&bytes);
        // With no format given, the reader finds it from the content and reads only the size from
        // the header. A file it cannot read gives an invalid size, which fails the first check.
        const QSize size = QImageReader(&buffer).size();
        const QString what = QStringLiteral("%1 is %2 x %3").arg(fileName).arg(size.width()).arg(size.height());
        // A fixed size passes only when both checks hold, with width and height each equal to both
        // bounds.
        QVERIFY2(size.width() >= least.width() && size.height() >= least.height(), qPrintable(what));
        QVERIFY2(size.width() <= most.width() && size.height() <= most.height(), qPrintable(what));
    }

    // The help windows read the texts as UTF-8.
    void helpTextsAreUtf8_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const QString &file : helpFiles())
            QTest::newRow(qPrintable(file)) << file;
    }
    void helpTextsAreUtf8()
    {
        QFETCH(QString, fileName);
        const QByteArray bytes = readAll(fileName);
        // trimmed() makes a file of only whitespace count as empty.
        QVERIFY2(!bytes.trimmed().isEmpty(), qPrintable(fileName + QStringLiteral(" is missing or empty")));
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The whole file is decoded in one call, and hasError then reports any invalid sequence
        // anywhere in it.
        const QString text = utf8(bytes);
        QVERIFY2(!utf8.hasError(), "not valid UTF-8");
        QVERIFY2(!text.contains(QChar(0)), "holds a NUL character");
    }

    // Clean, short sounds that never click or clip, each ending in enough silence to outlast
    // the audio output's latency, so that a file's length tells when it has been heard to its
    // end. Their lengths are those of what is heard.
    void soundsAreCleanPcm_data()
    {
        QTest::addColumn<QString>("sound");
        QTest::addColumn<double>("shortest");
        QTest::addColumn<double>("longest");
        // Win and Lose sounds may be 0.6 to 2.2 s, spoken numbers 0.2 to 1.2 s, and every other
        // sound, hits and misses included, 0.03 to 0.6 s.
        for (const QString &sound : soundNames()) {
            switch (familyOf(sound)) {
            case Family::Win:
            case Family::Lose: QTest::newRow(qPrintable(sound)) << sound << 0.6 << 2.2; break;
            case Family::Spoken: QTest::newRow(qPrintable(sound)) << sound << 0.2 << 1.2; break;
            default: QTest::newRow(qPrintable(sound)) << sound << 0.03 << 0.6; break;
            }
        }
    }
    void soundsAreCleanPcm()
    {
        QFETCH(QString, sound);
        QFETCH(double, shortest);
        QFETCH(double, longest);
        const Wave file = parseWave(readAll(sound + QStringLiteral(".wav")));
        QVERIFY2(file.fault.isEmpty(), qPrintable(file.fault));
        // file keeps the silent tail and wave drops it; the length limits apply to wave and the
        // silence check to the difference.
        const Wave wave = audiblePart(file);
        QVERIFY2(!wave.samples.empty(), "silent");
        const double seconds = double(wave.samples.size()) / wave.rate;
        QVERIFY2(seconds >= shortest && seconds <= longest, qPrintable(QString::number(seconds) + " s"));
        // At 22050 Hz a tail of 6615 zero samples is 0.3 s, inside the 0.2 to 0.4 s range.
        const double silence = double(file.samples.size() - wave.samples.size()) / file.rate;
        QVERIFY2(silence >= 0.2 && silence <= 0.4, qPrintable(QStringLiteral("ends in %1 s of silence").arg(silence)));

        double peak = 0;
        for (const double v : wave.samples)
            peak = std::max(peak, std::abs(v));
        // A peak of 0.5 gives about -6.0 dBFS and passes; full scale, 1.0, gives 0 and fails.
        const double peakDb = 20 * std::log10(peak);
        QVERIFY2(peakDb > -8 && peakDb < -1, qPrintable(QStringLiteral("peak %1 dBFS").arg(peakDb)));

        // Faded in and out: no step at either end.
        const std::size_t start = std::size_t(wave.rate / 4000), end = std::size_t(wave.rate / 1000);
        for (std::size_t i = 0; i < start; ++i)
            QVERIFY2(std::abs(wave.samples[i]) < 0.05, "starts with a click");
        for (std::size_t i = 0; i < end; ++i)
            QVERIFY2(std::abs(wave.samples[wave.samples.size() - 1 - i]) < 0.03, "ends with a click");
        // The first and last samples of the whole file must be exactly zero, not just quiet.
        QCOMPARE(file.samples.front(), 0.0);
        QCOMPARE(file.samples.back(), 0.0);
    }

    // A found letter sounds bright, a missed one dull; and no two sounds of a family are
    // alike, so the random pick is heard.
    void soundFamiliesCanBeToldApart()
    {
        QMap<Family, QMap<QString, Fingerprint>> families;
        for (const QString &sound : soundNames()) {
            const Wave wave = parseWave(readAll(sound + QStringLiteral(".wav")));
            QVERIFY2(wave.fault.isEmpty(), qPrintable(sound + QStringLiteral(": ") + wave.fault));
            // Fingerprints use only the audible part, so the silent tail does not stretch the
            // length or lower the last quarter's level.
            families[familyOf(sound)].insert(sound, fingerprint(audiblePart(wave)));
        }
        double dullestHit = 1e9, brightestMiss = -1e9;
        for (const Fingerprint &f : families[Family::Hit])
            dullestHit = std::min(dullestHit, f.brightness);
        for (const Fingerprint &f : families[Family::Miss])
            brightestMiss = std::max(brightestMiss, f.brightness);
        // Hits must be more than an octave brighter than misses; a dullest hit of 3.2 against a
        // brightest miss of 2.1 passes.
        QVERIFY2(dullestHit > brightestMiss + 1.0,
                 qPrintable(QStringLiteral("dullest hit %1, brightest miss %2 octaves above 100 Hz")
                                .arg(dullestHit).arg(brightestMiss)));

        // Spoken sounds are left out; every pair within each other family must differ.
        for (const Family family : {Family::Miss, Family::Hit, Family::Win, Family::Lose, Family::Effect}) {
            const QMap<QString, Fingerprint> &members = families[family];
            // Each pair is compared once, b always after a in key order.
            for (auto a = members.cbegin(); a != members.cend(); ++a)
                for (auto b = std::next(a); b != members.cend(); ++b)
                    QVERIFY2(a->distance(*b) > 0.5,
                             qPrintable(QStringLiteral("%1 and %2 sound alike (%3)")
                                            .arg(a.key(), b.key()).arg(a->distance(*b))));
        }
    }
};

// QTEST_MAIN supplies main, which runs the private slots in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"

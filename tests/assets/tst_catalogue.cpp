// The asset catalogue's load rules, on a Resources folder of the test's own.

#include "assets/Assets.h"
#include "support/TestFiles.h"
#include "platform/Ports.h"
#include "platform/QtPlatform.h"
#include "support/AssetTable.h"
#include "support/StreamOutputs.h"
#include "support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/inotify.h>
#include <unistd.h>

using namespace testfiles;

namespace {

class TestFolders : public FoldersPort {
public:
    QString resources;
    QString preferencesFolder() override { return {}; }
    QString documentsFolder() override { return {}; }
    QString resourcesFolder() override { return resources; }
};

using PictureAccessor = QImage (*)();
using SoundAccessor = const assets::Sound *(*)();
using TextAccessor = QString (*)();

const QMap<QString, PictureAccessor> &pictureAccessors()
{
    static const QMap<QString, PictureAccessor> map = [] {
        QMap<QString, PictureAccessor> m;
#define QG_ADD(name, file) m.insert(QStringLiteral(#name), &assets::name);
        QG_PICTURES(QG_ADD)
#undef QG_ADD
        return m;
    }();
    return map;
}

const QMap<QString, SoundAccessor> &soundAccessors()
{
    static const QMap<QString, SoundAccessor> map = [] {
        QMap<QString, SoundAccessor> m;
#define QG_ADD(name) m.insert(QStringLiteral(#name), &assets::name);
        QG_SOUNDS(QG_ADD)
#undef QG_ADD
        return m;
    }();
    return map;
}

const QMap<QString, TextAccessor> &textAccessors()
{
    static const QMap<QString, TextAccessor> map = [] {
        QMap<QString, TextAccessor> m;
#define QG_ADD(name) m.insert(QStringLiteral(#name), &assets::name);
        QG_HELP_TEXTS(QG_ADD)
#undef QG_ADD
        return m;
    }();
    return map;
}

// A short 16-bit mono sound; `samples` tells one file from another.
QByteArray wave(int samples = 400) { return waveFile(1, 1, 22050, 16, QByteArray(samples * 2, '\0')); }

// Counts the times a file is opened, by anyone: a file watched, or the files of a folder
// watched, by name.
class FileOpens {
public:
    explicit FileOpens(const QString &path)
        : m_fd(inotify_init1(IN_NONBLOCK)),
          m_watch(m_fd >= 0 ? inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) : -1)
    {
    }
    ~FileOpens()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_watch >= 0; }
    // Every open: of the file watched, or of the folder's files whose names end in suffix.
    int count(const QString &suffix = QString())
    {
        update();
        int opens = 0;
        for (auto it = m_opens.cbegin(); it != m_opens.cend(); ++it)
            opens += it.key().endsWith(suffix) ? it.value() : 0;
        return opens;
    }
    // The opens of each file of the folder watched.
    QMap<QString, int> byName()
    {
        update();
        return m_opens;
    }

private:
    void update()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++m_opens[event->len ? QFile::decodeName(event->name) : QString()];
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
    }

    int m_fd;
    int m_watch;
    QMap<QString, int> m_opens;
};

// A sound of the stream's own form whose samples tell it from any other (seed) and from silence.
std::vector<qint16> distinctSamples(int seed, int frames)
{
    std::vector<qint16> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = qint16((i * 97 + seed * 1013) % 30000 - 15000) | 1;
    return samples;
}

// The catalogue's sound files opened other than once, each with the times it was.
QStringList soundsNotOpenedOnce(FileOpens &opens)
{
    const QMap<QString, int> opened = opens.byName();
    QStringList wrong;
    for (const QString &sound : assettable::sounds())
        if (const int times = opened.value(sound + QStringLiteral(".wav")); times != 1)
            wrong << QStringLiteral("%1: %2").arg(sound).arg(times);
    return wrong;
}

// Whether the whole of samples comes out of the stream, sample for sample, in the next second
// and a bit: the test reads the stream as its output would.
bool comesOutWhole(const std::vector<qint16> &samples)
{
    assets::SoundMixer *output = assets::SoundStream::mixer();
    if (!output)
        return false;
    const int frames = int(samples.size()) + assets::SoundMixer::kRate;
    std::vector<qint16> heard(static_cast<std::size_t>(frames));
    output->mix(heard.data(), frames);
    return std::search(heard.begin(), heard.end(), samples.begin(), samples.end()) != heard.end();
}

QByteArray pictureBytes(QSize size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    TestFolders m_folders;

    QString path(const QString &fileName) const { return QDir(m_dir->path()).filePath(fileName); }

    void write(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(path(fileName));
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    void remove(const QString &fileName) { QVERIFY(QFile::remove(path(fileName))); }

    // Writes every sound of the catalogue in the stream's own form (used as stored), each of
    // `frames` samples that tell it from the others; gives the samples by name.
    QMap<QString, std::vector<qint16>> writeDistinctSounds(int frames)
    {
        QMap<QString, std::vector<qint16>> samples;
        int seed = 0;
        for (const QString &sound : assettable::sounds()) {
            samples[sound] = distinctSamples(++seed, frames);
            write(sound + QStringLiteral(".wav"), waveFile(1, 1, 44100, 16, pcm16(samples[sound])));
        }
        return samples;
    }

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_folders.resources = m_dir->path();
        assets::setFolders(&m_folders);  // forgets what earlier tests kept
    }

    void cleanup() { assets::setFolders(nullptr); }

    // --- pictures ---

    void pictureIsReadOnceAndShared_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "GuessedLetterIcon" << "GuessedLetterIcon.png" << QByteArray("PNG");
        QTest::newRow("no extension, PNG bytes") << "Cactus" << "Cactus" << QByteArray("PNG");
        QTest::newRow("no extension, the letter sheet") << "LetterGrid" << "LetterGrid" << QByteArray("PNG");
        QTest::newRow("jpeg") << "qg82x82" << "qg82x82.jpg" << QByteArray("JPG");
    }
    void pictureIsReadOnceAndShared()
    {
        QFETCH(QString, accessor);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, format);
        const PictureAccessor get = pictureAccessors().value(accessor);
        write(fileName, pictureBytes(QSize(30, 20), Qt::red, format));

        const QImage first = get();
        QCOMPARE(first.size(), QSize(30, 20));
        QCOMPARE(first.pixelColor(3, 3).red() > 200, true);
        QCOMPARE(get().cacheKey(), first.cacheKey());

        // Kept: a changed or removed file makes no difference for the rest of the run.
        write(fileName, pictureBytes(QSize(5, 5), Qt::blue, format));
        QCOMPARE(get().cacheKey(), first.cacheKey());
        remove(fileName);
        QCOMPARE(get().cacheKey(), first.cacheKey());
        QCOMPARE(get().size(), QSize(30, 20));
    }

    void absentPictureIsTriedAtEveryRequest_data()
    {
        QTest::addColumn<QByteArray>("badContent");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("not a picture") << QByteArray("this is not a picture\n") << true;
        QTest::newRow("cut-off PNG") << pictureBytes(QSize(40, 40), Qt::green, "PNG").left(60) << true;
    }
    void absentPictureIsTriedAtEveryRequest()
    {
        QFETCH(QByteArray, badContent);
        QFETCH(bool, fileExists);
        if (fileExists)
            write(QStringLiteral("Sun"), badContent);
        QVERIFY(assets::Sun().isNull());
        QVERIFY(assets::Sun().isNull());

        write(QStringLiteral("Sun"), pictureBytes(QSize(12, 9), Qt::yellow, "PNG"));
        const QImage found = assets::Sun();
        QCOMPARE(found.size(), QSize(12, 9));

        remove(QStringLiteral("Sun"));
        QCOMPARE(assets::Sun().cacheKey(), found.cacheKey());
    }

    // --- sounds ---

    // The file is found at the first request and read once, when it is first needed: the
    // samples come from that one read. Every play plays the one kept sound,
    // and reads nothing.
    void soundIsReadOnceAndShared()
    {
        write(QStringLiteral("gasp.wav"), wave(400));
        FileOpens opens(path(QStringLiteral("gasp.wav")));
        QVERIFY(opens.watching());
        const assets::Sound *first = assets::gasp();
        QVERIFY(first);
        QCOMPARE(first->name(), QStringLiteral("gasp"));
        QCOMPARE(first->filePath(), path(QStringLiteral("gasp.wav")));
        QCOMPARE(opens.count(), 0);
        QVERIFY(first->samples());
        QCOMPARE(first->samples()->size(), std::size_t(800));  // 400 samples at 22,050 Hz, played at 44,100 Hz
        QCOMPARE(assets::playingMilliseconds(first->samples()), qint64(19));
        QCOMPARE(assets::gasp(), first);
        QCOMPARE(opens.count(), 1);

        // Played through a stream held open by the test, with or without an audio device.
        QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
        for (int i = 0; i < 3; ++i)
            QVERIFY(assets::gasp()->play());  // returns at once, also while the sound still plays
        QVERIFY(assets::SoundStream::mixer()->isPlaying(first->samples()));
        QCOMPARE(opens.count(), 1);

        remove(QStringLiteral("gasp.wav"));
        QCOMPARE(assets::gasp(), first);
        QVERIFY(assets::gasp()->play());
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // A missing file gives no sound; a file that is no sound gives one that plays nothing, once
    // it has been read.
    void absentSoundStaysAbsent_data()
    {
        QTest::addColumn<QByteArray>("badContent");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("not a sound") << QByteArray("this is not a sound\n") << true;
    }
    void absentSoundStaysAbsent()
    {
        QFETCH(QByteArray, badContent);
        QFETCH(bool, fileExists);
        if (fileExists)
            write(QStringLiteral("Scratch.wav"), badContent);
        const assets::Sound *found = assets::Scratch();
        QCOMPARE(found != nullptr, fileExists);
        const auto playsNothing = [] {
            const assets::Sound *sound = assets::Scratch();
            return !sound || (!sound->samples() && !sound->play());
        };
        QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
        QVERIFY(playsNothing());

        // Tried once only: a good file put in place later is not seen in this run.
        write(QStringLiteral("Scratch.wav"), wave());
        QCOMPARE(assets::Scratch(), found);
        QVERIFY(playsNothing());
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // What counts as a sound the game can play.
    void playableSoundFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("playable");
        const QByteArray data = chunk("data", QByteArray(800, '\0'));
        QTest::newRow("16-bit mono PCM") << wave() << true;
        QTest::newRow("8-bit stereo PCM") << riff(formatChunk(1, 2, 44100, 8) + data) << true;
        QTest::newRow("32-bit floating point") << riff(formatChunk(3, 1, 48000, 32) + data) << true;
        QTest::newRow("odd-sized chunk before the format")
            << riff(chunk("LIST", QByteArray(7, 'x')) + formatChunk(1, 1, 22050, 16) + data) << true;
        QTest::newRow("not RIFF") << QByteArray("RIFX") + wave().mid(4) << false;
        QTest::newRow("no data chunk") << riff(formatChunk(1, 1, 22050, 16)) << false;
        QTest::newRow("data before the format") << riff(data + formatChunk(1, 1, 22050, 16)) << false;
        QTest::newRow("empty data") << riff(formatChunk(1, 1, 22050, 16) + chunk("data", {})) << false;
        QTest::newRow("compressed (ADPCM)") << riff(formatChunk(2, 1, 22050, 4) + data) << false;
        QTest::newRow("cut off in the header") << wave().left(30) << false;
    }
    void playableSoundFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, playable);
        write(QStringLiteral("tick.wav"), content);
        QVERIFY(assets::tick());
        QCOMPARE(assets::tick()->samples() != nullptr, playable);
    }

    // The start (the window's start tables, the preferences, the first game) finds the sounds
    // of the four tables but reads no sound file. The first play reads its own file and is heard
    // whole; then the other sounds are read in the background. Each file is
    // read once.
    void theStartReadsNoSoundAndTheFirstPlayIsHeardWhole()
    {
        const QMap<QString, std::vector<qint16>> samples = writeDistinctSounds(4410);
        FileOpens opens(m_dir->path());
        QVERIFY(opens.watching());
        {
            WindowFixture f;
            f.platform.resources = m_dir->path();
            assets::setFolders(&f.platform);
            f.start();
            const assets::Sound *first = f.window->GotLetterSounds[0];
            QVERIFY(first);
            QCOMPARE(first->name(), QStringLiteral("gotletter"));
            QVERIFY(f.window->WinGameSounds[1] && f.window->LoseGameSounds[6] && f.window->MissLetterSounds[10]);
            QCOMPARE(opens.count(QStringLiteral(".wav")), 0);

            // Played as the game plays it, through its sound port.
            QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
            QtSound().play(first);
            QVERIFY(comesOutWhole(samples.value(QStringLiteral("gotletter"))));
            QCOMPARE(assets::playingMilliseconds(first->samples()), qint64(100));
            QTRY_COMPARE(opens.count(QStringLiteral(".wav")), int(samples.size()));
            assets::setFolders(&m_folders);  // returns once nothing is being read
        }
        QCOMPARE(soundsNotOpenedOnce(opens), QStringList());
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // Sounds played while the others are read in the background are heard whole, whether the
    // play reads the file, waits for the background's read of it, or finds it read. Each file
    // is read once.
    void playsWhileTheSoundsAreReadAreHeardWhole()
    {
        const QMap<QString, std::vector<qint16>> samples = writeDistinctSounds(assets::SoundMixer::kRate);
        FileOpens opens(m_dir->path());
        QVERIFY(opens.watching());
        QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
        assets::readSoundsInBackground(assets::ScoreClick());  // an effect: every sound may play
        // The last, one in the middle and the first of the catalogue's order.
        for (const QString &name : {QStringLiteral("ScoreClick"), QStringLiteral("gasp"), QStringLiteral("missletter")}) {
            const assets::Sound *sound = soundAccessors().value(name)();
            QVERIFY(sound);
            QVERIFY(sound->play());
            QVERIFY2(comesOutWhole(samples.value(name)), qPrintable(name));
            QCOMPARE(assets::playingMilliseconds(sound->samples()), qint64(1000));
        }
        QTRY_COMPARE(opens.count(QStringLiteral(".wav")), int(samples.size()));
        assets::setFolders(&m_folders);
        QCOMPARE(soundsNotOpenedOnce(opens), QStringList());
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // With sound effects off for the whole run, a change of the maximum guesses still plays its
    // spoken number; the other spoken numbers are then read in the background, but no effect,
    // which the game plays only with effects on. The first effect played once they are on has
    // the rest read. Each file is read once.
    void withEffectsOffOnlyTheSpokenNumbersAreRead()
    {
        writeDistinctSounds(441);
        ThePrefsStruct record;
        QVERIFY(record.setStringValue(playersRecord()));
        record.soundon = 0;
        FileOpens opens(m_dir->path());
        QVERIFY(opens.watching());
        {
            WindowFixture f;
            f.platform.resources = m_dir->path();
            assets::setFolders(&f.platform);
            QVERIFY(QDir().mkpath(f.platform.preferences));
            QVERIFY(writeFile(f.prefsPath(), record.StringValue()));
            // The game's own sound port, which has the sounds read.
            QtSound sound;
            Platform &fake = f.platform.ports();
            Platform ports{fake.alert,  sound,    fake.speech,  fake.messages, fake.events, fake.random,
                           fake.folders, fake.web, fake.process, fake.modal,    fake.files};
            f.window = std::make_unique<Window1>(ports);
            QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
            f.start();
            QCOMPARE(int(f.window->ps.soundon), 0);

            QVERIFY(f.window->_Guess8Item_Action());
            const QStringList spokenNumbers{"eight.wav", "four.wav", "six.wav", "ten.wav", "twelve.wav"};
            QTRY_COMPARE(opens.byName().keys(), spokenNumbers);
            // Time for any other read to show.
            QTest::qWait(200);
            QCOMPARE(opens.byName().keys(), spokenNumbers);

            f.window->ps.soundon = 1;
            f.window->doguess(5);  // a hit or a miss plays a sound of a family
            QTRY_COMPARE(opens.count(QStringLiteral(".wav")), int(assettable::sounds().size()));
            assets::setFolders(&m_folders);  // returns once nothing is being read
        }
        QCOMPARE(soundsNotOpenedOnce(opens), QStringList());
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // --- help texts ---

    void helpTextIsReadOnceAsUtf8()
    {
        // Written with a byte-order mark and Windows line ends.
        write(QStringLiteral("qgh_speech.txt"),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Speech Menu\r\nÇa, é, ñ, ü – “spoken”\r\n").toUtf8());
        const QString expected = QStringLiteral("Speech Menu\nÇa, é, ñ, ü – “spoken”\n");
        QCOMPARE(assets::qgh_speech(), expected);

        write(QStringLiteral("qgh_speech.txt"), "changed");
        QCOMPARE(assets::qgh_speech(), expected);
        remove(QStringLiteral("qgh_speech.txt"));
        QCOMPARE(assets::qgh_speech(), expected);
    }

    void absentHelpTextStaysEmpty_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("missing") << false;
        QTest::newRow("empty file") << true;
    }
    void absentHelpTextStaysEmpty()
    {
        QFETCH(bool, emptyFile);
        if (emptyFile)
            write(QStringLiteral("qgh_thanks.txt"), QByteArray());
        write(QStringLiteral("qgh_file.txt"), "File Menu");
        QCOMPARE(assets::qgh_thanks(), QString());

        write(QStringLiteral("qgh_thanks.txt"), "Thanks");
        QCOMPARE(assets::qgh_thanks(), QString());
        // Each text keeps its own state.
        QCOMPARE(assets::qgh_file(), QStringLiteral("File Menu"));
    }

    // --- all assets ---

    void fileNamesKeepTheirCaseAndExtension_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<QString>("wrongName");
        QTest::addColumn<QString>("rightName");
        QTest::newRow("picture, small letters") << "UpperA" << "uppera.png" << "UpperA.png";
        QTest::newRow("picture, capitals") << "GuessedLetterIcon" << "GUESSEDLETTERICON.PNG" << "GuessedLetterIcon.png";
        QTest::newRow("picture without extension") << "Cactus" << "Cactus.png" << "Cactus";
        QTest::newRow("jpeg picture") << "qg82x82" << "qg82x82.JPG" << "qg82x82.jpg";
        QTest::newRow("jpeg picture, other extension") << "pref120" << "pref120.png" << "pref120.jpg";
        QTest::newRow("sound, capital") << "Scratch" << "scratch.wav" << "Scratch.wav";
        QTest::newRow("sound, small letters") << "missletter" << "MissLetter.wav" << "missletter.wav";
        QTest::newRow("sound, extension") << "UpperSound" << "UpperSound.WAV" << "UpperSound.wav";
        QTest::newRow("help text") << "qgh_speech" << "QGH_Speech.txt" << "qgh_speech.txt";
    }
    void fileNamesKeepTheirCaseAndExtension()
    {
        QFETCH(QString, accessor);
        QFETCH(QString, wrongName);
        QFETCH(QString, rightName);
        const auto content = [&]() -> QByteArray {
            if (pictureAccessors().contains(accessor))
                return pictureBytes(QSize(8, 8), Qt::white, rightName.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG");
            if (soundAccessors().contains(accessor))
                return wave();
            return "text";
        };
        const auto found = [&] {
            if (const auto get = pictureAccessors().value(accessor))
                return !get().isNull();
            if (const auto get = soundAccessors().value(accessor))
                return get() != nullptr;
            return !textAccessors().value(accessor)().isEmpty();
        };
        write(wrongName, content());
        QVERIFY(!found());

        write(rightName, content());
        assets::setFolders(&m_folders);
        QVERIFY(found());
    }

    void withoutResourcesFolderNothingLoads()
    {
        write(QStringLiteral("Hang5"), pictureBytes(QSize(10, 30), Qt::black, "PNG"));
        write(QStringLiteral("doordrop.wav"), wave());
        write(QStringLiteral("qgh_words.txt"), "Words Menu");
        m_folders.resources.clear();
        QVERIFY(assets::Hang5().isNull());
        QCOMPARE(assets::doordrop(), nullptr);
        QCOMPARE(assets::qgh_words(), QString());

        // Once the folder is found, only the picture is tried again.
        m_folders.resources = m_dir->path();
        QCOMPARE(assets::Hang5().size(), QSize(10, 30));
        QCOMPARE(assets::doordrop(), nullptr);
        QCOMPARE(assets::qgh_words(), QString());
    }

    // Every picture, sound and help text of the game's asset list has its accessor, which reads
    // its own file and nothing else; the catalogue has no accessor that the list does not name.
    void everyAccessorReadsItsOwnFile()
    {
        const QList<assettable::Picture> &pictures = assettable::pictures();
        QCOMPARE(pictures.size(), 163);
        QCOMPARE(assettable::sounds().size(), 46);
        QCOMPARE(assettable::helpTexts().size(), 10);

        QSet<QString> pictureNames, soundNames, textNames;
        for (int i = 0; i < pictures.size(); ++i) {
            const assettable::Picture &p = pictures[i];
            pictureNames << p.name;
            write(p.file, pictureBytes(QSize(i + 1, 3), Qt::gray, p.file.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG"));
        }
        for (const QString &sound : assettable::sounds()) {
            soundNames << sound;
            write(sound + QStringLiteral(".wav"), wave());
        }
        for (const QString &text : assettable::helpTexts()) {
            textNames << text;
            write(text + QStringLiteral(".txt"), text.toUtf8());
        }
        const auto keys = [](const auto &map) { return QSet<QString>(map.keyBegin(), map.keyEnd()); };
        QCOMPARE(keys(pictureAccessors()), pictureNames);
        QCOMPARE(keys(soundAccessors()), soundNames);
        QCOMPARE(keys(textAccessors()), textNames);

        for (int i = 0; i < pictures.size(); ++i) {
            const PictureAccessor get = pictureAccessors().value(pictures[i].name);
            QVERIFY2(get, qPrintable(pictures[i].name));
            QVERIFY2(get().width() == i + 1, qPrintable(pictures[i].name + QStringLiteral(" does not read ") + pictures[i].file));
        }
        for (const QString &name : assettable::sounds()) {
            const SoundAccessor get = soundAccessors().value(name);
            QVERIFY2(get && get(), qPrintable(name));
            QCOMPARE(get()->name(), name);
            QCOMPARE(get()->filePath(), path(name + QStringLiteral(".wav")));
        }
        for (const QString &name : assettable::helpTexts()) {
            const TextAccessor get = textAccessors().value(name);
            QVERIFY2(get, qPrintable(name));
            QCOMPARE(get(), name);
        }
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

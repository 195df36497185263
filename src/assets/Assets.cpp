#include "assets/Assets.h"

#include "platform/Ports.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>

#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>

namespace assets {

namespace {

FoldersPort *g_folders = nullptr;

QString resourcesFolder() { return g_folders ? g_folders->resourcesFolder() : QString(); }

struct PictureSlot {
    QImage pic;  // null until a load succeeds
};

struct SoundSlot {
    bool loaded = false;
    std::unique_ptr<Sound> permaSound;
};

struct HelpTextSlot {
    bool loaded = false;
    QString permaText;
};

// The image reader recognises a picture by its content, so the pictures named without an
// extension (PNG bytes) load like the others.
QImage decodePicture(QIODevice &device)
{
    QImageReader reader(&device);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Kept in the form the painters draw fastest.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

QImage picture(PictureSlot &slot, const char *fileName)
{
    if (!slot.pic.isNull())
        return slot.pic;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return {};
    // Opened here by its exact name: handed a path, the image reader would also try the name
    // with extensions added ("Cactus.png" for "Cactus").
    QFile file(QDir(folder).filePath(QString::fromLatin1(fileName)));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    slot.pic = decodePicture(file);
    return slot.pic;
}

// The path of a picture's file in the Resources folder, or nothing when it is not a regular file.
QString picturePath(const char *fileName)
{
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QString::fromLatin1(fileName));
    return QFileInfo(path).isFile() ? path : QString();
}

const Sound *sound(SoundSlot &slot, const char *name)
{
    if (slot.loaded)
        return slot.permaSound.get();
    slot.loaded = true;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return nullptr;
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".wav"));
    // Read once, later: at its first play, or in the background once a first sound has played;
    // the start reads no sound.
    if (QFileInfo(path).isFile())
        slot.permaSound = Sound::ofFile(QString::fromLatin1(name), path);
    return slot.permaSound.get();
}

QString helpText(HelpTextSlot &slot, const char *name)
{
    if (slot.loaded)
        return slot.permaText;
    slot.loaded = true;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return slot.permaText;
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return slot.permaText;
    // The help texts are written in UTF-8 (a leading byte-order mark is dropped).
    slot.permaText = QString::fromUtf8(file.readAll());
    return slot.permaText;
}

#define QG_PICTURE_SLOT(name, file) PictureSlot g_picture_##name;
#define QG_SOUND_SLOT(name) SoundSlot g_sound_##name;
#define QG_HELP_TEXT_SLOT(name) HelpTextSlot g_help_##name;
QG_PICTURES(QG_PICTURE_SLOT)
QG_SOUNDS(QG_SOUND_SLOT)
QG_HELP_TEXTS(QG_HELP_TEXT_SLOT)
#undef QG_PICTURE_SLOT
#undef QG_SOUND_SLOT
#undef QG_HELP_TEXT_SLOT

// Reads sounds on a thread of its own, one after the other, in the order they were handed over.
// Made after the slots, so it ends (and stops reading their sounds) before they go at the end of
// the run.
class SoundReader {
public:
    SoundReader() = default;
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;
    ~SoundReader() { stop(); }

    // Queues sounds after those still waiting and returns at once. Game's thread only.
    void read(const std::vector<const Sound *> &sounds)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.insert(m_waiting.end(), sounds.begin(), sounds.end());
            if (m_running || m_waiting.empty())
                return;
            m_running = true;
            m_stopping = false;
        }
        // A thread that found nothing more to read has said so and is ending.
        if (m_thread.joinable())
            m_thread.join();
        m_thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "qg-sounds");
            for (;;) {
                const Sound *sound = nullptr;
                {
                    std::lock_guard lock(m_mutex);
                    if (m_stopping || m_waiting.empty()) {
                        m_running = false;
                        return;
                    }
                    sound = m_waiting.front();
                    m_waiting.pop_front();
                }
                try {
                    sound->load();
                } catch (const std::bad_alloc &) {
                    // Left unread: its first play tries again.
                }
            }
        });
    }

    // Forgets the sounds waiting and returns once none is being read; a read under way is
    // finished first.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_waiting.clear();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::deque<const Sound *> m_waiting;  // under m_mutex
    bool m_running = false;  // under m_mutex: a thread is reading, or about to
    bool m_stopping = false;  // under m_mutex
    std::thread m_thread;
};

SoundReader g_soundReader;
// What has been handed to the reader since the folders were set.
bool g_spokenNumbersQueued = false;
bool g_everySoundQueued = false;

} // namespace

void setFolders(FoldersPort *folders)
{
    g_soundReader.stop();
    g_spokenNumbersQueued = false;
    g_everySoundQueued = false;
    g_folders = folders;
    // What was kept came from the folders before; start afresh.
#define QG_RESET_PICTURE(name, file) g_picture_##name = PictureSlot{};
#define QG_RESET_SOUND(name) g_sound_##name = SoundSlot{};
#define QG_RESET_HELP_TEXT(name) g_help_##name = HelpTextSlot{};
    QG_PICTURES(QG_RESET_PICTURE)
    QG_SOUNDS(QG_RESET_SOUND)
    QG_HELP_TEXTS(QG_RESET_HELP_TEXT)
#undef QG_RESET_PICTURE
#undef QG_RESET_SOUND
#undef QG_RESET_HELP_TEXT
}

#define QG_DEFINE_PICTURE(name, file) \
    QImage name() { return picture(g_picture_##name, file); }
#define QG_DEFINE_SOUND(name) \
    const Sound *name() { return sound(g_sound_##name, #name); }
#define QG_DEFINE_HELP_TEXT(name) \
    QString name() { return helpText(g_help_##name, #name); }
QG_PICTURES(QG_DEFINE_PICTURE)
QG_SOUNDS(QG_DEFINE_SOUND)
QG_HELP_TEXTS(QG_DEFINE_HELP_TEXT)
#undef QG_DEFINE_PICTURE
#undef QG_DEFINE_SOUND
#undef QG_DEFINE_HELP_TEXT

namespace {

bool isSpokenNumber(const Sound *sound)
{
#define QG_IS_SPOKEN_NUMBER(name)                          \
    if (sound && sound == g_sound_##name.permaSound.get()) \
        return true;
    QG_SPOKEN_NUMBER_SOUNDS(QG_IS_SPOKEN_NUMBER)
#undef QG_IS_SPOKEN_NUMBER
    return false;
}

} // namespace

void readSoundsInBackground(const Sound *played)
{
    const bool spokenNumber = isSpokenNumber(played);
    bool &queued = spokenNumber ? g_spokenNumbersQueued : g_everySoundQueued;
    if (queued || g_everySoundQueued)
        return;
    queued = true;
    std::vector<const Sound *> sounds;
#define QG_COLLECT_SOUND(name)            \
    if (const Sound *sound = name())     \
        sounds.push_back(sound);
    if (spokenNumber) {
        QG_SPOKEN_NUMBER_SOUNDS(QG_COLLECT_SOUND)
    } else {
        QG_SOUNDS(QG_COLLECT_SOUND)
    }
#undef QG_COLLECT_SOUND
    if (sounds.empty())
        return;
    // Not read on at the end of the run: the game no longer plays.
    static QPointer<QCoreApplication> stopsAtQuit;
    QCoreApplication *app = QCoreApplication::instance();
    if (app && stopsAtQuit != app) {
        stopsAtQuit = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { g_soundReader.stop(); });
    }
    g_soundReader.read(sounds);
}

LazyPicture::LazyPicture(const QImage &image)
{
    if (image.isNull())
        return;
    d = std::make_shared<Data>();
    d->image = image;
    d->decoded = true;
}

LazyPicture::Data::~Data()
{
    if (mapped)
        ::munmap(const_cast<uchar *>(mapped), size_t(mappedSize));
}

LazyPicture LazyPicture::read(QImage (*accessor)())
{
    const char *fileName = nullptr;
#define QG_FIND_PICTURE_FILE(name, file) \
    if (accessor == &name)               \
        fileName = file;
    QG_PICTURES(QG_FIND_PICTURE_FILE)
#undef QG_FIND_PICTURE_FILE
    LazyPicture lazy;
    const QString path = fileName ? picturePath(fileName) : QString();
    if (path.isEmpty())
        return lazy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return lazy;
    auto data = std::make_shared<Data>();
    // The mapping outlives the open file; the Resources folder is the game's own.
    struct stat info {};
    void *mapped = ::fstat(file.handle(), &info) == 0
                       ? ::mmap(nullptr, size_t(file.size()), PROT_READ, MAP_PRIVATE, file.handle(), 0)
                       : MAP_FAILED;
    if (mapped != MAP_FAILED) {
        data->mapped = static_cast<const uchar *>(mapped);
        data->mappedSize = file.size();
        data->path = path;
        data->device = quint64(info.st_dev);
        data->inode = quint64(info.st_ino);
    } else {
        data->bytes = file.readAll();
        if (data->bytes.isEmpty())
            return lazy;
    }
    lazy.d = std::move(data);
    return lazy;
}

bool LazyPicture::isNull() const { return !d || (d->decoded && d->image.isNull()); }

QImage LazyPicture::image() const
{
    if (!d)
        return {};
    if (!d->decoded) {
        if (d->mapped) {
            // A mapped file cut shorter since would end the program at its first missing page.
            // The game's own files do not change, and one removed or replaced keeps its mapped
            // bytes; only the same file grown shorter is read again, as it is now.
            struct stat info {};
            const bool cutShorter = ::stat(QFile::encodeName(d->path).constData(), &info) == 0 &&
                                    quint64(info.st_dev) == d->device && quint64(info.st_ino) == d->inode &&
                                    qint64(info.st_size) < d->mappedSize;
            if (cutShorter) {
                ::munmap(const_cast<uchar *>(d->mapped), size_t(d->mappedSize));
                d->mapped = nullptr;
                QFile file(d->path);
                if (QFileInfo(d->path).isFile() && file.open(QIODevice::ReadOnly))
                    d->bytes = file.readAll();
            }
        }
        QByteArray bytes = d->mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(d->mapped),
                                                               qsizetype(d->mappedSize))
                                     : d->bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            d->image = decodePicture(buffer);
        }
        d->decoded = true;
        // The decoded picture is kept instead.
        bytes = QByteArray();
        d->bytes = QByteArray();
        if (d->mapped) {
            ::munmap(const_cast<uchar *>(d->mapped), size_t(d->mappedSize));
            d->mapped = nullptr;
        }
    }
    return d->image;
}

} // namespace assets

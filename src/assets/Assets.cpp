#include "assets/Assets.h"

#include "platform/Ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <memory>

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

QImage picture(PictureSlot &slot, const char *fileName)
{
    if (!slot.pic.isNull())
        return slot.pic;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return {};
    // Opened here by its exact name: handed a path, the image reader would also try the name
    // with extensions added ("Cactus.png" for "Cactus"). It recognises the picture by its
    // content, so the pictures named without an extension (PNG bytes) load like the others.
    const QString path = QDir(folder).filePath(QString::fromLatin1(fileName));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Kept in the form the painters draw fastest.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    slot.pic = image;
    return slot.pic;
}

// A file the sound output can play: a RIFF WAVE file with a PCM or floating-point format
// chunk followed by a data chunk. Only the chunk headers are read. Answers how long the sound
// plays, in milliseconds (rounded up), or -1 when the file is not such a sound.
qint64 playableWaveMilliseconds(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return -1;
    qint64 bytesPerSecond = 0;
    qint64 frameBytes = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return -1;
        const QByteArray id = header.left(4);
        const qint64 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = file.pos();
        if (id == "fmt ") {
            const QByteArray fmt = file.read(qMin<qint64>(size, 40));
            if (fmt.size() < 16)
                return -1;
            const quint16 tag = qFromLittleEndian<quint16>(fmt.constData());
            const quint16 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            const bool pcm = tag == 1 || tag == 0xFFFE;
            const bool floating = tag == 3 && bits == 32;
            if ((!pcm && !floating) || channels == 0 || channels > 8 || rate == 0 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return -1;
            frameBytes = qint64(channels) * (bits / 8);
            bytesPerSecond = frameBytes * rate;
        } else if (id == "data") {
            if (bytesPerSecond == 0 || size <= 0)
                return -1;
            // A data chunk cut short by the end of the file plays what is there.
            const qint64 bytes = qMin(size, file.size() - body);
            const qint64 frames = bytes / frameBytes;
            const qint64 rate = bytesPerSecond / frameBytes;
            return (frames * 1000 + rate - 1) / rate;
        }
        // Chunks are padded to an even length.
        if (!file.seek(body + size + (size & 1)))
            return -1;
    }
    return -1;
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
    const qint64 milliseconds = playableWaveMilliseconds(path);
    if (milliseconds >= 0)
        slot.permaSound = std::make_unique<Sound>(QString::fromLatin1(name), path, milliseconds);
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

} // namespace

void setFolders(FoldersPort *folders)
{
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

} // namespace assets

#include "assets/Assets.h"

#include "platform/Ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Pictures named without extension are found by their content (PNG).
    QImage image;
    if (image.load(QDir(folder).filePath(QString::fromLatin1(fileName))))
        slot.pic = image;
    return slot.pic;
}

// A WAV file: a RIFF container of the WAVE form.
bool looksLikeWave(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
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
    if (looksLikeWave(path))
        slot.permaSound = std::make_unique<Sound>(QString::fromLatin1(name), path);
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
    QFile file(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return slot.permaText;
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

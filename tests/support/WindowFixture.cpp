#include "support/WindowFixture.h"

#include "app/StartUp.h"
#include "assets/Assets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// A WAV file of a few silent samples.
QByteArray silentWave()
{
    const quint32 samples = 8;
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    wav.append("RIFF");
    u32(36 + samples * 2);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(22050);  // sample rate
    u32(44100);  // byte rate
    u16(2);      // block align
    u16(16);     // bits per sample
    wav.append("data");
    u32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

// One Resources folder for the whole test run.
const QString &testResources()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QDir resources(dir.path());
#define QG_WRITE_PICTURE(name, file)                                                       \
    {                                                                                      \
        QImage image(4, 4, QImage::Format_RGB32);                                          \
        image.fill(WindowFixture::pictureColour(QStringLiteral(file)));                    \
        image.save(resources.filePath(QStringLiteral(file)),                               \
                   QByteArray(file).endsWith(".jpg") ? "JPG" : "PNG");                     \
    }
        QG_PICTURES(QG_WRITE_PICTURE)
#undef QG_WRITE_PICTURE
        const QByteArray wav = silentWave();
#define QG_WRITE_SOUND(name)                                                               \
    {                                                                                      \
        QFile file(resources.filePath(QStringLiteral(#name ".wav")));                      \
        if (file.open(QIODevice::WriteOnly))                                               \
            file.write(wav);                                                               \
    }
        QG_SOUNDS(QG_WRITE_SOUND)
#undef QG_WRITE_SOUND
        return dir.path();
    }();
    return path;
}

} // namespace

FoldersPort *WindowFixture::s_folders = nullptr;

QColor WindowFixture::pictureColour(const QString &fileName)
{
    const QByteArray hash = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Md5);
    // Steps of 16 survive JPEG compression of a flat square.
    return QColor(quint8(hash[0]) & 0xF0, quint8(hash[1]) & 0xF0, quint8(hash[2]) & 0xF0);
}

WindowFixture::WindowFixture()
{
    platform.preferences = QDir(home.path()).filePath(QStringLiteral("config"));
    platform.documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    platform.resources = testResources();
    m_outerFolders = s_folders;
    s_folders = &platform;
    assets::setFolders(&platform);
    window = std::make_unique<Window1>(platform.ports());
}

WindowFixture::~WindowFixture()
{
    window.reset();
    s_folders = m_outerFolders;
    assets::setFolders(s_folders);
}

QString WindowFixture::prefsPath() const { return QDir(platform.preferences).filePath(QStringLiteral("Quillgrove3Prefs")); }

QString WindowFixture::rejectedPath() const
{
    return QDir(platform.preferences).filePath(QStringLiteral("Quillgrove3Prefs.rejected"));
}

void WindowFixture::open() { window->Event_Open(); }

void WindowFixture::start()
{
    open();
    applicationOpen(*window, platform.ports());
}

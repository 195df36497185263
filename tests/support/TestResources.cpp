/*
 * Builds the test Resources material: a 60-byte silent mono WAVE image, a colour for each file
 * name taken from an MD5 of that name, and one shared folder that is filled once per run.
 * catalogueFolder makes a temporary folder on its first call. It writes every catalogue picture
 * there as a flat 4 × 4 square of pictureColour, and every catalogue sound as writeSilentSound's
 * file. Every later call returns the same path.
 */
#include "support/TestResources.h"

#include "assets/Assets.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace testresources {

QByteArray silentWave()
{
    const quint32 samples = 8;
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto u16 = [&wav](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&le), 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after itself: "WAVE" (4), the fmt chunk header and body (8 +
    // 16) and the data header (8), 36 in all, plus the samples; 8 samples give 36 + 16 = 52.
    u32(36 + samples * 2);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(22050);  // sample rate
    // 22050 frames a second times 2 bytes a frame (one 16-bit channel).
    u32(44100);  // byte rate
    u16(2);      // block align
    u16(16);     // bits per sample
    wav.append("data");
    u32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

void writeSilentSound(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name + QStringLiteral(".wav")));
    if (file.open(QIODevice::WriteOnly))
        file.write(silentWave());
}

QColor pictureColour(const QString &fileName)
{
    const QByteArray hash = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Md5);
    // Keeping only the top four bits of each channel leaves multiples of 16 (0 to 240), so a
    // square saved as JPEG still reads back close to its exact colour.
    return QColor(quint8(hash[0]) & 0xF0, quint8(hash[1]) & 0xF0, quint8(hash[2]) & 0xF0);
}

const QString &catalogueFolder()
{
    // Static, so the folder and its files last until the program ends; the lambda runs only on the
    // first call.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QDir resources(dir.path());
#define QG_WRITE_PICTURE(name, file)                                                       \
    {                                                                                      \
        QImage image(4, 4, QImage::Format_RGB32);                                          \
        image.fill(pictureColour(QStringLiteral(file)));                                   \
        image.save(resources.filePath(QStringLiteral(file)),                               \
                   QByteArray(file).endsWith(".jpg") ? "JPG" : "PNG");                     \
    }
        QG_PICTURES(QG_WRITE_PICTURE)
#undef QG_WRITE_PICTURE
#define QG_WRITE_SOUND(name) writeSilentSound(resources, QStringLiteral(#name));
        QG_SOUNDS(QG_WRITE_SOUND)
#undef QG_WRITE_SOUND
        return dir.path();
    }();
    return path;
}

} // namespace testresources

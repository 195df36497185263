// Pictures opened from the player's files: the entered word's picture, the photos and the
// pictures of the custom word folder. They are untrusted: only regular files are opened, a
// picture is decoded only when its declared size is within bounds, very large pictures are kept
// reduced, and names from custom word files never leave the custom folder.

#include "board/AreaContents.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <deque>

namespace board {

namespace {

constexpr int kMaxSide = 32767;            // the largest side a picture may declare
constexpr qint64 kMaxPixels = 64'000'000;  // and the most pixels
constexpr int kKeptSide = 2048;            // larger pictures are decoded reduced to this side
constexpr std::size_t kKeptPictures = 4;   // the entered picture, a photo, two custom pictures

struct KeptPicture {
    QString path;
    qint64 fileSize = -1;
    QDateTime modified;
    UserPicture picture;  // null when the file did not decode: it is not tried again unchanged
};

std::deque<KeptPicture> g_kept;  // most recently used first

UserPicture decode(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);  // photos stand the way they were taken
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return {};
    if (declared.width() > kMaxSide || declared.height() > kMaxSide ||
        qint64(declared.width()) * qint64(declared.height()) > kMaxPixels)
        return {};
    QSize natural = declared;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        natural.transpose();
    if (std::max(declared.width(), declared.height()) > kKeptSide)
        reader.setScaledSize(declared.scaled(kKeptSide, kKeptSide, Qt::KeepAspectRatio));
    UserPicture picture;
    picture.image = reader.read();
    if (picture.image.isNull())
        return {};
    picture.naturalSize = natural;
    return picture;
}

} // namespace

UserPicture openUserPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);  // follows links
    if (!info.isFile())
        return {};
    const qint64 fileSize = info.size();
    const QDateTime modified = info.lastModified();
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        if (it->path != path)
            continue;
        if (it->fileSize == fileSize && it->modified == modified) {
            KeptPicture kept = *it;
            g_kept.erase(it);
            g_kept.push_front(kept);
            return kept.picture;
        }
        g_kept.erase(it);  // the file changed: decode it again
        break;
    }
    KeptPicture kept{path, fileSize, modified, decode(path)};
    g_kept.push_front(kept);
    if (g_kept.size() > kKeptPictures)
        g_kept.pop_back();
    return kept.picture;
}

void forgetUserPictures() { g_kept.clear(); }

QString customFolderFile(const QString &documentsFolder, const QString &fileName)
{
    if (documentsFolder.isEmpty() || fileName.isEmpty())
        return {};
    if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(QChar(u'\0')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String("..") || QDir::isAbsolutePath(fileName))
        return {};
    const QDir folder(QDir(documentsFolder).filePath(QStringLiteral("QuillgroveCustomFolder")));
    return folder.filePath(fileName);
}

} // namespace board

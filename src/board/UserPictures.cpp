// Pictures opened from the player's files: the entered word's picture, the photos and the
// pictures of the custom word folder. They are untrusted: only regular files are opened, a
// picture is decoded only when its declared size is within bounds, very large pictures are kept
// reduced, and names from custom word files never leave the custom folder.

#include "board/AreaContents.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <vector>

namespace board {

namespace {

constexpr int kMaxSide = 32767;            // the largest side a picture may declare
constexpr qint64 kMaxPixels = 64'000'000;  // and the most pixels
constexpr int kKeptSide = 1024;            // larger pictures are decoded reduced to at most this side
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
    if (std::max(declared.width(), declared.height()) > kKeptSide) {
        // A JPEG decodes fastest at a half, a quarter or an eighth of its size, with no scaling
        // afterwards: take the largest of those that fits, or fit the side exactly.
        QSize reduced = declared.scaled(kKeptSide, kKeptSide, Qt::KeepAspectRatio);
        for (const int step : {2, 4, 8}) {
            const QSize part((declared.width() + step - 1) / step, (declared.height() + step - 1) / step);
            if (std::max(part.width(), part.height()) <= kKeptSide) {
                reduced = part;
                break;
            }
        }
        reader.setScaledSize(reduced);
    }
    UserPicture picture;
    picture.image = reader.read();
    if (picture.image.isNull())
        return {};
    picture.naturalSize = natural;
    return picture;
}

// The pictures being decoded away from the user-interface thread, by path, with what waits
// for them.
struct PendingPicture {
    qint64 fileSize = -1;
    QDateTime modified;
    std::vector<std::function<void()>> whenReady;
};
QHash<QString, PendingPicture> g_pending;
// Counts the forgetting of all pictures: a decode that started before it is not kept.
quint64 g_generation = 0;

// A file this large takes longer to decode than a player should wait for (a 48-megapixel photo
// takes a quarter of a second even reduced): it is decoded in the background.
constexpr qint64 kBackgroundBytes = 2 * 1024 * 1024;

void keep(const KeptPicture &kept)
{
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
        if (it->path == kept.path) {
            g_kept.erase(it);
            break;
        }
    g_kept.push_front(kept);
    if (g_kept.size() > kKeptPictures)
        g_kept.pop_back();
}

// The kept picture of the file when it is unchanged.
const KeptPicture *findKept(const QString &path, qint64 fileSize, const QDateTime &modified)
{
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        if (it->path != path)
            continue;
        if (it->fileSize != fileSize || it->modified != modified)
            return nullptr;
        if (it != g_kept.begin()) {
            KeptPicture recent = *it;
            g_kept.erase(it);
            g_kept.push_front(recent);
        }
        return &g_kept.front();
    }
    return nullptr;
}

// Starts decoding the file away from the user-interface thread, unless that is under way.
void decodeInBackground(const QString &path, qint64 fileSize, const QDateTime &modified,
                        std::function<void()> whenReady)
{
    auto pending = g_pending.find(path);
    if (pending != g_pending.end() && (pending->fileSize != fileSize || pending->modified != modified))
        pending = g_pending.end();  // an older version of the file: its result will not be kept
    if (pending == g_pending.end()) {
        g_pending.insert(path, PendingPicture{fileSize, modified, {}});
        const quint64 generation = g_generation;
        QThreadPool::globalInstance()->start([path, fileSize, modified, generation] {
            UserPicture picture = decode(path);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [path, fileSize, modified, generation, picture] {
                    const auto done = g_pending.find(path);
                    if (done == g_pending.end() || generation != g_generation ||
                        done->fileSize != fileSize || done->modified != modified)
                        return;
                    const std::vector<std::function<void()>> waiting = std::move(done->whenReady);
                    g_pending.erase(done);
                    keep({path, fileSize, modified, picture});
                    for (const auto &ready : waiting)
                        ready();
                },
                Qt::QueuedConnection);
        });
        pending = g_pending.find(path);
    }
    if (whenReady)
        pending->whenReady.push_back(std::move(whenReady));
}

} // namespace

namespace {

// Opens the picture: the kept one while its file is unchanged; otherwise decoded now, or, when
// inBackground allows it and the file is large, in the background (pending is then set and the
// answer is null until whenReady runs). prefetchOnly starts a background decode and nothing else.
UserPicture open(const QString &path, bool inBackground, bool prefetchOnly, std::function<void()> whenReady,
                 bool &pending)
{
    pending = false;
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);  // follows links
    if (!info.isFile())
        return {};
    const qint64 fileSize = info.size();
    const QDateTime modified = info.lastModified();
    if (const KeptPicture *kept = findKept(path, fileSize, modified))
        return kept->picture;
    if (inBackground && fileSize > kBackgroundBytes && QCoreApplication::instance()) {
        pending = true;
        decodeInBackground(path, fileSize, modified, std::move(whenReady));
        return {};
    }
    if (prefetchOnly)
        return {};  // a small picture decodes quickly when it is drawn
    KeptPicture kept{path, fileSize, modified, decode(path)};
    keep(kept);
    return kept.picture;
}

} // namespace

UserPicture openUserPicture(const QString &path)
{
    bool pending = false;
    return open(path, false, false, {}, pending);
}

UserPicture openUserPictureInBackground(const QString &path, std::function<void()> whenReady, bool &pending)
{
    return open(path, true, false, std::move(whenReady), pending);
}

void prefetchUserPicture(const QString &path)
{
    bool pending = false;
    open(path, true, true, {}, pending);
}

void forgetUserPictures()
{
    g_kept.clear();
    g_pending.clear();
    ++g_generation;
}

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

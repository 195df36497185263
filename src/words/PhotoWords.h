#pragma once
// The photo folder "QuillgrovePhotoFolder" of the Documents folder: each photo's name, up to
// its first dot, is a word to guess.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace words {

// A game draws its photo from the first 500 items of the folder.
constexpr int kMaxDrawnPhotos = 500;
// A folder of up to this many entries is read on the spot; a larger one is read on a thread of
// its own, so that the window goes on answering while it is read.
constexpr int kEntriesReadAtOnce = 4096;

// The folder's items that can be photos: regular files and folders (links followed); FIFOs,
// sockets and broken links are not counted.
struct PhotoListing {
    qint64 count = 0;   // how many there are
    QStringList first;  // the first of them by name, at most kMaxDrawnPhotos
};

// The listing when it can be had at once: an empty one for a folder that is missing, the one
// kept from an earlier game while the folder has not changed since, or the folder read on the
// spot when it is small. Nothing (std::nullopt) for a folder too large to read on the spot:
// photoListingLater reads it.
//
// A kept listing is made again when the folder has changed: another folder under the name,
// entries added, removed or renamed (its modification and change times, to the nanosecond), or a
// link whose target came or went. A folder changed in the last few seconds is listed afresh
// every time, as a change within the file system's time step would leave its times as they were.
std::optional<PhotoListing> photoListingNow(const QString &documentsFolder);

// Reads the folder on a thread of its own; `done` is then called with the listing on the
// user-interface thread, unless the game is leaving. The listing is kept as photoListingNow's.
void photoListingLater(const QString &documentsFolder, std::function<void(const PhotoListing &)> done);

// The listing, always read afresh from the folder on the calling thread.
PhotoListing readPhotoFolder(const QString &documentsFolder);

// The path of an item of the photo folder.
QString photoFolderPath(const QString &documentsFolder, const QString &item);

} // namespace words

#pragma once
// The photo folder "QuillgrovePhotoFolder" of the Documents folder: each photo's name, up to
// its first dot, is a word to guess.

#include <QString>
#include <QStringList>

namespace words {

// The folder's items that can be photos, by name, sorted: regular files and folders (links
// followed) only; FIFOs, sockets and broken links are not counted. Empty when the folder is
// missing.
//
// Every new photo game asks for it, so the listing is kept and made again only when the folder
// has changed since: another folder under the name, entries added, removed or renamed (its
// modification and change times, to the nanosecond), or a link whose target came or went. A
// folder changed in the last few seconds is listed afresh every time, as a change within the
// file system's time step would leave its times as they were.
QStringList listPhotoFolder(const QString &documentsFolder);

// The same listing, always read afresh from the folder.
QStringList readPhotoFolder(const QString &documentsFolder);

// The path of an item of the photo folder.
QString photoFolderPath(const QString &documentsFolder, const QString &item);

} // namespace words

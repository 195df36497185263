#pragma once
// The photo folder "QuillgrovePhotoFolder" of the Documents folder: each photo's name, up to
// its first dot, is a word to guess.

#include <QString>
#include <QStringList>

namespace words {

// The folder's items that can be photos, by name, sorted: regular files and folders (links
// followed) only; FIFOs, sockets and broken links are not counted. Empty when the folder is
// missing.
QStringList listPhotoFolder(const QString &documentsFolder);

// The path of an item of the photo folder.
QString photoFolderPath(const QString &documentsFolder, const QString &item);

} // namespace words

#pragma once
// Whether a file lives on an ordinary file system, one that holds files people make. The
// kernel's own file systems (/proc, /sys, debugfs and the like) show their interfaces as regular
// files too, but reading one can wait for ever or take something away (/proc/kmsg hands each
// kernel message to one reader only), so a file the player points at is read only when it lives
// on an ordinary one.

#include <QString>

// The file system of a file opened as fd.
bool isOnOrdinaryFileSystem(int fd);
// The file system of the file at path, links followed; false when it cannot be told.
bool isOnOrdinaryFileSystem(const QString &path);

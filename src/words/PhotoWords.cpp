#include "words/PhotoWords.h"

#include "game/Game.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace words {

namespace {
const QString kPhotoFolder = QStringLiteral("QuillgrovePhotoFolder");
}

QStringList listPhotoFolder(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return {};
    const QByteArray folder = QFile::encodeName(QDir(documentsFolder).filePath(kPhotoFolder));
    // The directory's own entry types tell files and folders apart; only a link, or an entry
    // whose type the file system does not give, costs a look at the file itself.
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return {};
    const int dirFd = ::dirfd(dir);
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool counts = entry->d_type == DT_REG || entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            counts = ::fstatat(dirFd, name, &info, 0) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
        }
        if (counts)
            names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

QString photoFolderPath(const QString &documentsFolder, const QString &item)
{
    return QDir(QDir(documentsFolder).filePath(kPhotoFolder)).filePath(item);
}

} // namespace words

QString Game::removeextension(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

qint64 Game::getrandomphotonumber(qint64 count)
{
    auto &m = m_photoPick;
    // Only the first 500 items can be drawn; the marks are kept while the count stays the same.
    if (count != m.lastCount) {
        m.lastCount = count;
        m.used.fill(0);
    }
    const qint64 n = qMin(count, qint64(m.used.size()));
    const auto isFree = [&m](qint64 i) { return m.used[std::size_t(i)] == 0; };
    bool anyFree = false;
    for (qint64 i = 0; i < n && !anyFree; ++i)
        anyFree = isFree(i);
    if (!anyFree)
        m.used.fill(0);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const qint64 a = getrandomnumber(0, n - 1);
        if (isFree(a)) {
            m.used[std::size_t(a)] = 1;
            return a + 1;
        }
    }
    for (qint64 j = 0; j < n; ++j) {
        if (isFree(j)) {
            m.used[std::size_t(j)] = 1;
            return j + 1;
        }
    }
    return 1;
}

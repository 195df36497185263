#include "words/CustomWords.h"

#include "board/AreaContents.h"
#include "game/Game.h"
#include "platform/OrdinaryFiles.h"
#include "words/BuiltinCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace words {

// The one file type of custom word files, declared before anything else of the program runs.
const FileTypeSet FileTypes1 = {
    {
        "text/plain",
        ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
        "TEXT",
        "????",
        "",
        "",
        true,
    },
};

QString FileTypeSet::typeOf(const QString &fileName) const
{
    static const QStringList extensions =
        QString::fromLatin1(Text.extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QStringView suffix = QStringView(fileName).mid(dot);
    for (const QString &extension : extensions)
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(Text.name);
    return {};
}

namespace {

bool isTextFile(const QString &fileName)
{
    return FileTypes1.typeOf(fileName) == QLatin1String(FileTypes1.Text.name);
}

int characterCount(const QString &text) { return int(text.toUcs4().size()); }

bool isMenuNameCharacter(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Splits text into its non-empty lines (LF, CRLF or CR end a line), at most maxLines of them.
// Works on bytes and on UTF-16 code units alike; each line is handed to `take` undecoded, which
// answers whether it kept it as a line.
template <typename Unit, typename Take>
void forEachLine(const Unit *data, qsizetype size, int maxLines, Take take)
{
    int taken = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size && taken < maxLines; ++i) {
        const bool end = i == size;
        if (!end && data[i] != Unit('\n') && data[i] != Unit('\r'))
            continue;
        if (i > start && take(start, i - start))
            ++taken;
        if (!end && data[i] == Unit('\r') && i + 1 < size && data[i + 1] == Unit('\n'))
            ++i;  // CRLF is one line end
        start = i + 1;
    }
}

// Adds a decoded line, without a byte-order mark at its start; one that held nothing else is
// empty and skipped.
bool keepLine(QString line, QStringList &lines)
{
    if (line.startsWith(QChar(QChar::ByteOrderMark)))
        line.remove(0, 1);
    if (line.isEmpty())
        return false;
    lines.append(line);
    return true;
}

struct ByteOrderMark {
    QByteArray mark;
    QStringConverter::Encoding encoding;
};

// UTF-32 first: its little-endian mark begins like UTF-16's.
const ByteOrderMark kMarks[] = {
    {QByteArray("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
    {QByteArray("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
    {QByteArray("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
    {QByteArray("\xFF\xFE", 2), QStringConverter::Utf16LE},
    {QByteArray("\xFE\xFF", 2), QStringConverter::Utf16BE},
};

} // namespace

QString CustomWords::folderPath(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return {};
    return QDir(documentsFolder).filePath(folderName());
}

bool CustomWords::IsGoodMenuName(const QString &fileName, QString &menuName)
{
    const QString candidate = Game::removeextension(fileName);
    if (candidate.size() > kMaxMenuNameLength)
        return false;
    bool hasLetterOrDigit = false;
    for (const QChar c : candidate) {
        if (!isMenuNameCharacter(c))
            return false;
        hasLetterOrDigit = hasLetterOrDigit || c != QLatin1Char(' ');
    }
    // A name of blanks only (or none) would give an empty menu caption.
    if (!hasLetterOrDigit)
        return false;
    menuName = candidate;
    return true;
}

QList<CustomWords::Category> CustomWords::scan(const QString &documentsFolder)
{
    const QString path = folderPath(documentsFolder);
    if (path.isEmpty())
        return {};
    const QByteArray encodedPath = QFile::encodeName(path);
    DIR *dir = ::opendir(encodedPath.constData());
    if (!dir)
        return {};  // missing, or not a folder
    // The first kMaxScannedEntries entries of the folder, in the order the file system lists
    // them; of those, the names that could be categories (not hidden, of the Text type, a good
    // menu name) are looked at further. Only the names are read here: a file itself is looked
    // at only when its turn comes below.
    QList<Category> candidates;
    int entries = 0;
    while (entries < kMaxScannedEntries) {
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++entries;
        const QString name = QFile::decodeName(entry->d_name);
        QString menuName;
        if (name.startsWith(QLatin1Char('.')) || !isTextFile(name) || !IsGoodMenuName(name, menuName))
            continue;
        candidates.append({name, menuName});
    }
    // Sorted by name ignoring case; the first 100 that the game can open inside the folder and
    // that are regular files (links followed) on an ordinary file system become the categories.
    // Folders, FIFOs, sockets, devices, broken links and the kernel's pseudo-files are passed
    // over without being opened.
    // Only as many names are put in order as are looked at: most folders need the first 100.
    const auto byName = [](const Category &a, const Category &b) {
        const int c = a.fileName.compare(b.fileName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName < b.fileName;
    };
    const int dirFd = ::dirfd(dir);
    QList<Category> found;
    qsizetype ordered = 0;
    for (qsizetype i = 0; i < candidates.size() && found.size() < kMaxCategories; ++i) {
        if (i == ordered) {
            ordered = std::min(candidates.size(), ordered + kMaxCategories);
            std::partial_sort(candidates.begin() + i, candidates.begin() + ordered, candidates.end(), byName);
        }
        const Category &candidate = candidates[i];
        const QByteArray encodedName = QFile::encodeName(candidate.fileName);
        struct stat status {};
        if (board::customFolderFile(documentsFolder, candidate.fileName).isEmpty() ||
            ::fstatat(dirFd, encodedName.constData(), &status, 0) != 0 || !S_ISREG(status.st_mode) ||
            !isOnOrdinaryFileSystem(QFile::decodeName(encodedPath + '/' + encodedName)))
            continue;
        found.append(candidate);
    }
    ::closedir(dir);
    return found;
}

void CustomWords::fillCategories(GameState &state, const QString &documentsFolder)
{
    state.NumCustomCategories = 0;
    const QList<Category> found = scan(documentsFolder);
    for (const Category &category : found) {
        const std::size_t k = std::size_t(state.NumCustomCategories);
        state.CustomWordFileNames[k] = category.fileName;
        state.CustomCategories[k] = category.menuName;
        state.NumCustomCategories = qint64(k) + 1;
    }
}

bool CustomWords::readWordFile(const QString &path, QStringList &lines, int maxLines)
{
    lines.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // A pseudo-file of the kernel's is never opened; it is looked for again on the open file,
    // which may have been swapped in since.
    if (!isOnOrdinaryFileSystem(path))
        return false;
    // Opened without waiting (a FIFO put in the file's place would otherwise block the game),
    // then checked again on the open file: only a regular file of an ordinary file system is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    QFile file;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !isOnOrdinaryFileSystem(fd) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QByteArray bytes = file.read(kMaxReadBytes);
    if (file.error() != QFileDevice::NoError)
        return false;
    lines = decodeLines(bytes, maxLines);
    return true;
}

QStringList CustomWords::decodeLines(const QByteArray &bytes, int maxLines)
{
    QStringList lines;
    for (const ByteOrderMark &bom : kMarks) {
        if (!bytes.startsWith(bom.mark))
            continue;
        QStringDecoder decoder(bom.encoding, QStringConverter::Flag::Stateless);
        const QString text = decoder(QByteArrayView(bytes).sliced(bom.mark.size()));
        forEachLine(text.constData(), text.size(), maxLines,
                    [&](qsizetype start, qsizetype length) { return keepLine(text.mid(start, length), lines); });
        return lines;
    }
    forEachLine(bytes.constData(), bytes.size(), maxLines, [&](qsizetype start, qsizetype length) {
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, length);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString decoded = utf8(line);
        if (utf8.hasError())
            decoded = QString::fromLatin1(line.data(), line.size());
        return keepLine(decoded, lines);
    });
    return lines;
}

QString CustomWords::pictureName(const QString &field)
{
    const QString name = Game::removeextension(field);
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return {};
    }
    return name;
}

bool CustomWords::getcustomcategoryword(Game &game, QString &word, QString &information, QString &hint,
                                        QString &picture)
{
    // Another category: its lines start unmarked.
    const qint64 category = game.ps.customcatindex;
    if (category != thelastcustomcat) {
        thelastcustomcat = category;
        usedwords.fill(0);
    }
    if (category < 0 || category >= game.NumCustomCategories)
        return false;

    QStringList lines;
    const QString path = board::customFolderFile(game.platform().folders.documentsFolder(),
                                                 game.CustomWordFileNames[std::size_t(category)]);
    if (!readWordFile(path, lines, kMaxLines))
        return false;
    const qint64 n = lines.size();
    for (qint64 j = 0; j < n; ++j)
        game.CustomLines[std::size_t(j)] = lines[j];
    if (n == 0)
        return false;

    const auto isFree = [this](qint64 j) { return usedwords[std::size_t(j)] == 0; };
    if (std::none_of(usedwords.begin(), usedwords.begin() + n, [](quint8 used) { return used == 0; }))
        std::fill(usedwords.begin(), usedwords.begin() + kMaxLines, quint8(0));
    qint64 c = -1;
    for (int draw = 0; draw < 100 && c < 0; ++draw) {
        const qint64 r = game.getrandomnumber(0, n - 1);
        if (isFree(r))
            c = r;
    }
    for (qint64 j = 0; j < n && c < 0; ++j)
        if (isFree(j))
            c = j;
    usedwords[std::size_t(c)] = 1;

    const WordEntry entry = splitWordEntry(game.CustomLines[std::size_t(c)]);
    word = entry.word;
    information = entry.information;
    hint = entry.hint;
    picture = pictureName(entry.picture);
    return game.iswordok(word, false) && characterCount(information) <= kMaxInformationLength &&
           characterCount(hint) <= kMaxHintLength;
}

} // namespace words

bool Game::getcustomcategoryword(QString &word, QString &information, QString &hint, QString &picture)
{
    return m_customWords.getcustomcategoryword(*this, word, information, hint, picture);
}

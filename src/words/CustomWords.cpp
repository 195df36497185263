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
#include <vector>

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

// A quick look at a name's bytes, before it is decoded: false when its last suffix is plain
// ASCII and none of the Text type's extensions, capital or small letters alike. Any other name
// is left to isTextFile.
bool mayBeTextFile(const char *name)
{
    static const std::vector<QByteArray> extensions = [] {
        std::vector<QByteArray> list;
        for (const QByteArray &extension : QByteArray(FileTypes1.Text.extensions).split(';'))
            if (!extension.isEmpty())
                list.push_back(extension.toLower());
        return list;
    }();
    const char *dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    char suffix[8];
    std::size_t length = 0;
    for (const char *c = dot; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return true;
        if (length == sizeof suffix)
            return false;  // longer than any extension
        suffix[length++] = (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
    }
    const QByteArrayView view(suffix, qsizetype(length));
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const QByteArray &extension) { return view == extension; });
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
    const int dirFd = ::dirfd(dir);

    // The categories are the first 100 usable word files by name, ignoring case.
    const auto byName = [](const Category &a, const Category &b) {
        const int c = a.fileName.compare(b.fileName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName < b.fileName;
    };
    // A regular file (links followed) on an ordinary file system: folders, FIFOs, sockets,
    // devices, broken links and the kernel's pseudo-files are passed over without being opened.
    const auto usable = [&](const QByteArray &encodedName) {
        struct stat status {};
        return ::fstatat(dirFd, encodedName.constData(), &status, 0) == 0 && S_ISREG(status.st_mode) &&
               isOnOrdinaryFileSystem(QFile::decodeName(encodedPath + '/' + encodedName));
    };
    // An entry the folder lists as a regular file lives on the folder's own file system.
    const bool ordinaryFolder = isOnOrdinaryFileSystem(dirFd);

    // Every entry of the folder is looked at, however many there are, but only by its name and
    // the type the folder lists it with; a file itself is looked at only when its name would
    // place it among the first 100 found so far. Those are kept in a heap whose top is the last
    // of them by name.
    std::vector<Category> best;
    while (const dirent *entry = ::readdir(dir)) {
        const char *rawName = entry->d_name;
        if (rawName[0] == '.' || !mayBeTextFile(rawName))
            continue;  // hidden (and "." and ".."), or not of the Text type
        const unsigned char type = entry->d_type;
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
            continue;  // a folder, FIFO, socket or device
        const QByteArray encodedName(rawName);
        Category candidate{QFile::decodeName(encodedName), {}};
        if (best.size() == std::size_t(kMaxCategories) && !byName(candidate, best.front()))
            continue;
        const QString &name = candidate.fileName;
        // A name that does not come back to the same bytes could not be opened again.
        if (QFile::encodeName(name) != encodedName || !isTextFile(name) ||
            !IsGoodMenuName(name, candidate.menuName) || board::customFolderFile(documentsFolder, name).isEmpty())
            continue;
        if (type == DT_REG ? !ordinaryFolder : !usable(encodedName))
            continue;
        best.push_back(std::move(candidate));
        std::push_heap(best.begin(), best.end(), byName);
        if (best.size() > std::size_t(kMaxCategories)) {
            std::pop_heap(best.begin(), best.end(), byName);
            best.pop_back();
        }
    }
    std::sort_heap(best.begin(), best.end(), byName);
    // Looked at once more, in order: the names' types came from the listing.
    QList<Category> found;
    for (Category &candidate : best)
        if (usable(QFile::encodeName(candidate.fileName)))
            found.append(std::move(candidate));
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

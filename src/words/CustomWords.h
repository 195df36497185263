#pragma once
// The player's own word categories: plain-text files in the folder "QuillgroveCustomFolder" of
// the Documents folder, one category per file, one word entry per line
// ("word|information|hint|picture").
//
// Everything here works on files and the game state only (no widgets): the folder is scanned
// once at start-up, and a word file is read afresh at every game of its category. Files of the
// player's folder are untrusted: only regular files (or links to one) on an ordinary file system
// are read, never more than kMaxReadBytes of them, and a picture named by a word line never
// leads out of the folder.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class Game;
struct GameState;

namespace words {

// One declared file type.
struct FileType {
    const char *name;
    const char *extensions;  // each with its dot, separated by ";"
    const char *macType;
    const char *macCreator;
    const char *mimeType;
    const char *conformsTo;
    bool imported;
};

// The set of file types the game declares: one, Text, the type of custom word files.
struct FileTypeSet {
    FileType Text;

    // The name of the type a file of this name has ("text/plain"), or "" for none. The type is
    // told by the name's last suffix, capital or small letters alike.
    QString typeOf(const QString &fileName) const;
};

extern const FileTypeSet FileTypes1;

class CustomWords {
public:
    static constexpr int kMaxCategories = 100;
    static constexpr int kMaxMenuNameLength = 50;
    static constexpr int kMaxLines = 100;
    static constexpr qint64 kMaxReadBytes = 1024 * 1024;  // a word file is read up to here
    static constexpr int kMaxInformationLength = 255;
    static constexpr int kMaxHintLength = 100;

    static QString folderName() { return QStringLiteral("QuillgroveCustomFolder"); }
    // The custom folder's path ("" when the Documents folder is unknown).
    static QString folderPath(const QString &documentsFolder);

    // The menu-name rule: the name up to its first dot, at most 50 characters of A to Z, a to z,
    // 0 to 9 and blanks, with at least one letter or digit. On success the menu name receives it;
    // otherwise it is left as it was.
    static bool IsGoodMenuName(const QString &fileName, QString &menuName);

    // A category found by the scan: its file's full name and its menu name.
    struct Category {
        QString fileName;
        QString menuName;
    };
    // The folder's usable word files, at most 100, in the order of the listing: names sorted
    // ignoring case, hidden files left out, only regular files (or links to one) on an ordinary
    // file system, of the Text type, whose names pass the menu-name rule and can be opened inside
    // the folder (no "\", which the game takes as a folder separator wherever a name comes from
    // the player). Every entry of the folder counts, however many there are; a file is looked
    // at only when its name would place it among the first 100. A missing folder gives none.
    static QList<Category> scan(const QString &documentsFolder);
    // The scan into NumCustomCategories, CustomWordFileNames and CustomCategories.
    static void fillCategories(GameState &state, const QString &documentsFolder);

    // Reads the first non-empty lines (at most maxLines) of a word file. False when the file
    // cannot be opened for reading or is not a regular file of an ordinary file system (a folder,
    // a FIFO, a device, a pseudo-file of /proc or /sys): such a file is never waited for, nor read.
    // Only the first kMaxReadBytes count.
    static bool readWordFile(const QString &path, QStringList &lines, int maxLines = kMaxLines);
    // The lines of a file's bytes: LF, CRLF and CR each end a line; a byte-order mark (UTF-8,
    // UTF-16 or UTF-32, either byte order) chooses the encoding and is dropped; without one
    // each line is UTF-8 when it is valid UTF-8 and Latin-1 otherwise. A byte-order mark at the
    // start of a line (files joined together each bring their own) is dropped too. Empty lines are
    // skipped; reading stops after maxLines lines.
    static QStringList decodeLines(const QByteArray &bytes, int maxLines = kMaxLines);

    // The picture name of a word line's fourth field: the name up to its first dot, or "" when
    // that is no plain name inside the folder (it holds "/", "\", ":" or a control character).
    static QString pictureName(const QString &field);

    // The next word of the current custom category (customcatindex): a line of its file, no line
    // drawn twice before every line has had its turn. True when the line's word passes the word
    // rules, its information text has at most 255 characters and its hint at most 100; the four
    // fields are written in every case where a line was drawn.
    bool getcustomcategoryword(Game &game, QString &word, QString &information, QString &hint,
                               QString &picture);

private:
    // The memory of the drawn lines, for the whole run; one table serves every category.
    qint64 thelastcustomcat = -1;
    std::array<quint8, 101> usedwords{};
};

} // namespace words

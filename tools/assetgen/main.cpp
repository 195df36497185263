// assetgen OUTPUT_DIR HELP_DIR ESPEAK CONTACT_SHEET
// Writes every picture and sound of the Resources folder into OUTPUT_DIR, copies the help
// texts from HELP_DIR, and writes a contact sheet of all pictures for review.

#include "AssetSink.h"
#include "assets/AssetNames.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <cstdio>
#include <cstdlib>

namespace {

// Writes each picture and sound into the output folder and keeps two records for main: every
// picture with its name, for the contact sheet, and the set of names written, for the final check.
class FolderSink : public AssetSink {
public:
    explicit FolderSink(QDir dir) : m_dir(std::move(dir)) {}

    void picture(const QString &fileName, const QImage &image) override
    {
        // The extension alone picks the format: a name ending in ".jpg" is saved as JPEG at
        // quality 92, and any other name, one without an extension included, is saved as PNG data.
        const bool jpeg = fileName.endsWith(QLatin1String(".jpg"));
        if (!image.save(m_dir.filePath(fileName), jpeg ? "JPG" : "PNG", jpeg ? 92 : -1))
            assetFailure(QStringLiteral("cannot write picture ") + fileName);
        // Reached only after a successful save, since assetFailure exits the process.
        m_pictures.append({fileName, image});
        m_written.insert(fileName);
    }

    void sound(const QString &fileName, const QByteArray &wav) override
    {
        QFile file(m_dir.filePath(fileName));
        // A short write fails just as a failed open does.
        if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
            assetFailure(QStringLiteral("cannot write sound ") + fileName);
        m_written.insert(fileName);
    }

    QList<QPair<QString, QImage>> m_pictures;
    QSet<QString> m_written;

private:
    QDir m_dir;
};

// The old copy is removed first because QFile::copy does not overwrite an existing file. A text
// that fails to copy is only left out of written, so main's final check reports it as missing.
void copyHelpTexts(const QDir &from, const QDir &to, QSet<QString> &written)
{
#define QG_COPY_HELP(name)                                                                   \
    {                                                                                        \
        const QString file = QStringLiteral(#name ".txt");                                   \
        QFile::remove(to.filePath(file));                                                    \
        if (QFile::copy(from.filePath(file), to.filePath(file)))                             \
            written.insert(file);                                                            \
    }
    QG_HELP_TEXTS(QG_COPY_HELP)
#undef QG_COPY_HELP
}

// Every picture at its natural size with its name under it, on one sheet.
void writeContactSheet(const QList<QPair<QString, QImage>> &pictures, const QString &path)
{
    // Each row is as tall as its tallest picture plus 24 pixels for the caption; pictures 21 and
    // 24 high make a row of 48.
    const int cellWidth = 440;
    const int columns = 4;
    QList<int> rowHeights;
    for (int i = 0; i < pictures.size(); i += columns) {
        int h = 0;
        for (int j = i; j < qMin(i + columns, int(pictures.size())); ++j)
            h = qMax(h, pictures[j].second.height());
        rowHeights.append(h + 24);
    }
    int total = 0;
    for (int h : rowHeights)
        total += h;
    // qMax keeps the sheet at least one pixel high when there are no pictures.
    QImage sheet(cellWidth * columns, qMax(total, 1), QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&sheet);
    QFont font;
    font.setPixelSize(12);
    p.setFont(font);
    int y = 0;
    for (int row = 0; row < rowHeights.size(); ++row) {
        for (int c = 0; c < columns; ++c) {
            const int i = row * columns + c;
            if (i >= pictures.size())
                break;
            const QImage &img = pictures[i].second;
            // A picture wider than 432 pixels is scaled to that width, so a 931 × 181 picture
            // shows at 432 wide; its caption still gives the natural size.
            p.drawImage(c * cellWidth + 4, y + 2, img.width() > cellWidth - 8 ? img.scaledToWidth(cellWidth - 8) : img);
            p.setPen(Qt::white);
            p.drawText(c * cellWidth + 4, y + rowHeights[row] - 8,
                       QStringLiteral("%1  %2x%3").arg(pictures[i].first).arg(img.width()).arg(img.height()));
        }
        y += rowHeights[row];
    }
    p.end();
    sheet.save(path, "PNG");
}

} // namespace

// Prints the reason and exits with status 1 at once, so no caller continues past it.
void assetFailure(const QString &why)
{
    std::fprintf(stderr, "assetgen: error: %s\n", qPrintable(why));
    std::exit(1);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // A wrong argument count returns 2, apart from the 1 used for failures.
    if (argc != 5) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR HELP_DIR ESPEAK CONTACT_SHEET\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        assetFailure(QStringLiteral("cannot create ") + out.path());
    FolderSink sink(out);

    // Help texts join m_written, and the contact sheet is written, only after every maker has run;
    // the check below must come last.
    makeLetterPictures(sink);
    makeBoardPictures(sink);
    makeGallowsPictures(sink);
    makeCategoryPictures(sink);
    makeDialogPictures(sink);
    makeSounds(sink, QString::fromLocal8Bit(argv[3]));
    copyHelpTexts(QDir(QString::fromLocal8Bit(argv[2])), out, sink.m_written);
    writeContactSheet(sink.m_pictures, QString::fromLocal8Bit(argv[4]));

    // Every asset the game names must have been made.
    QStringList missing;
// Each list from AssetNames.h expands to one check per asset: pictures by their file name, sounds
// and help texts by their name plus ".wav" or ".txt".
#define QG_CHECK_PICTURE(name, file) \
    if (!sink.m_written.contains(QStringLiteral(file))) missing << QStringLiteral(file);
#define QG_CHECK_SOUND(name) \
    if (!sink.m_written.contains(QStringLiteral(#name ".wav"))) missing << QStringLiteral(#name ".wav");
#define QG_CHECK_HELP(name) \
    if (!sink.m_written.contains(QStringLiteral(#name ".txt"))) missing << QStringLiteral(#name ".txt");
    QG_PICTURES(QG_CHECK_PICTURE)
    QG_SOUNDS(QG_CHECK_SOUND)
    QG_HELP_TEXTS(QG_CHECK_HELP)
    if (!missing.isEmpty()) {
        // Every missing asset is named in one message rather than stopping at the first.
        std::fprintf(stderr, "assetgen: %d assets were not made: %s\n", int(missing.size()),
                     qPrintable(missing.join(QLatin1Char(' '))));
        return 1;
    }
    return 0;
}

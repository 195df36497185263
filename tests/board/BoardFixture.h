#pragma once
// A game wired to the fakes, with a Resources folder of small synthetic pictures whose colours
// are known, so a rendered area can be checked pixel by pixel.

#include "assets/Assets.h"
#include "board/Painters.h"
#include "support/GameFixture.h"
#include "support/TestResources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace synthetic {

// A colour no painter uses: what an unpainted pixel of a rendered image shows.
inline const QRgb kUnpainted = qRgb(1, 2, 3);

// Letter icons (21 × 21), one colour per letter and case.
inline QRgb upperIcon(int i) { return qRgb(10 + 8 * i, 230, 20); }
inline QRgb lowerIcon(int i) { return qRgb(10 + 8 * i, 20, 230); }
inline const QRgb kShadow = qRgb(60, 60, 60);        // 23 × 23: shows right and below an icon
inline const QRgb kGuessedIcon = qRgb(250, 0, 250);  // 21 × 21

// The letter sheet: every cell of 30 × 44 one colour, telling its row and column.
inline QRgb cell(int row, int k) { return qRgb(40 + 50 * row, 8 * k, 255 - 8 * k); }
inline const int kRowTops[4] = {1, 46, 91, 136};

// Board palette entry i.
inline QRgb palette(int i) { return qRgb(100 + i, 150 + i, 200 + i); }

// The gallows pictures.
inline const QRgb kEvilGuy = qRgb(128, 0, 0);
inline const QRgb kBackground = qRgb(224, 208, 160);
inline const QRgb kSun = qRgb(255, 208, 0);
inline const QRgb kCactus = qRgb(0, 160, 0);
inline const QRgb kCarriage = qRgb(139, 69, 19);
inline const QRgb kPeople = qRgb(0, 0, 255);
inline const QRgb kHangStand = qRgb(80, 80, 80);
inline const QRgb kHangStand2 = qRgb(160, 160, 160);
inline const QRgb kHang1 = qRgb(200, 0, 0);
inline const QRgb kHang5 = qRgb(0, 200, 200);
inline const int kStagePictureSize = 8;

inline QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

inline QImage letterGrid()
{
    QImage sheet(1 + 31 * 30, 136 + 44 + 1, QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 30; ++k)
            p.fillRect(QRect(1 + 31 * k, kRowTops[row], 30, 44), QColor(cell(row, k)));
    return sheet;
}

} // namespace synthetic

class BoardFixture : public GameFixture {
public:
    BoardFixture()
    {
        const QDir dir(m_dir.path());
        const auto save = [&](const QString &name, const QImage &image) {
            QVERIFY(image.save(dir.filePath(name), "PNG"));
        };
        using namespace synthetic;
        const int s = kStagePictureSize;
        save(QStringLiteral("IconShadow.png"), solid(23, 23, kShadow));
        save(QStringLiteral("GuessedLetterIcon.png"), solid(21, 21, kGuessedIcon));
        save(QStringLiteral("LetterGrid"), letterGrid());
        save(QStringLiteral("EvilGuy.png"), solid(50, 40, kEvilGuy));
        save(QStringLiteral("HangBackground.png"), solid(50, 40, kBackground));
        save(QStringLiteral("Sun"), solid(s, s, kSun));
        save(QStringLiteral("Cactus"), solid(s, s, kCactus));
        save(QStringLiteral("Carriage"), solid(s, s, kCarriage));
        save(QStringLiteral("LittlePeople"), solid(s, s, kPeople));
        save(QStringLiteral("HangStand"), solid(s, s, kHangStand));
        save(QStringLiteral("HangStand2"), solid(s, s, kHangStand2));
        save(QStringLiteral("Hang1"), solid(s, s, kHang1));
        save(QStringLiteral("Hang5"), solid(s, s, kHang5));
        for (const char *sound : {"Scratch", "LetterBackClick", "WordBackClick", "guessclick"})
            testresources::writeSilentSound(dir, QLatin1String(sound));
        platform.resources = m_dir.path();
        assets::setFolders(&platform);

        for (int i = 0; i < 26; ++i) {
            game.LetterIconsUpper[std::size_t(i)] = solid(21, 21, upperIcon(i));
            game.LetterIconsLower[std::size_t(i)] = solid(21, 21, lowerIcon(i));
        }
        for (int i = 0; i < 19; ++i)
            game.thecolors[std::size_t(i)] = QColor(palette(i));

        game.ps.soundon = 1;
        game.ps.maxguesses = 6;
        game.guesstogo = 6;
        game.ps.letteruppercase = 1;
        game.ps.worduppercase = 1;
        game.ps.wordflashes = 3;
        game.ps.letterareacolorindex = 5;
        game.ps.wordareacolorindex = 18;
        fillSoundTables();
        setWord(QStringLiteral("QUILL"));  // a game in progress: most guesses miss and it goes on
    }
    ~BoardFixture() { assets::setFolders(nullptr); }

    // Sets the word of the game as the game takes it: in capitals, with its length.
    void setWord(const QString &word)
    {
        game.theword = toCapitals(word);
        game.wordlength = game.theword.toUcs4().size();
    }
    void guess(QChar letter) { game.letters[std::size_t(letter.unicode() - u'A')] = 1; }

    using Painter = void (*)(QPainter &, QSize, Game &);
    QImage render(Painter paint, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(synthetic::kUnpainted);
        QPainter painter(&image);
        paint(painter, size, game);
        return image;
    }

private:
    QTemporaryDir m_dir;
};

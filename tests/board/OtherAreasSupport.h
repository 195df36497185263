#pragma once
// Shared by the tests of the message bar, case arrows, face, statistics box, timer button,
// remaining-guess column and category picture: a game on the fakes with the board palettes and
// a Resources folder of plain pictures, each one solid colour, so a test can find where a
// picture was drawn by its colour.

#include "assets/Assets.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "support/GameFixture.h"
#include "support/TestResources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

// The board palette and the window palette of a running game.
inline void fillPalettes(GameState &s)
{
    const QRgb board[19] = {0xFFFFFF, 0xFFFF00, 0xFF9999, 0xCC99CC, 0x99FFFF, 0x999933, 0x99FF99,
                            0xFFCC33, 0xFF9900, 0xFFFF99, 0x33CC99, 0xCCCCCC, 0x00CC33, 0x6699CC,
                            0x999999, 0xFF6699, 0xCC6666, 0x66FF33, 0xFF6666};
    const QRgb back[10] = {0xFFFFFF, 0xCCCCCC, 0x999999, 0x666666, 0xCCCC99,
                           0xCC99CC, 0x99CCCC, 0xCCFFFF, 0xFFCCFF, 0xFFFFCC};
    for (int i = 0; i < 19; ++i)
        s.thecolors[std::size_t(i)] = QColor(board[i]);
    for (int i = 0; i < 10; ++i)
        s.thebackcolors[std::size_t(i)] = QColor(back[i]);
}

// A picture of the test Resources folder: its file, size and colour.
struct PlainPicture {
    const char *file;
    QSize size;
    QRgb colour;
};

// Sizes like the real art; colours all different (and none a palette colour).
inline const QList<PlainPicture> &plainPictures()
{
    static const QList<PlainPicture> pictures = {
        {"HappyFacePict.png", {60, 60}, 0x10A040},
        {"SadFacePict.png", {60, 60}, 0x2040B0},
        {"NeutralFacePict.png", {60, 60}, 0x806020},
        {"BigArrow.png", {20, 90}, 0x304050},
        {"BigArrowPressed.png", {20, 90}, 0x503040},
        {"LittleArrow.png", {20, 37}, 0x405030},
        {"LittleArrowPressed.png", {20, 37}, 0x603010},
        {"TimerRed.png", {60, 18}, 0xC01010},
        {"TimerRedPressed.png", {60, 18}, 0x701010},
        {"TimerGreen.png", {60, 18}, 0x10B010},
        {"TimerGreenPressed.png", {60, 18}, 0x106010},
        {"TimerYellow.png", {60, 18}, 0xD0C010},
        {"TimerYellowPressed.png", {60, 18}, 0x807010},
        {"EnterWordCat.png", {298, 149}, 0x2080C0},
        {"RandomCat.png", {298, 149}, 0xC02080},
        {"PhotoCat.png", {298, 149}, 0x80C020},
        {"CustomCat", {151, 80}, 0x40C0A0},
        {"orblogo82x82.jpg", {82, 82}, 0x202020},
    };
    return pictures;
}

inline QRgb colourOf(const char *file)
{
    for (const PlainPicture &p : plainPictures())
        if (qstrcmp(p.file, file) == 0)
            return p.colour;
    qFatal("no test picture %s", file);
}

// A temporary Resources folder with the plain pictures and silent sounds, handed to the asset
// catalogue for as long as it lives.
class PlainResources {
public:
    explicit PlainResources(FakePlatform &platform) : m_platform(platform)
    {
        for (const PlainPicture &p : plainPictures()) {
            QImage image(p.size, QImage::Format_RGB32);
            image.fill(p.colour);
            const QString path = m_dir.filePath(QString::fromLatin1(p.file));
            const bool jpeg = path.endsWith(QLatin1String(".jpg"));
            QVERIFY(image.save(path, jpeg ? "JPG" : "PNG", 100));
        }
        for (const char *sound : {"guessclick", "UpperSound", "LowerSound", "BackgroundClick", "ScoreClick"})
            testresources::writeSilentSound(QDir(m_dir.path()), QLatin1String(sound));
        m_platform.resources = m_dir.path();
        assets::setFolders(&m_platform);
    }
    ~PlainResources() { assets::setFolders(nullptr); }

    // Replaces one picture by another of the given size (the catalogue forgets what it kept).
    void replace(const char *file, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colourOf(file));
        QVERIFY(image.save(m_dir.filePath(QString::fromLatin1(file)), "PNG"));
        assets::setFolders(&m_platform);
    }

private:
    FakePlatform &m_platform;
    QTemporaryDir m_dir;
};

// A game on the fakes with the default preferences, the palettes and plain pictures.
struct AreaFixture : GameFixture {
    AreaFixture()
    {
        game.inittheprefs();
        fillPalettes(game);
        platform.documents = m_documents.path();
    }
    PlainResources resources{platform};
    QTemporaryDir m_documents;

    // Puts the game in the continue state, with a word source that needs no word lists, so a
    // continue click can start the next game.
    void enterContinueState()
    {
        game.ps.wordsource = 2;  // the photo folder does not exist: the next word is its error word
        game.ClickToContinueFlag = true;
        log.clear();
    }
    // The next game was started (and nothing else of the area's own happened).
    bool nextGameStarted() const { return !game.ClickToContinueFlag && game.gHINTTYPE == 1; }
};

using Painter = void (*)(QPainter &, QSize, Game &);

// Paints an area into a picture that starts out magenta, so unpainted pixels show.
inline QImage render(Painter paint, QSize size, Game &game)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    paint(painter, size, game);
    painter.end();
    return image;
}

inline bool closeTo(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The smallest rectangle holding every pixel of the colour (empty when there is none).
inline QRect boundsOf(const QImage &image, QRgb colour, int tolerance = 0)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (closeTo(image.pixel(x, y), colour, tolerance))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The whole area is painted, with a one-pixel black outline around the fill colour.
inline void verifyBoxAndOutline(const QImage &image, QRgb fill)
{
    const int w = image.width();
    const int h = image.height();
    QVERIFY2(boundsOf(image, qRgb(255, 0, 255)).isEmpty(), "part of the area was not painted");
    for (int x = 0; x < w; ++x) {
        QCOMPARE(image.pixel(x, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(x, h - 1), qRgb(0, 0, 0));
    }
    for (int y = 0; y < h; ++y) {
        QCOMPARE(image.pixel(0, y), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(w - 1, y), qRgb(0, 0, 0));
    }
    QCOMPARE(image.pixel(1, 1), fill);
    QCOMPARE(image.pixel(w - 2, h - 2), fill);
}

} // namespace testsupport

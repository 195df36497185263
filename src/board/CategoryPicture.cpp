// The category picture: the word source's picture or the current category's, and once a game
// has ended the word's own picture where it has one (the entered word's picture, the photo, the
// custom word's picture). A click after a game starts the next one.

#include "assets/Assets.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "game/Game.h"

namespace board {

namespace {

// A custom folder picture: the word's own after a game, the category's during one.
QString customPictureName(const Game &game, bool wordsOwn)
{
    if (wordsOwn)
        return game.thenextpicname + QStringLiteral(".jpg");
    const qint64 index = game.ps.customcatindex;
    if (index < 0 || index >= qint64(game.CustomCategories.size()))
        return {};
    return game.CustomCategories[std::size_t(index)] + QStringLiteral("-p.jpg");
}

} // namespace

QRect fittedPictureRect(QSize picture, qint64 width, qint64 height)
{
    const qint64 aw = width - 4;
    const qint64 ah = height - 4;
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    if (pw <= aw && ph <= ah)
        return QRect(int(2 + (aw - pw) / 2), int(2 + (ah - ph) / 2), int(pw), int(ph));
    double r;
    if (aw < pw && ph <= ah)
        r = double(aw) / double(pw);
    else if (ah < ph && pw <= aw)
        r = double(ah) / double(ph);
    else
        r = double(pw) / double(ph) > double(aw) / double(ah) ? double(aw) / double(pw) : double(ah) / double(ph);
    const qint64 dw = qint64(double(pw) * r);
    const qint64 dh = qint64(double(ph) * r);
    return QRect(int(2 + (aw - dw) / 2), int(2 + (ah - dh) / 2), int(dw), int(dh));
}

bool mydrawpicture(Game &game, const UserPicture &picture, QPainter &g, bool stretch, qint64 width, qint64 height)
{
    if (picture.isNull()) {
        game.platform().alert.beep();
        return false;
    }
    if (stretch) {
        drawPictureStretched(g, insideOutline(QSize(int(width), int(height))), picture.image);
        return true;
    }
    const QRect target = fittedPictureRect(picture.naturalSize, width, height);
    if (target.size() == picture.image.size())
        g.drawImage(target.topLeft(), picture.image);
    else
        drawPictureStretched(g, target, picture.image);
    return true;
}

void paintCatPictArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
    const qint64 w = size.width();
    const qint64 h = size.height();
    const bool stretchPhotos = game.ps.stretchphotos == 1;
    const auto stretched = [&](const QImage &picture) { drawPictureStretched(painter, insideOutline(size), picture); };
    // A player's picture is decoded away from this thread: until it is ready the area goes on
    // showing the category's picture, and it paints again when the picture is ready.
    bool pending = false;
    const auto playerPicture = [&game, &pending](const QString &path) {
        return openUserPictureInBackground(
            path, [&game] { game.window().repaintLater(Area::CatPictArea); }, pending);
    };

    switch (game.ps.wordsource) {
    case 0:
        if (game.EnterPictureFlag && game.TimeToUseEnterPictureFlag) {
            const UserPicture picture = playerPicture(game.EnterPictureFileItem);
            if (!pending && mydrawpicture(game, picture, painter, stretchPhotos, w, h))
                return;
        }
        stretched(assets::EnterWordCat());
        return;
    case 1:
        stretched(assets::RandomCat());
        return;
    case 2:
        if (game.TimeToUsePhotoPictureFlag && !game.PhotoPictureFileItem.isEmpty()) {
            const UserPicture picture = playerPicture(game.PhotoPictureFileItem);
            if (!pending && mydrawpicture(game, picture, painter, stretchPhotos, w, h))
                return;
        }
        stretched(assets::PhotoCat());
        return;
    case 3: {
        const qint64 index = game.ps.builtincatindex;
        QImage picture;
        if (index >= 0 && index < game.BuiltInPictures.size())
            picture = game.BuiltInPictures[index].image();
        stretched(picture.isNull() ? assets::orblogo82x82() : picture);
        return;
    }
    case 4: {
        // Custom pictures are always stretched; without one the custom source's own picture
        // stands centred, without a beep.
        const QString documents = game.platform().folders.documentsFolder();
        const QString path = customFolderFile(documents, customPictureName(game, game.TimeToUseCustomPictureFlag));
        UserPicture picture = path.isEmpty() ? UserPicture() : playerPicture(path);
        if (pending && game.TimeToUseCustomPictureFlag) {
            // The word's picture is not ready: the category's stays meanwhile.
            const QString category = customFolderFile(documents, customPictureName(game, false));
            picture = category.isEmpty() ? UserPicture() : playerPicture(category);
        }
        if (!picture.isNull()) {
            stretched(picture.image);
            return;
        }
        const QImage custom = assets::CustomCat();
        if (!custom.isNull())
            painter.drawImage(QPointF((w - custom.width()) / 2.0, (h - custom.height()) / 2.0), custom);
        return;
    }
    default:
        stretched(assets::orblogo82x82());
        return;
    }
}

} // namespace board

bool Game::CatPictArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag)
        newgame();
    return true;
}

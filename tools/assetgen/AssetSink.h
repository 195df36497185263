#pragma once
// The asset generator paints every picture and synthesises every sound of the Resources folder.
// Each family of assets is made by one function, which hands its files to the sink.

#include <QByteArray>
#include <QImage>
#include <QString>

class AssetSink {
public:
    virtual ~AssetSink() = default;
    // fileName is the exact file name of the Resources folder ("UpperA.png", "Cactus",
    // "qg82x82.jpg"): written as JPEG when it ends in ".jpg", otherwise as PNG.
    virtual void picture(const QString &fileName, const QImage &image) = 0;
    // fileName ends in ".wav"; wav is the whole file.
    virtual void sound(const QString &fileName, const QByteArray &wav) = 0;
};

// Stops the generator, and so the build, with a message naming what went wrong.
[[noreturn]] void assetFailure(const QString &why);

// letters.cpp: UpperA..UpperZ, LowerA..LowerZ, LetterGrid, IconShadow, GuessedLetterIcon
void makeLetterPictures(AssetSink &sink);
// board.cpp: the faces, the case arrows, the timer buttons, TinyInfo
void makeBoardPictures(AssetSink &sink);
// gallows.cpp: EvilGuy, HangBackground, Sun, Cactus, Carriage, LittlePeople, HangStand,
// HangStand2, Hang1, Hang5
void makeGallowsPictures(AssetSink &sink);
// categories.cpp: the 73 category pictures, EnterWordCat, RandomCat, PhotoCat, CustomCat
void makeCategoryPictures(AssetSink &sink);
// dialogs.cpp: qg82x82, orblogo82x82, help120, pref120, QG32, GoodOnes29, BadOnes29
void makeDialogPictures(AssetSink &sink);
// sounds.cpp: every sound; the spoken numbers are rendered with espeak-ng (its path given)
void makeSounds(AssetSink &sink, const QString &espeak);

#pragma once
// The asset catalogue: every named picture, sound and help text of the Resources folder, each
// reached through an accessor of its own name.
//
// - A picture is loaded at the first call that finds it and kept for the run; while it is
//   absent every call tries again. An absent picture is a null QImage, which draws nothing.
// - A sound and a help text are loaded once, at the first call, and never tried again. An
//   absent sound is nullptr and plays nothing; an absent help text is "".
//
// The X-macro lists QG_PICTURES, QG_SOUNDS and QG_HELP_TEXTS name them all (AssetNames.h).

#include "assets/AssetNames.h"
#include "assets/Sound.h"

#include <QImage>
#include <QString>
#include <memory>

class FoldersPort;

namespace assets {

// Where the catalogue finds the Resources folder. Set at start-up, before any accessor is
// called. Setting it again forgets everything kept so far (the tests use their own folders).
void setFolders(FoldersPort *folders);

#define QG_DECLARE_PICTURE(name, file) QImage name();
#define QG_DECLARE_SOUND(name) const Sound *name();
#define QG_DECLARE_HELP_TEXT(name) QString name();
QG_PICTURES(QG_DECLARE_PICTURE)
QG_SOUNDS(QG_DECLARE_SOUND)
QG_HELP_TEXTS(QG_DECLARE_HELP_TEXT)
#undef QG_DECLARE_PICTURE
#undef QG_DECLARE_SOUND
#undef QG_DECLARE_HELP_TEXT

// A picture read now and decoded when it is first drawn: until then only the file's bytes are
// kept. Copies share the bytes and the decoded picture.
class LazyPicture {
public:
    LazyPicture() = default;
    // A picture already decoded.
    LazyPicture(const QImage &image);

    // Reads the file of a catalogue picture (one of the accessors above) without decoding it. A
    // file that cannot be read gives a null picture, which stays null.
    static LazyPicture read(QImage (*accessor)());

    // Whether there is no picture. A file that was read but does not decode turns null at its
    // first image().
    bool isNull() const;
    // The picture, decoded at the first call; null when there is none.
    QImage image() const;

private:
    struct Data {
        ~Data();
        // The file, mapped into memory: its pages cost nothing until the picture is decoded.
        // Where mapping is not possible the bytes are read instead.
        const uchar *mapped = nullptr;
        qint64 mappedSize = 0;
        QString path;          // the mapped file, and which file it was
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray bytes;
        QImage image;
        bool decoded = false;
    };
    std::shared_ptr<Data> d;
};

} // namespace assets

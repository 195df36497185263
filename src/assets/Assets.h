#pragma once
// The asset catalogue: every named picture, sound and help text of the Resources folder, each
// reached through an accessor of its own name.
//
// - A picture is loaded at the first call that finds it and kept for the run; while it is
//   absent every call tries again. An absent picture is a null QImage, which draws nothing.
// - A sound is found at the first call and never looked for again: nullptr when its file is
//   absent. Its file is read once, later: the first play of a sound reads that one, and the
//   game's sound port then has the others the game may play read in the background
//   (readSoundsInBackground), so the start reads no sound and a game without sound effects
//   reads no effect. A file that is not a sound plays nothing.
// - A help text is loaded once, at the first call, and never tried again; an absent one is "".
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

// Reads the sounds the game may play now that `played` has played, one after the other on a
// thread of its own, and returns at once. A spoken number plays also with sound effects off, so
// after one only the spoken numbers are read; every other sound plays only with effects on, so
// after one every sound is read. Each is handed to the thread once for these folders. A sound
// played meanwhile is read at its play (or, when the thread is reading it then, the play waits
// for that one read), so it is heard whole.
void readSoundsInBackground(const Sound *played);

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

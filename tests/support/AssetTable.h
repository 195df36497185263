#pragma once
// Every picture, sound and help text of the game by name, typed out from the game's asset list
// (not taken from src/assets/AssetNames.h), so tests can hold the catalogue and the Resources
// folder against it.

#include <QList>
#include <QString>
#include <QStringList>

namespace assettable {

struct Picture {
    QString name;  // the accessor's name
    QString file;  // its file in the Resources folder
};

// The 163 pictures: 52 letter tiles, 73 category pictures in category order, 31 board pictures
// (with the Words menu's information icon) and 7 dialog pictures.
const QList<Picture> &pictures();
// The 46 sounds; each file is the name followed by ".wav".
const QStringList &sounds();
// The 10 help texts in the order of the help window's topics; each file is the name followed
// by ".txt".
const QStringList &helpTexts();

} // namespace assettable

#pragma once
// Resources folders for tests: silent sounds that the catalogue accepts as playable, and a
// whole catalogue of small pictures, each a flat square of a colour of its own.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QString>

namespace testresources {

// A playable WAV file of a few silent 16-bit samples.
QByteArray silentWave();

// Writes <name>.wav, a silent wave, into dir.
void writeSilentSound(const QDir &dir, const QString &name);

// One Resources folder for the whole test run with every picture (a 4 × 4 square of
// pictureColour(file name)) and every sound (silent) of the catalogue, and no help texts.
const QString &catalogueFolder();

// The colour of a picture of catalogueFolder(); steps of 16 survive JPEG compression.
QColor pictureColour(const QString &fileName);

} // namespace testresources

#include "app/PrefsFile.h"

#include "app/Failures.h"
#include "game/Game.h"
#include "platform/Ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// One copy of a refused file, replaced each time.
void keepRejected(const QString &path)
{
    const QString rejected = QFileInfo(path).dir().filePath(kRejectedPrefsName);
    QFile::remove(rejected);
    QFile::copy(path, rejected);
}

} // namespace

bool savetheprefs(Game &game, Platform &platform)
{
    const QString folder = platform.folders.preferencesFolder();
    if (folder.isEmpty()) {
        platform.alert.beep();
        return false;
    }
    QDir().mkpath(folder);  // when this fails, so does the open below
    QSaveFile file(QDir(folder).filePath(kThePrefName));
    if (!file.open(QIODevice::WriteOnly)) {
        platform.alert.beep();
        return false;
    }
    const QByteArray image = game.ps.StringValue();
    if (file.write(image) != image.size())
        throw IOException("the preferences file could not be written");
    if (!file.commit())
        throw IOException("the preferences file could not be replaced");
    return true;
}

bool gettheprefs(Game &game, Platform &platform)
{
    const auto failed = [&game] {
        game.inittheprefs();
        return false;
    };
    try {
        game.inittheprefs();
        const QString folder = platform.folders.preferencesFolder();
        if (folder.isEmpty())
            return failed();
        const QString path = QDir(folder).filePath(kThePrefName);
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            return failed();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return failed();
        const QByteArray image = file.read(ThePrefsStruct::kImageSize);
        file.close();
        // A file shorter than the record is refused whole.
        if (!game.ps.setStringValue(image)) {
            keepRejected(path);
            return failed();
        }
        if (game.checktheprefs())  // a record that fails has its defaults and has beeped
            return true;
        keepRejected(path);
        return failed();
    } catch (...) {
        return failed();  // a failure while setting these defaults goes on to the caller
    }
}

#include "support/TestScreens.h"

#include "support/TemporaryFolder.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testscreens {

bool useScreens(const QList<QRect> &screens)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen:configfile="))
        return true;  // set by the program that started this one
    // Any other platform, or an empty list, leaves Qt's default screen in place.
    if (platform != "offscreen" || screens.isEmpty())
        return false;

    QByteArray json = R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)";
    for (int i = 0; i < screens.size(); ++i) {
        const QRect &s = screens[i];
        // Each screen becomes one object; for example QRect(0, 0, 1920, 1080) at index 0 gives
        // name "screen0", x 0, y 0, width 1920, height 1080.
        json += QByteArray(i ? ", " : "") + R"({"name": "screen)" + QByteArray::number(i) + R"(", "x": )" +
                QByteArray::number(s.x()) + R"(, "y": )" + QByteArray::number(s.y()) + R"(, "width": )" +
                QByteArray::number(s.width()) + R"(, "height": )" + QByteArray::number(s.height()) +
                R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0})";
    }
    json += "]}";

    // In the program's own temporary folder, which goes with the program.
    QByteArray path = QFile::encodeName(testtemporary::programFolder()) + "/qg-screens-XXXXXX";
    // mkstemp fills in the XXXXXX of path in place, so afterwards path names the file it made.
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return false;
    // Readable by an unprivileged copy of the program.
    const bool written = ::fchmod(fd, 0644) == 0 && ::write(fd, json.constData(), size_t(json.size())) == json.size();
    ::close(fd);
    if (!written)
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path);
    return true;
}

} // namespace testscreens

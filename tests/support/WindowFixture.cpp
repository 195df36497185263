/*
 * Gives each test a main window on the recording platform, with preferences and documents folders
 * under its own temporary home and the shared test catalogue as Resources. Fixtures nest: each one
 * points the asset catalogue at its own platform while it lives, and hands it back to the
 * enclosing fixture when it ends.
 */
#include "support/WindowFixture.h"

#include "support/TestFiles.h"
#include "support/TestResources.h"

#include "app/StartUp.h"
#include "assets/Assets.h"

#include <QCryptographicHash>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QImage>



FoldersPort *WindowFixture::s_folders = nullptr;

QColor WindowFixture::pictureColour(const QString &fileName) { return testresources::pictureColour(fileName); }

WindowFixture::WindowFixture()
{
    platform.preferences = QDir(home.path()).filePath(QStringLiteral("config"));
    platform.documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    platform.resources = testresources::catalogueFolder();
    m_outerFolders = s_folders;
    // s_folders remembers the innermost fixture so the next fixture made can restore it.
    s_folders = &platform;
    assets::setFolders(&platform);
    window = std::make_unique<Window1>(platform.ports());
}

WindowFixture::~WindowFixture()
{
    // The window is destroyed first, while the asset catalogue still uses this fixture's folders.
    window.reset();
    s_folders = m_outerFolders;
    assets::setFolders(s_folders);
}

QString WindowFixture::prefsPath() const { return QDir(platform.preferences).filePath(QStringLiteral("Quillgrove3Prefs")); }

QString WindowFixture::rejectedPath() const
{
    return QDir(platform.preferences).filePath(QStringLiteral("Quillgrove3Prefs.rejected"));
}

void WindowFixture::open() { window->Event_Open(); }

void WindowFixture::start()
{
    open();
    applicationOpen(*window, platform.ports());
}

QByteArray playersRecord()
{
    WindowFixture f;
    f.open();
    // The record starts from inittheprefs on an opened window; the counters and a phrase are then
    // set, and StringValue gives its stored image.
    f.window->inittheprefs();
    f.window->ps.programstarts = 41;
    f.window->ps.totalgames = 41;
    f.window->ps.totalwins = 30;
    f.window->ps.totallosses = 11;
    f.window->ps.setWinphrases(0, QStringLiteral("Splendid!"));
    return f.window->ps.StringValue();
}

ThePrefsStruct recordIn(const QString &path)
{
    ThePrefsStruct stored;
    if (!stored.setStringValue(testfiles::readFile(path)))
        QTest::qFail("the file does not hold a whole record", __FILE__, __LINE__);
    return stored;
}

/*
 * Reruns the current Qt Test row as the user "nobody" when the program runs as root.
 * ranAsUnprivilegedUser prepares a scratch folder holding a home, a runtime folder and a temporary
 * folder owned by that user. It then starts this same executable on only the current row, with an
 * environment pointing at those folders, and drops group and user ids in the child before exec.
 * Finally it reads the merged output to decide whether the row passed. Every skip or failure is
 * reported at the caller's file and line, and true comes back in each case so the root run goes no
 * further with the row.
 */
#include "support/UnprivilegedRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unprivileged {

namespace {

// Exit code the child uses when it cannot drop privileges, told apart from the row's own result
// after the run.
constexpr int kCannotDropPrivileges = 126;

bool makeFolderOf(const QString &path, uid_t uid, gid_t gid)
{
    const QByteArray name = QFile::encodeName(path);
    // Owned by the user and closed to everyone else (0700); mkpath also succeeds when the folder
    // already exists.
    return QDir().mkpath(path) && ::chown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), 0700) == 0;
}

} // namespace

bool ranAsUnprivilegedUser(std::source_location calledAt)
{
    if (::geteuid() != 0)
        return false;
    const char *file = calledAt.file_name();
    const int line = int(calledAt.line());
    const passwd *user = ::getpwnam("nobody");
    if (!user || user->pw_uid == 0) {
        QTest::qSkip("there is no user \"nobody\" to run this row as", file, line);
        return true;
    }
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;

    // Everything the copy writes stays in a folder of its own user: its home, its runtime folder
    // and its temporary folders (where its fixtures make the player's folders).
    QTemporaryDir scratch;
    const QDir base(scratch.path());
    const QString home = base.filePath(QStringLiteral("home"));
    const QString runtime = base.filePath(QStringLiteral("runtime"));
    const QString temporary = base.filePath(QStringLiteral("tmp"));
    // The scratch folder itself is opened to 0755 so that "nobody" can reach the folders inside
    // it.
    if (!scratch.isValid() || ::chmod(QFile::encodeName(scratch.path()).constData(), 0755) != 0 ||
        !makeFolderOf(home, uid, gid) || !makeFolderOf(runtime, uid, gid) || !makeFolderOf(temporary, uid, gid)) {
        QTest::qFail("could not make the folders of the unprivileged run", file, line);
        return true;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these removed, the child's standard locations follow the new HOME instead of root's
    // settings.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("TMPDIR"), temporary);

    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setWorkingDirectory(home);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.setChildProcessModifier([uid, gid] {
        // Runs in the child before exec. Supplementary groups and the group id go first, because
        // once setuid gives up root they can no longer be changed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(kCannotDropPrivileges);
    });
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromLocal8Bit(QTest::currentDataTag());
    // The single argument "function:tag" makes Qt Test run just that row; a row without a tag is
    // named by its function alone.
    copy.start(QCoreApplication::applicationFilePath(), {tag.isEmpty() ? function : function + u':' + tag});
    if (!copy.waitForStarted(-1)) {
        const QByteArray why = "the test program cannot be run as \"nobody\" (" + copy.errorString().toLocal8Bit() +
                               "): make its folder readable by every user to run this row";
        QTest::qSkip(why.constData(), file, line);
        return true;
    }
    copy.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(copy.readAll());
    if (copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == kCannotDropPrivileges) {
        QTest::qSkip("this root cannot become \"nobody\" (a user namespace without that user?)", file, line);
        return true;
    }
    // Qt Test reports the row as "PASS   : TestClass::function(tag)".
    const QString row = QStringLiteral("::%1(%2)").arg(function, tag);
    bool rowPassed = false;
    for (const QString &reported : output.split(u'\n'))
        rowPassed = rowPassed || (reported.startsWith(QLatin1String("PASS   : ")) && reported.trimmed().endsWith(row));
    if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0 || !rowPassed) {
        const QByteArray why = "the row failed when run as \"nobody\":\n" + output.toLocal8Bit();
        QTest::qFail(why.constData(), file, line);
    }
    return true;
}

} // namespace unprivileged

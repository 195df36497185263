/*
 * Stands in for the game's platform and window in tests. Every call it receives is written to an
 * EventLog as a short line of text. Calls that would need a person or chance take their results
 * from queues that a test fills in advance. Each queued answer, file, dialog script, random value
 * and timed action carries the source location where it was queued, so the destructor can point at
 * the first one left over. Waits advance a pass counter, and actions scheduled with duringWait run
 * when their pass comes up.
 */
#include "support/FakePlatform.h"

#include "assets/Sound.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <QTest>

// Keeps the entries that start with any of the prefixes, in log order; the break stops an entry
// that matches two prefixes from being added twice. An empty prefix list gives an empty result.
QStringList EventLog::only(const QStringList &prefixes) const
{
    QStringList result;
    for (const QString &e : m_entries)
        for (const QString &p : prefixes)
            if (e.startsWith(p)) {
                result.append(e);
                break;
            }
    return result;
}

// The reverse of only: an entry is dropped when any prefix matches it, so an empty prefix list
// keeps the whole log.
QStringList EventLog::without(const QStringList &prefixes) const
{
    QStringList result;
    for (const QString &e : m_entries) {
        bool drop = false;
        for (const QString &p : prefixes)
            drop = drop || e.startsWith(p);
        if (!drop)
            result.append(e);
    }
    return result;
}

void EventLog::addWaitTick()
{
    // Consecutive waits fold into one counted entry: a log ending in "wait 3" ends in "wait 4"
    // after the next tick, while any other last entry starts a new "wait 1". mid(5) skips the five
    // characters of "wait ".
    if (!m_entries.isEmpty() && m_entries.last().startsWith(QLatin1String("wait "))) {
        const int n = m_entries.last().mid(5).toInt();
        m_entries.last() = QStringLiteral("wait %1").arg(n + 1);
    } else {
        m_entries.append(QStringLiteral("wait 1"));
    }
}

// Each of the eleven entries of m_ports is this same object.
FakePlatform::FakePlatform(EventLog &log)
    : m_log(log), m_ports{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}
{
}

FakePlatform::~FakePlatform()
{
    // One failure is enough: a test that has failed already may well have stopped before it
    // used what it queued.
    if (QTest::currentTestFailed())
        return;
    const QList<Unused> left = unused();
    if (left.isEmpty())
        return;
    // The entry reported is the first in unused()'s order (dialog scripts, then files, answers,
    // random values, timed actions), not necessarily the oldest one queued.
    const Unused &first = left.front();
    const QByteArray message = QStringLiteral("%1 queued thing(s) never used; the first, queued here: %2")
                                   .arg(left.size())
                                   .arg(QLatin1String(first.what))
                                   .toUtf8();
    // Inside a test function, the leftover fails that test at the line where it was queued;
    // outside one there is no test to fail, so the whole run is stopped.
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), first.queuedAt.file_name(), int(first.queuedAt.line()));
    else
        qFatal("%s:%u: %s", first.queuedAt.file_name(), unsigned(first.queuedAt.line()), message.constData());
}

QList<FakePlatform::Unused> FakePlatform::unused() const
{
    QList<Unused> left;
    for (const auto &script : m_modalScripts)
        left.append({"dialog script (the dialog never opened)", script.queuedAt});
    for (const auto &file : m_files)
        left.append({"chosen file (the chooser never opened)", file.queuedAt});
    for (const auto &answer : m_answers)
        left.append({"answer (the question was never asked)", answer.queuedAt});
    for (const auto &random : m_randoms)
        left.append({"random value (the draw never came)", random.queuedAt});
    for (const auto &scheduled : m_scheduled)
        left.append({"action during a wait (the wait ended before it)", scheduled.queuedAt});
    return left;
}

QStringList FakePlatform::unusedQueued() const
{
    QStringList left;
    for (const Unused &u : unused())
        left.append(QStringLiteral("%1 (%2:%3)")
                        .arg(QLatin1String(u.what), QLatin1String(u.queuedAt.file_name()))
                        .arg(u.queuedAt.line()));
    return left;
}

void FakePlatform::queueRandom(std::initializer_list<qint64> values, std::source_location queuedAt)
{
    for (qint64 v : values)
        m_randoms.enqueue({v, queuedAt});
}

void FakePlatform::duringWait(int passes, std::function<void()> action, std::source_location queuedAt)
{
    // The pass is stored as an absolute number. With m_passes at 4 and passes 2, the action runs
    // during the processEvents call that brings the count to 6. processEvents increments before
    // comparing, so passes must be at least 1 for the action ever to run.
    m_scheduled.append({m_passes + passes, std::move(action), queuedAt});
}

void FakePlatform::beep() { m_log.add(QStringLiteral("beep")); }

void FakePlatform::play(const assets::Sound *sound)
{
    m_log.add(QStringLiteral("play ") + (sound ? sound->name() : QStringLiteral("<none>")));
}

void FakePlatform::say(const QString &text) { m_log.add(QStringLiteral("speak ") + text); }

void FakePlatform::message(const QString &text)
{
    m_log.add(QStringLiteral("message ") + text);
    // An empty owner keeps messageOwners at one entry per message, in step with messageOver.
    messageOwners.append(QString());
}

void FakePlatform::messageOver(QWidget *owner, const QString &text)
{
    m_log.add(QStringLiteral("message ") + text);
    // The owner is recorded as the title of its top-level window.
    messageOwners.append(owner ? owner->window()->windowTitle() : QString());
}

MessagePort::Answer FakePlatform::askYesNoCancel(const QString &question)
{
    m_log.add(QStringLiteral("ask ") + question);
    // With no answer queued, the question is answered Cancel.
    return m_answers.isEmpty() ? Answer::Cancel : m_answers.dequeue().what;
}

void FakePlatform::processEvents(qint64)
{
    ++m_passes;
    ++m_ticks;
    m_log.addWaitTick();
    // Each entry is removed before its action runs, so i already points at the next entry. Entries
    // queued by an action during this loop are also checked, because size() is read again on every
    // turn.
    for (qsizetype i = 0; i < m_scheduled.size();) {
        if (m_scheduled[i].pass == m_passes) {
            auto action = std::move(m_scheduled[i].action);
            m_scheduled.removeAt(i);
            action();
        } else {
            ++i;
        }
    }
}

qint64 FakePlatform::between(qint64 low, qint64 high)
{
    qint64 value;
    // A scripted value outside low..high fails the test but is still returned. Without a script,
    // the draw is uniform over low..high with both ends included.
    if (!m_randoms.isEmpty()) {
        value = m_randoms.dequeue().what;
        if (value < low || value > high)
            QTest::qFail(qPrintable(QStringLiteral("scripted random %1 outside %2..%3").arg(value).arg(low).arg(high)),
                         __FILE__, __LINE__);
    } else {
        value = std::uniform_int_distribution<qint64>(low, high)(m_generator);
    }
    if (m_logRandom)
        m_log.add(QStringLiteral("random %1..%2 = %3").arg(low).arg(high).arg(value));
    return value;
}

bool FakePlatform::openUrl(const QString &address)
{
    m_log.add(QStringLiteral("open ") + address);
    return webOpens;
}

void FakePlatform::quit(int exitCode)
{
    m_log.add(QStringLiteral("quit %1").arg(exitCode));
    // Quitting is always recorded, but the event loop is ended only when the test asks for it.
    m_quitting = true;
    if (quitEndsEventLoop)
        QCoreApplication::exit(exitCode);
}

void FakePlatform::runModal(QDialog &dialog)
{
    // With no script queued, the dialog is rejected at once.
    m_log.add(QStringLiteral("modal ") + dialog.windowTitle());
    // Closing may delete the dialog: nothing touches it after the script has run.
    if (m_modalScripts.isEmpty())
        dialog.reject();
    else
        m_modalScripts.dequeue().what(dialog);
}

QString FakePlatform::chooseOpenFile(QWidget *, const QString &caption, const QString &)
{
    m_log.add(QStringLiteral("choose ") + caption);
    return m_files.isEmpty() ? QString() : m_files.dequeue().what;
}

void FakeWindow::repaintNow(Area area)
{
    m_log.add(QStringLiteral("repaint ") + QLatin1String(areaName(area)));
    // The hook runs after the log line, so anything it logs comes after the repaint entry.
    if (onRepaint)
        onRepaint(area);
}

void FakeWindow::repaintLater(Area area) { m_log.add(QStringLiteral("mark ") + QLatin1String(areaName(area))); }

void FakeWindow::showInfoText(const QString &text) { m_log.add(QStringLiteral("infotext ") + text); }

void FakeWindow::setGuessTimerEnabled(bool enabled)
{
    m_timerEnabled = enabled;
    m_log.add(enabled ? QStringLiteral("timer on") : QStringLiteral("timer off"));
}

QSize FakeWindow::areaSize(Area area) const
{
    // Sizes set by a test take precedence. Otherwise each area has a fixed default, and a value
    // outside the enumeration gets an empty size.
    if (sizes.contains(area))
        return sizes.value(area);
    switch (area) {
    case Area::LetterArea: return {785, 45};
    case Area::WordArea: return {785, 102};
    case Area::WordUpDownArea: return {26, 102};
    case Area::LetterUpDownArea: return {26, 45};
    case Area::FaceArea: return {68, 68};
    case Area::ScoreArea: return {730, 68};
    case Area::TimerArea: return {68, 26};
    case Area::GuessArea: return {68, 245};
    case Area::HangArea: return {418, 283};
    case Area::CatPictArea: return {300, 151};
    case Area::InfoTextArea: return {300, 120};
    case Area::MessageArea: return {810, 22};
    }
    return {};
}

void FakeWindow::setWindowBackground(const QColor &colour)
{
    // QColor::name gives #rrggbb, so pure red is logged as "background #FF0000".
    m_log.add(QStringLiteral("background ") + colour.name().toUpper());
}

void FakeWindow::runDialog(GameDialog dialog)
{
    // Every dialog other than EnterWord is logged as Preferences.
    m_log.add(dialog == GameDialog::EnterWord ? QStringLiteral("dialog EnterWord") : QStringLiteral("dialog Preferences"));
    if (onDialog)
        onDialog(dialog);
}

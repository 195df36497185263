#include "support/FakePlatform.h"

#include "assets/Sound.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <QTest>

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
    if (!m_entries.isEmpty() && m_entries.last().startsWith(QLatin1String("wait "))) {
        const int n = m_entries.last().mid(5).toInt();
        m_entries.last() = QStringLiteral("wait %1").arg(n + 1);
    } else {
        m_entries.append(QStringLiteral("wait 1"));
    }
}

FakePlatform::FakePlatform(EventLog &log)
    : m_log(log), m_ports{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}
{
}

FakePlatform::~FakePlatform()
{
    // One failure is enough: a test that has failed already may well have left its dialog unopened.
    if (QTest::currentTestFailed())
        return;
    QList<std::source_location> unused;
    for (const auto &script : std::as_const(m_modalScripts))
        unused.append(script.queuedAt);
    for (const auto &file : std::as_const(m_files))
        unused.append(file.queuedAt);
    if (unused.isEmpty())
        return;
    const std::source_location &first = unused.front();
    const QByteArray message = QStringLiteral("%1 queued dialog script(s) or chosen file(s) never used: the "
                                              "dialog never opened (the first was queued here)")
                                   .arg(unused.size())
                                   .toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), first.file_name(), int(first.line()));
    else
        qFatal("%s:%u: %s", first.file_name(), unsigned(first.line()), message.constData());
}

void FakePlatform::queueRandom(std::initializer_list<qint64> values)
{
    for (qint64 v : values)
        m_randoms.enqueue(v);
}

void FakePlatform::duringWait(int passes, std::function<void()> action)
{
    m_scheduled.append({m_passes + passes, std::move(action)});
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
    messageOwners.append(QString());
}

void FakePlatform::messageOver(QWidget *owner, const QString &text)
{
    m_log.add(QStringLiteral("message ") + text);
    messageOwners.append(owner ? owner->window()->windowTitle() : QString());
}

MessagePort::Answer FakePlatform::askYesNoCancel(const QString &question)
{
    m_log.add(QStringLiteral("ask ") + question);
    return m_answers.isEmpty() ? Answer::Cancel : m_answers.dequeue();
}

void FakePlatform::processEvents()
{
    ++m_passes;
    ++m_ticks;
    m_log.addWaitTick();
    for (qsizetype i = 0; i < m_scheduled.size();) {
        if (m_scheduled[i].first == m_passes) {
            auto action = std::move(m_scheduled[i].second);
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
    if (!m_randoms.isEmpty()) {
        value = m_randoms.dequeue();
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
    m_quitting = true;
    if (quitEndsEventLoop)
        QCoreApplication::exit(exitCode);
}

void FakePlatform::runModal(QDialog &dialog)
{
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
    m_log.add(QStringLiteral("background ") + colour.name().toUpper());
}

void FakeWindow::runDialog(GameDialog dialog)
{
    m_log.add(dialog == GameDialog::EnterWord ? QStringLiteral("dialog EnterWord") : QStringLiteral("dialog Preferences"));
    if (onDialog)
        onDialog(dialog);
}

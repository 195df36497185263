#include "platform/QtPlatform.h"

#include "assets/Assets.h"
#include "assets/SoundStream.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>

void QtAlert::beep() { QApplication::beep(); }

void QtSound::play(const assets::Sound *sound)
{
    if (!sound)
        return;
    // The first play reads its own file, then has the others that may play after it read on a
    // thread of their own; without an audio output nothing is read.
    sound->play();
    if (assets::SoundStream::mixer())
        assets::readSoundsInBackground(sound);
}

QWidget *QtMessages::boxOwner(QWidget *owner)
{
    if (owner)
        return owner->window();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtMessages::message(const QString &text) { messageOver(nullptr, text); }

void QtMessages::messageOver(QWidget *owner, const QString &text)
{
    // Over the window it belongs to, which takes the keyboard back when the box closes.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillgrove"), text, QMessageBox::Ok, boxOwner(owner));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

MessagePort::Answer QtMessages::askYesNoCancel(const QString &question)
{
    // Over the window that asks, which takes the keyboard back when the box closes.
    QMessageBox box(QMessageBox::Question, QString(), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, boxOwner(nullptr));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

QtEventLoop::QtEventLoop() { m_clock.start(); }

qint64 QtEventLoop::ticks() { return m_clock.elapsed() * 60 / 1000; }

void QtEventLoop::processEvents(qint64 dueTick)
{
    // The counter reads dueTick from this millisecond of the clock on.
    constexpr qint64 kLastTick = std::numeric_limits<qint64>::max() / 1000;
    const qint64 dueMs = dueTick <= 0 ? 0 : (std::min(dueTick, kLastTick) * 1000 + 59) / 60;
    const qint64 left = dueMs - m_clock.elapsed();
    QEventLoop loop;
    if (left <= 0) {
        loop.processEvents(QEventLoop::AllEvents);
        return;
    }
    // The thread sleeps in the event loop until an event comes or this timer, at the due tick,
    // fires; either way the pass ends once what came has been handled.
    QTimer due;
    due.setSingleShot(true);
    due.setTimerType(Qt::PreciseTimer);
    due.start(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
    loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QtRandom::QtRandom() : m_generator(QRandomGenerator::securelySeeded()) {}

qint64 QtRandom::between(qint64 low, qint64 high)
{
    const quint64 span = quint64(high) - quint64(low);
    if (span == std::numeric_limits<quint64>::max())
        return qint64(m_generator.generate64());
    return qint64(quint64(low) + m_generator.bounded(span + 1));
}

QString QtFolders::preferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString QtFolders::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString QtFolders::resourcesFolder()
{
    QDir dir(QCoreApplication::applicationDirPath());
    if (!dir.cdUp())
        return {};
    return dir.filePath(QStringLiteral("Resources"));
}

bool QtWeb::openUrl(const QString &address) { return QDesktopServices::openUrl(QUrl(address)); }

void QtProcess::quit(int exitCode)
{
    m_quitting = true;
    m_speech.close();
    QCoreApplication::exit(exitCode);
}

void QtModal::runModal(QDialog &dialog) { dialog.exec(); }

QString QtFileChooser::startFolder()
{
    // Not whatever folder the game was started from.
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void QtFileChooser::setUp(QFileDialog &chooser)
{
    // The platform's own choosers may match the patterns case-sensitively; Qt's matches in any
    // case unless told otherwise.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFilter(chooser.filter() & ~QDir::CaseSensitive);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
}

namespace {

// A folder below a device file: it cannot be created, by anyone, so Qt's settings are neither
// found nor written there.
const QString kNowhere = QStringLiteral("/dev/null/nowhere");

void pointQtSettingsAt(const QString &folder)
{
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}

} // namespace

QtFileChooser::NoQtSettings::NoQtSettings() { pointQtSettingsAt(kNowhere); }

// Back where Qt keeps a user's settings by default.
QtFileChooser::NoQtSettings::~NoQtSettings()
{
    pointQtSettingsAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString QtFileChooser::chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter)
{
    const NoQtSettings noSettings;  // made before the chooser, gone after it
    QFileDialog chooser(parent, caption, startFolder(), filter);
    setUp(chooser);
    if (chooser.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = chooser.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QtPlatform::QtPlatform()
    : m_process(m_speech),
      m_ports{m_alert,   m_sound, m_speech,  m_messages, m_events, m_random,
              m_folders, m_web,   m_process, m_modal,    m_files}
{
}

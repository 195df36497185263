#pragma once
// A main window over the recording fakes, except that its modal dialogs run their real exec():
// for the one smoke test per caller of a modal dialog. whenModalOpens() plays the player once
// the dialog is up and running its own event loop.

#include "platform/QtPlatform.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

class RealModalFixture {
public:
    RealModalFixture()
        : ports{fixture.platform, fixture.platform, fixture.platform, fixture.platform,
                fixture.platform, fixture.platform, fixture.platform, fixture.platform,
                fixture.platform, modal,            fixture.platform}
    {
        fixture.window = std::make_unique<Window1>(ports);
    }
    ~RealModalFixture() { fixture.window.reset(); }

    // Runs act on the next modal dialog once it is the active modal window (polled from the
    // event loop, so exec() is running by then). Counts the dialogs it saw in `seen`.
    void whenModalOpens(std::function<void(QDialog &)> act)
    {
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            seen.append(dialog->windowTitle());
            act(*dialog);
        });
        poll->start();
    }

    WindowFixture fixture;
    QtModal modal;
    Platform ports;
    QStringList seen;
};

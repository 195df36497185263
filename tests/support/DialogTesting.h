#pragma once
// What the dialog tests share: typing as the keyboard does, and deleting closed dialogs.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace dialogtesting {

// Types text one character at a time, as the keyboard would (accented letters included).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Deletes the dialogs that closed (a dialog closed through the fake platform is deleted only at
// the event loop's next pass; the real exec() deletes it at once).
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The names of a window's controls (its child widgets) in the order they were created.
inline QStringList controlNames(const QObject &window)
{
    QStringList names;
    for (const QObject *child : window.children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace dialogtesting

// A bare Qt window of the game's size with a menu bar of the same shape: the start-up
// benchmark's baseline.

#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

namespace {

class Board : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    const char *menus[] = {"&File", "&Edit", "Words", "CustomWords", "MaxGuesses", "Speech", "Help"};
    for (const char *caption : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(caption));
        for (int i = 0; i < 8; ++i)
            menu->addAction(QStringLiteral("Entry %1").arg(i));
    }
    auto *board = new Board;
    window.setCentralWidget(board);
    window.resize(850, 600 + window.menuBar()->sizeHint().height());
    FirstPaintProbe probe([board](QWidget *w) { return w == board; }, 1);
    app.installEventFilter(&probe);
    window.show();
    return app.exec();
}

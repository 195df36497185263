// Quillgrove start-up.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillgrove"));
    window.resize(850, 600);
    window.show();
    return app.exec();
}

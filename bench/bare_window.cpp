// The floor for a Qt Widgets program here: one empty window of the game's size, with a title and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(424, 447);
    window.show();
    return app.exec();
}

// The program: wires the clock-seeded random source and the system's sound player into the game window.
#include "clock_random_source.h"
#include "form1.h"
#include "lazy_sound_player.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zelmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/zelmora.png")));

    ClockRandomSource random;
    // Declared after the application, so that it goes first and Qt Multimedia's player with it.
    LazySoundPlayer sound;
    Form1 window(random, sound);
    window.show();
    return app.exec();
}

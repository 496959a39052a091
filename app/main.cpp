// The program: wires the clock-seeded random source and the system's sound player into the game window.
#include "clock_random_source.h"
#include "form1.h"
#include "lazy_sound_player.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the game until its window closes, and gives the exit status; every object of the game,
// Qt's application included, is gone when it returns.
int play(int argc, char* argv[])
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

} // namespace

int main(int argc, char* argv[])
{
    const int status = play(argc, argv);
    // Qt Multimedia 6.4 closes its PulseAudio connections from the exit handlers while their
    // threads still read them, and PulseAudio's library aborts or faults when the server writes
    // at that moment. Ending here skips those handlers; the system closes the connections.
    std::fflush(nullptr);
    std::_Exit(status);
}

// Loads one WAV file through Qt Multimedia's own loader and ends with status 0 once the sound is
// ready to play, or 1 when Qt gives up on it; a hang or a crash tells its own tale.
#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QSoundEffect effect;
    // The verdict is in once the status settles. Qt Multimedia's teardown races with its own
    // threads, and a sanitizer's leak report would change the status, so the probe ends at once.
    QObject::connect(&effect, &QSoundEffect::statusChanged, &app, [&] {
        if (effect.status() == QSoundEffect::Ready)
            std::_Exit(0);
        else if (effect.status() == QSoundEffect::Error)
            std::_Exit(1);
    });
    effect.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return QCoreApplication::exec();
}

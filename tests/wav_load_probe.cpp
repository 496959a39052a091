// Loads one WAV file through Qt Multimedia's own loader and ends with status 0 once the sound is
// ready to play, or 1 when Qt gives up on it; a hang or a crash tells its own tale.
#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QSoundEffect effect;
    QObject::connect(&effect, &QSoundEffect::statusChanged, &app, [&] {
        if (effect.status() == QSoundEffect::Ready)
            QCoreApplication::exit(0);
        else if (effect.status() == QSoundEffect::Error)
            QCoreApplication::exit(1);
    });
    effect.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return QCoreApplication::exec();
}

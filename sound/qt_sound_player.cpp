// The system's sound player: plays a WAV cue through Qt Multimedia without waiting for it.
#include "qt_sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {

// A bare cue name is looked up afresh at each request: the working directory
// first, then the directory of the program.
QString find_cue(const QString& name)
{
    for (const QString& dir : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo file(QDir(dir), name);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play_sound(const std::string& name)
{
    // A new cue replaces the one still playing.
    playing_.reset();
    const QString path = find_cue(QString::fromLocal8Bit(name.c_str()));
    if (path.isEmpty())
        return;
    // A fresh effect for each request, so that a file that was missing or
    // broken at an earlier request is read again.
    playing_ = std::make_unique<QSoundEffect>();
    playing_->setSource(QUrl::fromLocalFile(path));
    playing_->play();
}

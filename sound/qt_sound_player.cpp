// The system's sound player: plays a WAV cue through Qt Multimedia without waiting for it.
#include "qt_sound_player.h"

#include "cue_file.h"

#include <QUrl>

void QtSoundPlayer::play_sound(const std::string& name)
{
    // A request ends the cue still playing, even when it has nothing to play itself.
    effect_.stop();
    const QString path = find_cue_file(QString::fromLocal8Bit(name.c_str()));
    if (path.isEmpty() || !is_playable_wav(path))
        return;
    // Qt keeps each sound it has loaded, or failed to load, under its URL and does not read
    // that URL again; a URL of the request's own makes it read the file as it is now.
    QUrl source = QUrl::fromLocalFile(path);
    source.setQuery(QString::number(++requests_));
    effect_.setSource(source);
    effect_.play();
}

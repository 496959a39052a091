// The system's sound player: plays a WAV cue through Qt Multimedia without waiting for it.
#include "qt_sound_player.h"

#include "cue_file.h"

#include <QUrl>

#include <utility>

QtSoundPlayer::QtSoundPlayer()
{
    // Once Qt has read the source to the end, or given up on it, the copy is of no more use.
    QObject::connect(&effect_, &QSoundEffect::statusChanged, &effect_, [this] {
        if (effect_.status() != QSoundEffect::Loading)
            cue_.reset();
    });
}

void QtSoundPlayer::play_sound(const std::string& name)
{
    // A request ends the cue still playing, even when it has nothing to play itself.
    effect_.stop();
    const QByteArray bytes = read_playable_cue(name);
    if (bytes.isEmpty())
        return;
    std::unique_ptr<SealedCue> cue = SealedCue::seal(bytes);
    if (!cue)
        return;
    // Qt keeps each sound it has loaded, or failed to load, under its URL and does not read
    // that URL again; a URL of the request's own makes it read this request's bytes.
    QUrl source = QUrl::fromLocalFile(cue->path());
    source.setQuery(QString::number(++requests_));
    // Qt lets go of the last source only once no load is in progress, so only now may its file
    // close: closed sooner, its descriptor's number could be reused and lead Qt to another file.
    effect_.setSource(source);
    cue_ = std::move(cue);
    effect_.play();
}

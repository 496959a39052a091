// The system's sound player: plays a WAV cue through Qt Multimedia without waiting for it.
#pragma once

#include "sealed_cue.h"
#include "sound_player.h"

#include <QSoundEffect>

#include <memory>

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();

    void play_sound(const std::string& name) override;

    // The one effect that plays every cue; tests read its source, status and playing flag.
    const QSoundEffect& effect() const { return effect_; }

private:
    // The bytes of the effect's source while Qt reads them.
    std::unique_ptr<SealedCue> cue_;
    QSoundEffect effect_;
    quint64 requests_ = 0;
};

// The system's sound player: plays a WAV cue through Qt Multimedia without waiting for it.
#pragma once

#include "sound_player.h"

#include <memory>

class QSoundEffect;

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void play_sound(const std::string& name) override;

private:
    std::unique_ptr<QSoundEffect> playing_;
};

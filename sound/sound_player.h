// The sound cue player: plays a named WAV file in the background and returns at once.
#pragma once

#include <string>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // A missing or unplayable file plays nothing, and no other sound takes its place.
    virtual void play_sound(const std::string& name) = 0;
};

// A sound player for tests: records every cue asked for and plays nothing.
#pragma once

#include "sound_player.h"

#include <string>
#include <vector>

class RecordingSound final : public SoundPlayer {
public:
    void play_sound(const std::string& name) override { played.push_back(name); }

    std::vector<std::string> played;
};

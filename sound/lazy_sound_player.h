// The game's sound player: leaves Qt Multimedia unloaded until a cue can play, since loading it
// costs start-up time and memory that a game without sound files need not pay.
#pragma once

#include "sound_player.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>

// The player of the sound module at the first of the paths that holds one, or null when none does.
// The module stays loaded to the end of the process, so the player may outlive this call.
std::unique_ptr<SoundPlayer> load_sound_module(const QStringList& paths);

// The player of the module next to the program, else of the one where the program is installed.
std::unique_ptr<SoundPlayer> load_program_sound_module();

class LazySoundPlayer final : public SoundPlayer {
public:
    // Gives the player that plays the cues, or null when there is none to be had.
    using Loader = std::function<std::unique_ptr<SoundPlayer>()>;

    explicit LazySoundPlayer(Loader load = load_program_sound_module);

    void play_sound(const std::string& name) override;

private:
    // Empty once it has been called: a module that failed to load is not tried again.
    Loader load_;
    std::unique_ptr<SoundPlayer> player_;
};

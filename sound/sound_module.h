// The entry point of the sound module, the shared library that holds all of the game's Qt Multimedia code.
#pragma once

#include "sound_player.h"

#include <QtGlobal>

// A new player that plays cues through Qt Multimedia, owned by the caller. The module comes from
// the program's own build, so a C++ object may cross between the two.
extern "C" Q_DECL_EXPORT SoundPlayer* zelmora_sound_player();

inline constexpr char sound_module_entry[] = "zelmora_sound_player";

// The entry point of the sound module, the shared library that holds all of the game's Qt Multimedia code.
#include "sound_module.h"

#include "qt_sound_player.h"

SoundPlayer* zelmora_sound_player()
{
    return new QtSoundPlayer;
}

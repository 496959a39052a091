// Finds the file a sound cue names and tells whether Qt Multimedia can load it in full.
#pragma once

#include <QString>

// The file a bare cue name stands for at this moment: the one in the working directory,
// else the one next to the program; empty when neither directory holds a readable file of
// that name.
QString find_cue_file(const QString& name);

// Whether the file is a PCM WAV file that Qt Multimedia's WAV reader loads to the end.
bool is_playable_wav(const QString& path);

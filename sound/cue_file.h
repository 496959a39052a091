// Finds the file a sound cue names and reads it once, keeping it only when Qt Multimedia plays it
// safely.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// What a cue file may hold for Qt Multimedia to play it safely.
namespace cue_limits {

// Qt's PulseAudio output hands on sound in blocks of 20 ms and divides by a block's size, which
// is no byte at all below 50 Hz; real sound starts at a few thousand.
inline constexpr quint32 lowest_rate = 1000;
// The highest rate and the most channels that PulseAudio takes.
inline constexpr quint32 highest_rate = 384000;
inline constexpr quint16 most_channels = 8;
// Qt reads the whole sound before it plays and holds up the next request until it has, so a
// longer one would stall the window; it also counts the bytes in 32 bits. It reads 24-bit
// samples three bytes at a time, many times slower than the others.
inline constexpr qint64 longest_samples = 8 * 1024 * 1024;
inline constexpr qint64 longest_24_bit_samples = 2 * 1024 * 1024;

} // namespace cue_limits

// The file a bare cue name stands for at this moment: the one in the working directory,
// else the one next to the program; empty when neither directory holds a readable file of
// that name.
QString find_cue_file(const QString& name);

// The file's bytes up to the end of its samples, read through one open descriptor, when it is a
// PCM WAV file that Qt Multimedia loads to the end, quickly and without fault; empty otherwise.
QByteArray read_playable_wav(const QString& path);

// The checked bytes of the file that the cue names now; empty when none can play.
QByteArray read_playable_cue(const std::string& name);

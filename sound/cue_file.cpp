// Finds the file a sound cue names and tells whether Qt Multimedia can load it in full.
#include "cue_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

// Qt's WAV reader skips a chunk it does not use with one read of at most 16 KiB and then
// waits for the rest of it forever.
constexpr qint64 longest_skipped_chunk = 16384;

constexpr qint64 chunk_header_size = 8;
constexpr qint64 pcm_format_size = 16;
constexpr quint16 pcm_format_tag = 1;

// The bytes of one frame of the PCM format chunk that starts at the file's position, or 0
// when the format is not PCM with a sample size Qt reads.
int pcm_frame_bytes(QFile& file, qint64 length)
{
    char format[pcm_format_size];
    if (length < pcm_format_size || file.read(format, pcm_format_size) != pcm_format_size)
        return 0;
    const auto tag = qFromLittleEndian<quint16>(format);
    const auto channels = qFromLittleEndian<quint16>(format + 2);
    const auto rate = qFromLittleEndian<quint32>(format + 4);
    const auto bits = qFromLittleEndian<quint16>(format + 14);
    if (tag != pcm_format_tag || channels == 0 || rate == 0)
        return 0;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    return channels * bits / 8;
}

} // namespace

QString find_cue_file(const QString& name)
{
    for (const QString& dir : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo file(QDir(dir), name);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

// Qt 6.4's reader waits for good on a file that ends early, and the next sound Qt lets go of
// then blocks the program for good too; so the chunks are walked here as that reader walks
// them (without the pad byte after an odd length), and only a file it reads to the end passes.
bool is_playable_wav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char riff[12];
    if (file.read(riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    int frame_bytes = 0;
    for (;;) {
        char header[chunk_header_size];
        if (file.read(header, chunk_header_size) != chunk_header_size)
            return false;
        const qint64 length = qFromLittleEndian<quint32>(header + 4);
        const qint64 body = file.pos();
        if (length > file.size() - body)
            return false;
        if (frame_bytes > 0 && std::memcmp(header, "data", 4) == 0)
            return length > 0 && length % frame_bytes == 0;
        if (chunk_header_size + length > longest_skipped_chunk)
            return false;
        if (frame_bytes == 0 && std::memcmp(header, "fmt ", 4) == 0) {
            frame_bytes = pcm_frame_bytes(file, length);
            if (frame_bytes == 0)
                return false;
        }
        if (!file.seek(body + length))
            return false;
    }
}

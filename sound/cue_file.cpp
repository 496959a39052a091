// Finds the file a sound cue names and reads it once, keeping it only when Qt Multimedia plays it
// safely.
#include "cue_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's WAV reader skips a chunk it does not use with one read of at most 16 KiB and then
// waits for the rest of it forever.
constexpr qint64 longest_skipped_chunk = 16384;
// Real files carry a few short chunks before their samples; this bounds what is read for them.
constexpr qint64 longest_header = 65536;

constexpr qint64 riff_header_size = 12;
constexpr qint64 chunk_header_size = 8;
constexpr qint64 pcm_format_size = 16;
constexpr quint16 pcm_format_tag = 1;

struct PcmFormat {
    int frame_bytes = 0;
    qint64 longest_samples = 0;
};

// The frame size and the longest samples of a PCM format chunk's body; no frame when it is not a
// format that Qt plays.
PcmFormat pcm_format(const QByteArray& format)
{
    if (format.size() < pcm_format_size)
        return {};
    const auto tag = qFromLittleEndian<quint16>(format.constData());
    const auto channels = qFromLittleEndian<quint16>(format.constData() + 2);
    const auto rate = qFromLittleEndian<quint32>(format.constData() + 4);
    const auto bits = qFromLittleEndian<quint16>(format.constData() + 14);
    if (tag != pcm_format_tag || channels == 0 || channels > cue_limits::most_channels)
        return {};
    if (rate < cue_limits::lowest_rate || rate > cue_limits::highest_rate)
        return {};
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    return {channels * bits / 8,
            bits == 24 ? cue_limits::longest_24_bit_samples : cue_limits::longest_samples};
}

// Opens without waiting, so that a pipe put in the file's place cannot hold the window up, and
// takes only a regular file.
bool open_regular_file(QFile& file, const QString& path)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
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
QByteArray read_playable_wav(const QString& path)
{
    QFile file;
    if (!open_regular_file(file, path))
        return {};
    QByteArray bytes = file.read(riff_header_size);
    if (bytes.size() != riff_header_size || !bytes.startsWith("RIFF")
        || bytes.sliced(8) != "WAVE")
        return {};
    PcmFormat pcm;
    for (;;) {
        const QByteArray header = file.read(chunk_header_size);
        if (header.size() != chunk_header_size)
            return {};
        const qint64 length = qFromLittleEndian<quint32>(header.constData() + 4);
        const bool samples = pcm.frame_bytes > 0 && header.startsWith("data");
        if (samples && (length == 0 || length > pcm.longest_samples || length % pcm.frame_bytes != 0))
            return {};
        if (!samples
            && (chunk_header_size + length > longest_skipped_chunk
                || bytes.size() + chunk_header_size + length > longest_header))
            return {};
        bytes += header;
        const qsizetype body = bytes.size();
        bytes.resize(body + length);
        if (file.read(bytes.data() + body, length) != length)
            return {};
        if (samples)
            return bytes;
        if (pcm.frame_bytes == 0 && header.startsWith("fmt ")) {
            pcm = pcm_format(bytes.sliced(body));
            if (pcm.frame_bytes == 0)
                return {};
        }
    }
}

QByteArray read_playable_cue(const std::string& name)
{
    const QString path = find_cue_file(QString::fromLocal8Bit(name.c_str()));
    return path.isEmpty() ? QByteArray() : read_playable_wav(path);
}

// A cue's checked bytes in an anonymous in-memory file that no one can change.
#include "sealed_cue.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool write_all(int descriptor, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, at, static_cast<size_t>(left));
        if (written <= 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

std::unique_ptr<SealedCue> SealedCue::seal(const QByteArray& bytes)
{
    const int descriptor = ::memfd_create("zelmora-cue", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return nullptr;
    // Owned from here, so that every way out closes it.
    std::unique_ptr<SealedCue> cue(new SealedCue(descriptor));
    if (!write_all(descriptor, bytes)
        || ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL)
            != 0)
        return nullptr;
    return cue;
}

SealedCue::SealedCue(int descriptor)
    : descriptor_(descriptor)
{
}

SealedCue::~SealedCue()
{
    ::close(descriptor_);
}

QString SealedCue::path() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
}

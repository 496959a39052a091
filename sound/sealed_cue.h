// A cue's checked bytes in an anonymous in-memory file that no one can change, which Qt
// Multimedia reads by path; so Qt plays the very bytes that were checked, and nothing is written
// where a player would find it.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class SealedCue {
public:
    // Null when the system gives no such file.
    static std::unique_ptr<SealedCue> seal(const QByteArray& bytes);

    ~SealedCue();
    SealedCue(const SealedCue&) = delete;
    SealedCue& operator=(const SealedCue&) = delete;

    // A path of this process that opens the file anew, from its first byte.
    QString path() const;

private:
    explicit SealedCue(int descriptor);

    int descriptor_;
};

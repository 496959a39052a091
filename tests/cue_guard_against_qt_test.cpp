// The cue file guard against Qt Multimedia's real loader, each load in a process of its own: over
// seeded damage to good files, the guard may refuse what Qt would load, but never keeps a file on
// which Qt hangs, crashes or fails.
#include "cue_file.h"
#include "wav_bytes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A batch of loads that takes longer than the first holds one that never ends, or one held up
// by a busy machine; a load retried that takes longer than the second never ends.
constexpr int patience_ms = 2000;
constexpr int patience_retried_ms = 20000;
constexpr std::size_t loads_at_once = 32;

enum class QtLoad { ready, failed, crashed, hung };

const char* name(QtLoad load)
{
    constexpr std::array names = {"ready", "failed", "crashed", "hung"};
    return names[static_cast<std::size_t>(load)];
}

struct Damaged {
    std::string what;
    QByteArray bytes;
};

// The size fields of a file with a chunk before its samples: RIFF, fmt, LIST and data.
constexpr std::array<qsizetype, 4> size_fields = {4, 16, 40, 56};

std::vector<Damaged> damaged_files(unsigned seed, int count)
{
    const std::array<QByteArray, 4> good = {
        riff(format(1, 1, 16) + chunk("LIST", silence(8)) + chunk("data", silence(1600))),
        riff(format(1, 2, 24) + chunk("LIST", silence(8)) + chunk("data", silence(1200))),
        riff(format(1, 2, 8) + chunk("LIST", silence(8)) + chunk("data", silence(800))),
        riff(format(1, 1, 32) + chunk("LIST", silence(8)) + chunk("data", silence(800))),
    };
    std::mt19937 random(seed);
    std::vector<Damaged> files;
    for (int i = 0; i < count; ++i) {
        const std::size_t base = random() % good.size();
        QByteArray bytes = good[base];
        std::string what = "file " + std::to_string(base);
        switch (random() % 3) {
        case 0: {
            const qsizetype length = static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size()));
            bytes.truncate(length);
            what += " cut to " + std::to_string(length) + " bytes";
            break;
        }
        case 1: {
            const qsizetype at = size_fields[random() % size_fields.size()];
            const quint32 old_size = qFromLittleEndian<quint32>(bytes.constData() + at);
            const std::array<quint32, 8> sizes = {0u, 1u, old_size - 1, old_size + 1, old_size + 3,
                                                  0x7FFFFFFFu, 0xFFFFFFFFu, quint32(random())};
            const quint32 size = sizes[random() % sizes.size()];
            qToLittleEndian(size, bytes.data() + at);
            what += " with size " + std::to_string(size) + " at " + std::to_string(at);
            break;
        }
        default: {
            const qsizetype bit = static_cast<qsizetype>(random() % (8 * 64));
            bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
            what += " with bit " + std::to_string(bit) + " flipped";
            break;
        }
        }
        files.push_back({what, bytes});
    }
    return files;
}

// Loads the files through Qt, a batch of processes at a time, all given the same deadline.
std::vector<QtLoad> qt_loads(const std::vector<QString>& paths, int patience_ms)
{
    std::vector<QtLoad> loads;
    for (std::size_t first = 0; first < paths.size(); first += loads_at_once) {
        std::vector<std::unique_ptr<QProcess>> batch;
        for (std::size_t i = first; i < paths.size() && i < first + loads_at_once; ++i) {
            batch.push_back(std::make_unique<QProcess>());
            batch.back()->setStandardErrorFile(QProcess::nullDevice());
            batch.back()->start(QStringLiteral(WAV_LOAD_PROBE), {paths[i]});
        }
        const QDeadlineTimer patience(patience_ms);
        for (const auto& probe : batch) {
            if (!probe->waitForFinished(static_cast<int>(patience.remainingTime()))) {
                probe->kill();
                probe->waitForFinished();
                loads.push_back(QtLoad::hung);
            } else if (probe->exitStatus() == QProcess::CrashExit) {
                loads.push_back(QtLoad::crashed);
            } else {
                loads.push_back(probe->exitCode() == 0 ? QtLoad::ready : QtLoad::failed);
            }
        }
    }
    return loads;
}

} // namespace

TEST(CueGuardAgainstQt, KeepsNoDamagedFileThatQtCannotLoad)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::vector<Damaged> files = damaged_files(7, 64);
    std::vector<QString> paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        paths.push_back(directory.filePath(QStringLiteral("CUE-%1.WAV").arg(i)));
        QFile file(paths.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(files[i].bytes) == files[i].bytes.size());
    }

    std::vector<QtLoad> loads = qt_loads(paths, patience_ms);
    std::vector<std::size_t> kept;
    int not_loaded = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!read_playable_wav(paths[i]).isEmpty())
            kept.push_back(i);
        not_loaded += loads[i] != QtLoad::ready ? 1 : 0;
    }
    // A kept file whose load ran out of time in a crowded batch gets a second, patient try.
    std::vector<std::size_t> retried;
    std::vector<QString> retried_paths;
    for (const std::size_t i : kept) {
        if (loads[i] == QtLoad::hung) {
            retried.push_back(i);
            retried_paths.push_back(paths[i]);
        }
    }
    const std::vector<QtLoad> retries = qt_loads(retried_paths, patience_retried_ms);
    for (std::size_t r = 0; r < retried.size(); ++r)
        loads[retried[r]] = retries[r];
    for (const std::size_t i : kept)
        EXPECT_EQ(loads[i], QtLoad::ready) << files[i].what << ": Qt's load " << name(loads[i]);
    // The damage both spares files that play and gives files that Qt cannot load.
    EXPECT_FALSE(kept.empty());
    EXPECT_GT(not_loaded, 0);
}

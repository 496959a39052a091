// Tests of the system's sound player: where a cue's file is found, which files go to Qt, what a
// request does, and when the module that plays through Qt is loaded.
#include "cue_file.h"
#include "lazy_sound_player.h"
#include "qt_sound_player.h"
#include "recording_sound.h"
#include "wav_bytes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSoundEffect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Half a minute or more of silence, still playing whenever a test looks.
QByteArray long_cue(int seconds = 30)
{
    return tone(1, 16, 8000, 8000 * 2 * seconds);
}

struct WavCase {
    const char* what;
    QByteArray bytes;
    bool playable;
};

using cue_limits::highest_rate;
using cue_limits::longest_24_bit_samples;
using cue_limits::longest_samples;
using cue_limits::lowest_rate;
using cue_limits::most_channels;

// The unplayable ones include every kind that Qt's WAV reader waits on forever, or that Qt's
// sound output divides by zero on, and every one that takes Qt long to read.
std::vector<WavCase> wav_cases()
{
    const QByteArray good = short_cue();
    QByteArray big_endian = good;
    big_endian.replace(0, 4, "RIFX");
    QByteArray twelve_bits = good;
    twelve_bits[34] = 12;
    return {
        {"16-bit mono", good, true},
        {"8-bit stereo", riff(format(1, 2, 8) + chunk("data", QByteArray(800, '\x80'))), true},
        {"24-bit stereo", tone(2, 24, 8000, 1200), true},
        {"32-bit mono", tone(1, 32, 8000, 800), true},
        {"the lowest rate", tone(1, 16, lowest_rate, 200), true},
        {"the highest rate", tone(2, 16, highest_rate, 4000), true},
        {"the most channels", tone(most_channels, 16, 48000, 1600), true},
        {"the longest samples", tone(1, 8, 8000, longest_samples), true},
        {"the longest 24-bit samples", tone(1, 24, 8000, longest_24_bit_samples / 3 * 3), true},
        {"a 16 KiB chunk before the samples",
         riff(format(1, 1, 16) + chunk("LIST", silence(16384 - 8)) + chunk("data", silence(800))), true},
        {"an empty file", QByteArray(), false},
        {"only the first four bytes", "RIFF", false},
        {"text", "This file holds no sound at all, only some words.", false},
        {"big-endian RIFX", big_endian, false},
        {"32-bit float samples", riff(format(3, 1, 32) + chunk("data", silence(800))), false},
        {"an extensible format header", riff(format(0xFFFE, 1, 16) + chunk("data", silence(800))), false},
        {"12-bit samples", twelve_bits, false},
        {"no channels", tone(0, 16, 8000, 800), false},
        {"one channel too many", tone(most_channels + 1, 16, 48000, 1800), false},
        {"a rate of 1 Hz", tone(1, 16, 1, 800), false},
        {"a rate of 49 Hz", tone(1, 8, 49, 800), false},
        {"a rate of 50 Hz", tone(1, 8, 50, 800), false},
        {"a rate just under the lowest", tone(1, 16, lowest_rate - 1, 200), false},
        {"a rate just over the highest", tone(2, 16, highest_rate + 1, 4000), false},
        {"the largest rate the header holds", tone(1, 16, 0xFFFFFFFF, 800), false},
        {"a byte of samples over the longest", tone(1, 8, 8000, longest_samples + 1), false},
        {"a sample over the longest 24-bit samples",
         tone(1, 24, 8000, longest_24_bit_samples / 3 * 3 + 3), false},
        {"samples before the format", riff(chunk("data", silence(800)) + format(1, 1, 16)), false},
        {"no samples", riff(format(1, 1, 16)), false},
        {"an empty run of samples", tone(1, 16, 8000, 0), false},
        {"samples cut short", good.left(good.size() - 100), false},
        {"half a sample at the end", riff(format(1, 1, 16) + chunk("data", silence(801))), false},
        {"a chunk before the samples over 16 KiB",
         riff(format(1, 1, 16) + chunk("LIST", silence(16384 - 7)) + chunk("data", silence(800))), false},
        {"chunks before the samples over 64 KiB in all",
         riff(format(1, 1, 16) + chunk("LIST", silence(16000)) + chunk("LIST", silence(16000))
              + chunk("LIST", silence(16000)) + chunk("LIST", silence(16000))
              + chunk("LIST", silence(2000)) + chunk("data", silence(800))),
         false},
    };
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Runs each test in an empty working directory of its own.
class InEmptyWorkingDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(directory_.path()));
    }

    void TearDown() override { QDir::setCurrent(previous_); }

    QString here(const QString& name) const { return QDir(directory_.path()).filePath(name); }

private:
    QTemporaryDir directory_;
    QString previous_;
};

class CueLookup : public InEmptyWorkingDirectory {
protected:
    void TearDown() override
    {
        QFile::remove(next_to_program());
        InEmptyWorkingDirectory::TearDown();
    }

    // Named after the process, since test processes run side by side in one program directory.
    const QString name = QStringLiteral("CUE-%1.WAV").arg(QCoreApplication::applicationPid());

    QString next_to_program() const { return QDir(QCoreApplication::applicationDirPath()).filePath(name); }
};

TEST_F(CueLookup, TakesTheWorkingDirectoryFirstAndLooksAgainAtEachRequest)
{
    EXPECT_TRUE(find_cue_file(name).isEmpty());

    ASSERT_TRUE(write_file(next_to_program(), short_cue()));
    EXPECT_EQ(canonical(find_cue_file(name)), canonical(next_to_program()));

    ASSERT_TRUE(write_file(here(name), short_cue()));
    EXPECT_EQ(canonical(find_cue_file(name)), canonical(here(name)));

    ASSERT_TRUE(QFile::remove(here(name)));
    EXPECT_EQ(canonical(find_cue_file(name)), canonical(next_to_program()));
}

TEST_F(CueLookup, PassesOverADirectoryOfTheCuesName)
{
    ASSERT_TRUE(QDir().mkdir(here(name)));
    EXPECT_TRUE(find_cue_file(name).isEmpty());

    ASSERT_TRUE(write_file(next_to_program(), short_cue()));
    EXPECT_EQ(canonical(find_cue_file(name)), canonical(next_to_program()));
}

using PlayableWav = InEmptyWorkingDirectory;

TEST_F(PlayableWav, KeepsOnlyPcmFilesThatQtReadsToTheEndQuickly)
{
    for (const WavCase& wav : wav_cases()) {
        ASSERT_TRUE(write_file(here("CUE.WAV"), wav.bytes));
        EXPECT_EQ(read_playable_wav(here("CUE.WAV")), wav.playable ? wav.bytes : QByteArray())
            << wav.what;
    }
    EXPECT_TRUE(read_playable_wav(here("MISSING.WAV")).isEmpty());
    ASSERT_TRUE(QDir().mkdir(here("DIRECTORY.WAV")));
    EXPECT_TRUE(read_playable_wav(here("DIRECTORY.WAV")).isEmpty());
}

TEST_F(PlayableWav, KeepsNothingOfAFileAfterItsSamples)
{
    const QByteArray cue = short_cue();
    ASSERT_TRUE(write_file(here("CUE.WAV"), cue + chunk("LIST", silence(100000))));
    EXPECT_EQ(read_playable_wav(here("CUE.WAV")), cue);
}

// Samples of 2 GiB and more make Qt's byte count overflow; sparse files give the sizes at once.
TEST_F(PlayableWav, RefusesHugeSamplesWithoutReadingThem)
{
    for (const quint32 samples : {0x7FFFFFFEu, 0x80000000u, 0xC0000000u, 0xFFFFFFFEu}) {
        const QByteArray header
            = riff(format(1, 2, 16) + chunk("data", QByteArray())).left(44);
        QByteArray sized = header;
        qToLittleEndian(samples, sized.data() + 40);
        QFile file(here("HUGE.WAV"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(sized), sized.size());
        ASSERT_TRUE(file.resize(sized.size() + samples)) << samples;
        file.close();

        EXPECT_TRUE(read_playable_wav(here("HUGE.WAV")).isEmpty()) << samples;
    }
}

// A pipe opened for reading waits for a writer, and would hold the window up until one came.
TEST_F(PlayableWav, RefusesAPipeWithoutWaitingForIt)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(here("PIPE.WAV")).constData(), 0600), 0);
    EXPECT_TRUE(read_playable_wav(here("PIPE.WAV")).isEmpty());
}

// Collects what Qt logs while it lives.
class MessageLog {
public:
    MessageLog()
    {
        messages.clear();
        previous_ = qInstallMessageHandler(&MessageLog::record);
    }
    ~MessageLog() { qInstallMessageHandler(previous_); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    static inline QStringList messages;

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); }

    QtMessageHandler previous_ = nullptr;
};

// Lets the event loop run until the condition holds; false when it still fails after a long while.
bool settles(const std::function<bool()>& condition)
{
    const QDeadlineTimer patience(20'000);
    while (!condition() && !patience.hasExpired())
        QTest::qWait(10);
    return condition();
}

// Unit tests mostly run with no sound server, where a loaded cue reports ready and plays on
// without end; with one, the cues are silent, and long where a test needs one still playing.
class QtSoundPlayerTest : public InEmptyWorkingDirectory {
protected:
    void SetUp() override
    {
        InEmptyWorkingDirectory::SetUp();
        // A request that blocks for good would stall the whole run; this ends it instead.
        std::signal(SIGALRM, [](int) {
            static const char message[] = "A sound request never returned.\n";
            [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
            _exit(EXIT_FAILURE);
        });
        alarm(120);
    }

    void TearDown() override
    {
        alarm(0);
        InEmptyWorkingDirectory::TearDown();
    }

    bool ready(const QtSoundPlayer& player)
    {
        return settles([&] { return player.effect().status() == QSoundEffect::Ready; });
    }

    // What Qt reads at the effect's source.
    static QByteArray source_bytes(const QtSoundPlayer& player)
    {
        QFile file(player.effect().source().toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(QtSoundPlayerTest, ReturnsBeforeTheCueHasLoadedAndPlaysItOnceLoaded)
{
    QtSoundPlayer player;
    for (const WavCase& wav : wav_cases()) {
        if (!wav.playable)
            continue;
        ASSERT_TRUE(write_file(here("CUE.WAV"), wav.bytes));

        player.play_sound("CUE.WAV");

        EXPECT_EQ(player.effect().status(), QSoundEffect::Loading) << wav.what;
        EXPECT_TRUE(player.effect().isPlaying()) << wav.what;
        EXPECT_EQ(source_bytes(player), wav.bytes) << wav.what;
        EXPECT_TRUE(ready(player)) << wav.what;
    }
}

TEST_F(QtSoundPlayerTest, StartsNothingAndSaysNothingForAMissingOrUnplayableCue)
{
    ASSERT_TRUE(QDir().mkdir(here("DIRECTORY.WAV")));
    std::vector<std::string> names = {"MISSING.WAV", "DIRECTORY.WAV"};
    for (const WavCase& wav : wav_cases()) {
        if (wav.playable)
            continue;
        const std::string name = "CUE-" + std::to_string(names.size()) + ".WAV";
        ASSERT_TRUE(write_file(here(QString::fromStdString(name)), wav.bytes));
        names.push_back(name);
    }
    // Earlier tests' pending events are not this test's to log.
    QCoreApplication::processEvents();

    for (const std::string& name : names) {
        QtSoundPlayer player;
        MessageLog log;

        EXPECT_NO_THROW(player.play_sound(name)) << name;
        QCoreApplication::processEvents();

        EXPECT_FALSE(player.effect().isPlaying()) << name;
        EXPECT_EQ(player.effect().status(), QSoundEffect::Null) << name;
        EXPECT_TRUE(MessageLog::messages.isEmpty()) << name << ": " << MessageLog::messages.join('\n').toStdString();
    }
}

TEST_F(QtSoundPlayerTest, ARequestEndsTheCueStillPlaying)
{
    ASSERT_TRUE(write_file(here("FIRST.WAV"), long_cue()));
    ASSERT_TRUE(write_file(here("SECOND.WAV"), long_cue(31)));
    QtSoundPlayer player;
    player.play_sound("FIRST.WAV");
    ASSERT_TRUE(ready(player));
    ASSERT_TRUE(player.effect().isPlaying());

    // Twice in quick succession, while the first cue plays and then while the second loads.
    player.play_sound("SECOND.WAV");
    player.play_sound("SECOND.WAV");
    EXPECT_EQ(source_bytes(player), long_cue(31));
    EXPECT_TRUE(ready(player));
    EXPECT_TRUE(player.effect().isPlaying());

    player.play_sound("MISSING.WAV");
    EXPECT_FALSE(player.effect().isPlaying());
}

TEST_F(QtSoundPlayerTest, PlaysACueOnceAGoodFileTakesTheBadOnesPlace)
{
    struct BadCue {
        const char* what;
        std::function<bool(const QString&)> make;
    };
    const std::vector<BadCue> bad_cues = {
        {"missing", [](const QString&) { return true; }},
        {"a directory", [](const QString& path) { return QDir().mkdir(path); }},
        {"text", [](const QString& path) { return write_file(path, "no sound here"); }},
        {"cut short", [](const QString& path) { return write_file(path, short_cue().left(100)); }},
    };
    const QString path = here("CUE.WAV");
    const auto clear = [&] {
        QDir().rmdir(path);
        QFile::remove(path);
        return !QFileInfo::exists(path);
    };
    for (const BadCue& bad : bad_cues) {
        ASSERT_TRUE(clear() && bad.make(path)) << bad.what;
        QtSoundPlayer player;
        player.play_sound("CUE.WAV");
        EXPECT_FALSE(player.effect().isPlaying()) << bad.what;

        ASSERT_TRUE(clear() && write_file(path, short_cue())) << bad.what;
        player.play_sound("CUE.WAV");
        EXPECT_TRUE(ready(player)) << bad.what;
    }
}

TEST_F(QtSoundPlayerTest, AFileThatCannotBeReadHoldsUpNoLaterCue)
{
    ASSERT_TRUE(write_file(here("GOOD.WAV"), short_cue()));
    for (const WavCase& wav : wav_cases()) {
        if (wav.playable)
            continue;
        ASSERT_TRUE(write_file(here("BAD.WAV"), wav.bytes));
        QtSoundPlayer player;
        player.play_sound("BAD.WAV");
        player.play_sound("GOOD.WAV");
        EXPECT_TRUE(ready(player)) << wav.what;

        // Qt lets go of a loaded cue only once no load is in progress, so a load stuck on the
        // bad file would block this request for good.
        player.play_sound("GOOD.WAV");
        EXPECT_TRUE(ready(player)) << wav.what;
    }
}

// A file cut short between the check and Qt's read would leave Qt waiting for good, and with it
// every later request.
TEST_F(QtSoundPlayerTest, PlaysTheBytesItCheckedWhateverTheFileBecomesAfterwards)
{
    const QString path = here("CUE.WAV");
    ASSERT_TRUE(write_file(path, long_cue()));
    QtSoundPlayer player;
    player.play_sound("CUE.WAV");
    ASSERT_TRUE(write_file(path, long_cue().left(100)));

    EXPECT_EQ(source_bytes(player), long_cue());
    EXPECT_TRUE(ready(player));
    ASSERT_TRUE(write_file(here("NEXT.WAV"), short_cue()));
    player.play_sound("NEXT.WAV");
    EXPECT_TRUE(ready(player));
}

TEST_F(QtSoundPlayerTest, NoOneCanChangeTheBytesQtReads)
{
    ASSERT_TRUE(write_file(here("CUE.WAV"), short_cue()));
    QtSoundPlayer player;
    player.play_sound("CUE.WAV");

    QFile source(player.effect().source().toLocalFile());
    EXPECT_FALSE(source.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && source.write("noise") > 0);
    EXPECT_FALSE(source.resize(0));
    EXPECT_EQ(source_bytes(player), short_cue());
    EXPECT_TRUE(ready(player));
}

// The in-memory copies of cues that this process holds open. Qt's loader opens a copy by its
// path, which gives a descriptor of its own on the same copy, so copies count by inode.
std::size_t cue_copies()
{
    std::set<ino_t> copies;
    std::error_code unread;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::string target = std::filesystem::read_symlink(entry.path(), unread).string();
        struct stat status {};
        if (target.starts_with("/memfd:zelmora-cue") && ::stat(entry.path().c_str(), &status) == 0)
            copies.insert(status.st_ino);
    }
    return copies.size();
}

TEST_F(QtSoundPlayerTest, HoldsTheCopyOfACueOnlyWhileQtReadsIt)
{
    ASSERT_TRUE(write_file(here("CUE.WAV"), long_cue()));
    QtSoundPlayer player;
    player.play_sound("CUE.WAV");
    EXPECT_EQ(cue_copies(), 1u);
    player.play_sound("CUE.WAV");
    EXPECT_EQ(cue_copies(), 1u);

    ASSERT_TRUE(ready(player));
    EXPECT_TRUE(settles([] { return cue_copies() == 0u; }));
}

TEST_F(QtSoundPlayerTest, PlaysAFileThatQtFailedToReadBefore)
{
    const QString path = here("CUE.WAV");
    ASSERT_TRUE(write_file(path, "no sound here"));
    QSoundEffect failed;
    failed.setSource(QUrl::fromLocalFile(path));
    ASSERT_TRUE(settles([&] { return failed.status() == QSoundEffect::Error; }));

    ASSERT_TRUE(write_file(path, short_cue()));
    QtSoundPlayer player;
    player.play_sound("CUE.WAV");

    EXPECT_TRUE(ready(player));
}

// The game's player with a module of the test's own, which records the requests it is handed.
class LazySoundPlayerTest : public InEmptyWorkingDirectory {
protected:
    // Every cue that Qt cannot play, and names that stand for no file.
    std::vector<std::string> unplayable_cues()
    {
        std::vector<std::string> names = {"MISSING.WAV", "DIRECTORY.WAV"};
        EXPECT_TRUE(QDir().mkdir(here("DIRECTORY.WAV")));
        for (const WavCase& wav : wav_cases()) {
            if (wav.playable)
                continue;
            names.push_back("BAD-" + std::to_string(names.size()) + ".WAV");
            EXPECT_TRUE(write_file(here(QString::fromStdString(names.back())), wav.bytes));
        }
        return names;
    }

    int loads = 0;
    bool module_loads = true;
    RecordingSound* module_player = nullptr;
    LazySoundPlayer player{[this]() -> std::unique_ptr<SoundPlayer> {
        ++loads;
        if (!module_loads)
            return nullptr;
        auto made = std::make_unique<RecordingSound>();
        module_player = made.get();
        return made;
    }};
};

TEST_F(LazySoundPlayerTest, LoadsNoModuleForACueThatCannotPlay)
{
    for (const std::string& name : unplayable_cues()) {
        EXPECT_NO_THROW(player.play_sound(name)) << name;
        EXPECT_EQ(loads, 0) << name;
    }
}

TEST_F(LazySoundPlayerTest, LoadsTheModuleOnceAtTheFirstPlayableCueAndHandsItEveryRequest)
{
    const std::vector<std::string> unplayable = unplayable_cues();
    player.play_sound("MISSING.WAV");
    ASSERT_TRUE(write_file(here("CUE.WAV"), short_cue()));

    player.play_sound("CUE.WAV");
    ASSERT_EQ(loads, 1);
    ASSERT_NE(module_player, nullptr);
    EXPECT_EQ(module_player->played, std::vector<std::string>{"CUE.WAV"});

    // The module's player ends the cue still playing at these, so they must reach it.
    for (const std::string& name : unplayable)
        player.play_sound(name);
    player.play_sound("CUE.WAV");

    std::vector<std::string> handed = {"CUE.WAV"};
    handed.insert(handed.end(), unplayable.begin(), unplayable.end());
    handed.push_back("CUE.WAV");
    EXPECT_EQ(module_player->played, handed);
    EXPECT_EQ(loads, 1);
}

TEST_F(LazySoundPlayerTest, AModuleThatDoesNotLoadIsTriedOnceAndPlaysNothing)
{
    module_loads = false;
    ASSERT_TRUE(write_file(here("CUE.WAV"), short_cue()));
    for (int request = 0; request < 3; ++request)
        EXPECT_NO_THROW(player.play_sound("CUE.WAV")) << request;
    EXPECT_EQ(loads, 1);
}

// The module's player is Qt's, and wants the same guard against a request that never returns.
class SoundModuleTest : public QtSoundPlayerTest { };

TEST_F(SoundModuleTest, TakesTheFirstPathThatHoldsTheModule)
{
    ASSERT_TRUE(write_file(here("libtext.so"), "no code here"));
    const std::unique_ptr<SoundPlayer> loaded = load_sound_module(
        {here("libmissing.so"), here("libtext.so"), QStringLiteral(SOUND_MODULE)});
    const auto* qt_player = dynamic_cast<const QtSoundPlayer*>(loaded.get());
    ASSERT_NE(qt_player, nullptr);

    ASSERT_TRUE(write_file(here("CUE.WAV"), short_cue()));
    loaded->play_sound("CUE.WAV");
    EXPECT_TRUE(ready(*qt_player));
}

TEST_F(SoundModuleTest, GivesNoPlayerWhenNoPathHoldsTheModule)
{
    ASSERT_TRUE(write_file(here("libtext.so"), "no code here"));
    // A library that loads but has no player to give.
    const QString qt_core
        = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath("libQt6Core.so.6");
    ASSERT_TRUE(QFileInfo::exists(qt_core)) << qt_core.toStdString();

    EXPECT_EQ(load_sound_module({}), nullptr);
    EXPECT_EQ(load_sound_module({here("libmissing.so"), here("libtext.so"), qt_core}), nullptr);
}

} // namespace

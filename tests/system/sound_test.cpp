// The two sound cues as recorded from the sink: the start-up cue within a second of start, the
// applause on the clicks of the last pair, and silence, with play going on, for a file that is
// missing, broken or a directory.
#include "system_test.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <chrono>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

enum class Cue { wave, missing, corrupt, directory, wave_next_to_program, rate_of_one_hertz, two_gib_of_samples };

struct SoundCase {
    const char* name;
    Cue cue;
};

bool audible(Cue cue)
{
    return cue == Cue::wave || cue == Cue::wave_next_to_program;
}

std::string case_name(const testing::TestParamInfo<SoundCase>& info)
{
    return info.param.name;
}

void PrintTo(const SoundCase& sound_case, std::ostream* out)
{
    *out << sound_case.name;
}

const SoundCase sound_cases[] = {
    {"Wave", Cue::wave},
    {"Missing", Cue::missing},
    {"Corrupt", Cue::corrupt},
    {"Directory", Cue::directory},
    {"WaveNextToProgram", Cue::wave_next_to_program},
    {"RateOfOneHertz", Cue::rate_of_one_hertz},
    {"TwoGibOfSamples", Cue::two_gib_of_samples},
};

constexpr qint64 seconds(double s)
{
    return static_cast<qint64>(s * Desktop::sample_rate);
}

void make_tone(const Desktop& desktop, const QString& file, double length)
{
    desktop.run(QStringLiteral("sox"),
                {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                 QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                 QStringLiteral("16"), file, QStringLiteral("synth"), QString::number(length),
                 QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
                 QStringLiteral("0.5")});
}

// Puts the cue file in place as the case asks, and gives the program to start.
QString prepare(const Desktop& desktop, const QString& name, Cue cue, double length)
{
    const QString program = QStringLiteral(ZELMORA_PROGRAM);
    if (cue != Cue::wave_next_to_program
        && QFileInfo::exists(QFileInfo(program).dir().filePath(name)))
        throw std::runtime_error(name.toStdString()
                                 + " lies next to the built program; take it away");
    const QString in_work = desktop.work().filePath(name);
    switch (cue) {
    case Cue::wave:
        make_tone(desktop, in_work, length);
        break;
    case Cue::missing:
        break;
    case Cue::corrupt: {
        // A wave's first chunk header, then noise that would be loud if it were ever played.
        make_tone(desktop, in_work, length);
        QFile file(in_work);
        if (!file.open(QIODevice::ReadWrite))
            throw std::runtime_error("cannot rewrite " + in_work.toStdString());
        QByteArray noise(static_cast<int>(file.size()) - 12, '\0');
        std::mt19937 random(1);
        for (char& byte : noise)
            byte = static_cast<char>(random());
        file.seek(12);
        file.write(noise);
        break;
    }
    case Cue::rate_of_one_hertz: {
        // Qt's sound output divides by the bytes of 20 ms, which hold no byte at this rate.
        make_tone(desktop, in_work, length);
        QFile file(in_work);
        const qint64 rate = file.open(QIODevice::ReadWrite) ? file.readAll().indexOf("fmt ") + 12 : -1;
        if (rate < 12 || !file.seek(rate) || file.write(QByteArray("\x01\x00\x00\x00", 4)) != 4)
            throw std::runtime_error("cannot rewrite " + in_work.toStdString());
        break;
    }
    case Cue::two_gib_of_samples: {
        // A sparse file, so that its 2 GiB take no room and no time to make.
        make_tone(desktop, in_work, 0.1);
        QFile file(in_work);
        const qint64 data = file.open(QIODevice::ReadWrite) ? file.readAll().indexOf("data") : -1;
        constexpr quint32 samples = 0x80000000u;
        QByteArray size(4, '\0');
        qToLittleEndian(samples, size.data());
        if (data < 12 || !file.seek(data + 4) || file.write(size) != 4
            || !file.resize(data + 8 + samples))
            throw std::runtime_error("cannot rewrite " + in_work.toStdString());
        break;
    }
    case Cue::directory:
        if (!desktop.work().mkdir(name))
            throw std::runtime_error("cannot make the directory " + in_work.toStdString());
        break;
    case Cue::wave_next_to_program: {
        // A copy of the program and its sound module, unchanged, in a directory of their own
        // with the cue beside them.
        QDir bin(desktop.own_file(QStringLiteral("bin")));
        const QString copy = bin.filePath(QStringLiteral("zelmora"));
        const QString module = QStringLiteral(ZELMORA_SOUND_MODULE);
        if (!QDir().mkpath(bin.path()) || !QFile::copy(program, copy)
            || !QFile::setPermissions(copy, QFileInfo(program).permissions())
            || !QFile::copy(module, bin.filePath(QFileInfo(module).fileName())))
            throw std::runtime_error("cannot copy the program to " + copy.toStdString());
        make_tone(desktop, bin.filePath(name), length);
        return copy;
    }
    }
    return program;
}

// Waits for the sink to fall silent, so that the next cue can be told from the last.
qint64 silence(const Desktop& desktop)
{
    const qint64 give_up = desktop.recorded() + seconds(30.0);
    for (;;) {
        const qint64 now = desktop.recorded();
        if (!desktop.first_sound(now - seconds(0.2), now))
            return now;
        if (now > give_up)
            throw std::runtime_error("the sink never fell silent");
        QThread::msleep(50);
    }
}

// A game that waits on its sound takes seconds to end, or never does.
void expect_prompt_clean_exit(Game& game)
{
    game.request_close();
    ASSERT_TRUE(game.wait_for_exit(std::chrono::seconds(5)))
        << "the program still runs five seconds after the close request";
    EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.process().exitCode(), 0);
}

class StartUpSound : public SystemTest, public testing::WithParamInterface<SoundCase> { };
class ApplauseSound : public SystemTest, public testing::WithParamInterface<SoundCase> { };

} // namespace

TEST_P(StartUpSound, PlaysWithinASecondOfStartOrNotAtAll)
{
    const QString program = prepare(desktop, QStringLiteral("CHARGE.WAV"), GetParam().cue, 1.0);
    desktop.start_recording();
    const qint64 start = desktop.recorded();
    Game game(desktop, program);
    game.wait_for(full_table, "a full table");

    const std::optional<double> sound = desktop.first_sound(start, start + seconds(2.0));
    if (audible(GetParam().cue)) {
        ASSERT_TRUE(sound) << "no sound in the two seconds after start";
        EXPECT_LT(*sound, 1.0);
    } else {
        EXPECT_FALSE(sound) << "sound " << *sound << " s after start";
    }

    // The game answers clicks all the same, and a close request at once.
    game.click_hint();
    game.wait_for([](const TableView& view) { return view.shown_count() == 50; }, "two cards gone");
    expect_prompt_clean_exit(game);
}

INSTANTIATE_TEST_SUITE_P(CueFiles, StartUpSound, testing::ValuesIn(sound_cases), case_name);

TEST_P(ApplauseSound, PlaysOnEachClickOfTheLastPairOnly)
{
    const QString program = prepare(desktop, QStringLiteral("APPLAUSE.WAV"), GetParam().cue, 0.3);
    desktop.start_recording();
    const qint64 start = desktop.recorded();
    Game game(desktop, program);
    const TableView table = game.wait_for(full_table, "a full table");
    const auto [first, second] = play_to_last_pair(game, table);
    const qint64 before_last_pair = desktop.recorded();
    const std::optional<double> early = desktop.first_sound(start, before_last_pair);
    EXPECT_FALSE(early) << "sound " << *early << " s after start, before the last pair";

    game.click_place(first);
    const TableView picked
        = game.wait_for([](const TableView& view) { return !view.framed().empty(); },
                        "a red frame on the last pair");
    EXPECT_EQ(picked.framed(), std::vector<int>{first}) << picked.dump();
    const std::optional<double> on_first
        = desktop.first_sound(before_last_pair, before_last_pair + seconds(1.5));

    const qint64 before_second = audible(GetParam().cue) ? silence(desktop) : desktop.recorded();
    game.click_place(second);
    const TableView empty = game.wait_for(
        [](const TableView& view) { return view.shown_count() == 0; }, "an empty table");
    EXPECT_EQ(empty.red_pixels(), 0) << "the frame stays on the empty table";
    const std::optional<double> on_second
        = desktop.first_sound(before_second, before_second + seconds(1.5));

    if (audible(GetParam().cue)) {
        ASSERT_TRUE(on_first) << "no sound after the click on one of the last two cards";
        EXPECT_LT(*on_first, 1.0);
        ASSERT_TRUE(on_second) << "no sound after the click that empties the table";
        EXPECT_LT(*on_second, 1.0);
    } else {
        EXPECT_FALSE(on_first) << "sound " << *on_first
                               << " s after the first click of the last pair";
        EXPECT_FALSE(on_second) << "sound " << *on_second << " s after the last click";
    }
    expect_prompt_clean_exit(game);
}

INSTANTIATE_TEST_SUITE_P(CueFiles, ApplauseSound, testing::ValuesIn(sound_cases), case_name);

// The game's sound player: leaves Qt Multimedia unloaded until a cue can play.
#include "lazy_sound_player.h"

#include "cue_file.h"
#include "sound_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <utility>

std::unique_ptr<SoundPlayer> load_sound_module(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Qt would unload the library at exit, in the midst of its own teardown; it stays to the
        // end of the process instead, as a linked library does.
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        const auto make
            = reinterpret_cast<decltype(&zelmora_sound_player)>(module.resolve(sound_module_entry));
        if (make != nullptr)
            return std::unique_ptr<SoundPlayer>(make());
    }
    return nullptr;
}

// Only these two absolute paths, so that no search path can put another library in its place.
std::unique_ptr<SoundPlayer> load_program_sound_module()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString module = QStringLiteral(ZELMORA_SOUND_MODULE);
    return load_sound_module({
        program.filePath(module),
        QDir::cleanPath(
            program.filePath(QStringLiteral(ZELMORA_INSTALLED_SOUND_MODULE_DIR "/") + module)),
    });
}

LazySoundPlayer::LazySoundPlayer(Loader load)
    : load_(std::move(load))
{
}

void LazySoundPlayer::play_sound(const std::string& name)
{
    if (!player_ && load_) {
        if (read_playable_cue(name).isEmpty())
            return;
        player_ = std::exchange(load_, nullptr)();
    }
    // Once there, the player has every request, since each one ends the cue still playing.
    if (player_)
        player_->play_sound(name);
}

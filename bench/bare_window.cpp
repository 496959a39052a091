// The floors for the start-up measurement: a Qt Widgets window with the game's title, place and
// size, built bare, with the game's two captioned buttons, or with those and the start-up cue
// played through Qt Multimedia.
#include "design.h"

#include <QApplication>
#include <QWidget>

#if BARE_WINDOW_BUTTONS
#include <QPushButton>
#endif
#if BARE_WINDOW_CUE
#include <QDir>
#include <QSoundEffect>
#include <QUrl>
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zelmora"));
    window.setGeometry(design::rect(design::window_left, design::window_top, design::client_width,
                                    design::client_height));
    window.setFixedSize(window.size());
#if BARE_WINDOW_BUTTONS
    QPushButton new_button(QStringLiteral("New"), &window);
    new_button.setGeometry(design::rect(design::new_left, design::button_top, design::button_width,
                                        design::button_height));
    QPushButton hint_button(QStringLiteral("Hint"), &window);
    hint_button.setGeometry(design::rect(design::hint_left, design::button_top,
                                         design::button_width, design::button_height));
#endif
#if BARE_WINDOW_CUE
    // Asked for before the window shows, as the game asks for it.
    QSoundEffect cue;
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("CHARGE.WAV"));
    cue.setSource(QUrl::fromLocalFile(file));
    cue.play();
#endif
    window.show();
    return app.exec();
}

// The real program on a private desktop: started unchanged, found by its window's title, looked
// at through screenshots and driven by the mouse and the keyboard as a player would.
#pragma once

#include "desktop.h"
#include "table_view.h"

#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

class Game {
public:
    // Starts the program in the desktop's working directory and waits for its window.
    explicit Game(Desktop& desktop, const QString& program = QStringLiteral(ZELMORA_PROGRAM));
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The client area's place on the screen and its size.
    QRect client_area() const;
    // A property of the window in 32-bit items; empty when the window has none.
    std::vector<std::uint32_t> property(const char* name) const;

    // The client area as the screen shows it now, in the screen's pixels.
    QImage screenshot() const;
    TableView view() const;
    // Looks again and again until `done` holds for what the table shows, twice in a row so that
    // no repaint is caught halfway; throws, with the last view, when it does not in good time.
    TableView wait_for(const std::function<bool(const TableView&)>& done,
                       const std::string& what) const;
    // The same for the client area at any scale, which must not change by a single pixel between
    // the two looks.
    QImage wait_for_screen(const std::function<bool(const QImage&)>& done,
                           const std::string& what) const;
    // Looks again and again for a while and gives every view that differs from `expected`.
    std::vector<TableView> changes_from(const TableView& expected) const;

    // A click at a point of the client area, in the screen's pixels.
    void click(QPoint client_point);
    void click_place(int place);
    void click_new();
    void click_hint();
    // Gives the window the keyboard focus, as a click on its title would, then presses the keys.
    void press_keys(const QStringList& keys);

    // The window manager's close request: WM_DELETE_WINDOW.
    void request_close();
    // Waits for the program to end; false when it still runs.
    bool wait_for_exit();
    bool wait_for_exit(std::chrono::milliseconds within);
    QProcess& process() { return program_.process(); }

private:
    void xdotool(const QStringList& arguments) const;

    Desktop& desktop_;
    Child program_;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> x_;
    std::uint32_t window_ = 0;
};

// Plays a full table down to its last pair through "Hint" and clicks, checking the table after
// every pair; gives the last pair's places, which are left for the caller to click.
std::pair<int, int> play_to_last_pair(Game& game, const TableView& start);

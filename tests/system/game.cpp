// The real program on a private desktop: started unchanged, found by its window's title, looked
// at through screenshots and driven by the mouse and the keyboard as a player would.
#include "game.h"

#include "x_window.h"

#include <QThread>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long anything that the program does in answer to an event may take to show.
constexpr auto patience = 30s;
// How long a view must stay as it was to count as unchanged.
constexpr auto quiet = 1s;

std::runtime_error failure(const std::string& what)
{
    return std::runtime_error(what);
}

bool same_table(const TableView& a, const TableView& b)
{
    // Only the buttons may change under a moving pointer.
    for (int y = 0; y < a.image().height(); ++y) {
        for (int x = 0; x < a.image().width(); ++x) {
            const QPoint point(x, y);
            if (table_layout::new_button.contains(point)
                || table_layout::hint_button.contains(point))
                continue;
            if (a.image().pixel(point) != b.image().pixel(point))
                return false;
        }
    }
    return true;
}

} // namespace

Game::Game(Desktop& desktop, const QString& program)
    : desktop_(desktop)
    , program_(program, {}, desktop.environment(), desktop.work().path(),
               desktop.own_file(QStringLiteral("program.log")),
               desktop.own_file(QStringLiteral("program.log")))
    , x_(xcb_connect(desktop.display().toLocal8Bit().constData(), nullptr), xcb_disconnect)
{
    if (xcb_connection_has_error(x_.get()))
        throw failure("cannot connect to the X server " + desktop.display().toStdString());
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline && program_.running()) {
        const auto found = desktop_.attempt(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(process().processId()),
             QStringLiteral("--name"), QStringLiteral("^Zelmora$")});
        if (found) {
            const QList<QByteArray> windows = found->trimmed().split('\n');
            if (windows.size() != 1)
                throw failure("more than one window is titled Zelmora");
            window_ = windows.front().toUInt();
            return;
        }
        QThread::msleep(20);
    }
    throw failure("no window titled Zelmora appeared:\n" + desktop_.logs());
}

Game::~Game() = default;

QRect Game::client_area() const
{
    xcb_connection_t* x = x_.get();
    const auto geometry = owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, window_), nullptr));
    if (!geometry)
        throw failure("the window has gone");
    const auto position = owned(xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window_, geometry->root, 0, 0), nullptr));
    if (!position)
        throw failure("the window has gone");
    return {position->dst_x, position->dst_y, geometry->width, geometry->height};
}

std::vector<std::uint32_t> Game::property(const char* name) const
{
    return window_property(x_.get(), window_, name);
}

QImage Game::screenshot() const
{
    xcb_connection_t* x = x_.get();
    const QSize size = client_area().size();
    const auto reply
        = owned(xcb_get_image_reply(x,
                                    xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0,
                                                  static_cast<std::uint16_t>(size.width()),
                                                  static_cast<std::uint16_t>(size.height()), ~0u),
                                    nullptr));
    if (!reply)
        throw failure("cannot take a screenshot of the window");
    // A depth-24 window on Xvfb comes as 32-bit pixels, blue first: Qt's RGB32 on this machine.
    const int length = xcb_get_image_data_length(reply.get());
    if (reply->depth != 24 || length != size.width() * size.height() * 4)
        throw failure("the screenshot is not in 32-bit pixels");
    const QImage image(xcb_get_image_data(reply.get()), size.width(), size.height(),
                       size.width() * 4, QImage::Format_RGB32);
    return image.copy();
}

TableView Game::view() const
{
    return TableView(screenshot());
}

TableView Game::wait_for(const std::function<bool(const TableView&)>& done,
                         const std::string& what) const
{
    const auto deadline = Clock::now() + patience;
    std::optional<TableView> last;
    for (;;) {
        TableView now = view();
        if (done(now) && last && same_table(*last, now))
            return now;
        last = done(now) ? std::optional(now) : std::nullopt;
        if (Clock::now() > deadline)
            throw failure("the table never showed " + what + "; it shows\n" + now.dump());
        QThread::msleep(20);
    }
}

QImage Game::wait_for_screen(const std::function<bool(const QImage&)>& done,
                             const std::string& what) const
{
    const auto deadline = Clock::now() + patience;
    QImage last;
    for (;;) {
        QImage now = screenshot();
        const bool shown = done(now);
        if (shown && now == last)
            return now;
        last = shown ? now : QImage();
        if (Clock::now() > deadline)
            throw failure("the window never showed " + what);
        QThread::msleep(20);
    }
}

std::vector<TableView> Game::changes_from(const TableView& expected) const
{
    std::vector<TableView> changed;
    const auto end = Clock::now() + quiet;
    while (Clock::now() < end) {
        TableView now = view();
        if (!same_table(now, expected))
            changed.push_back(now);
        QThread::msleep(50);
    }
    return changed;
}

void Game::xdotool(const QStringList& arguments) const
{
    desktop_.run(QStringLiteral("xdotool"), arguments);
}

void Game::click(QPoint client_point)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
             QString::number(client_point.x()), QString::number(client_point.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void Game::click_place(int place)
{
    click(table_layout::box(place).center());
}

void Game::click_new()
{
    click(table_layout::new_button.center());
}

void Game::click_hint()
{
    click(table_layout::hint_button.center());
}

void Game::press_keys(const QStringList& keys)
{
    // Qt ignores keys sent to a window by xdotool's --window; it takes them from the focus.
    xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                        QString::number(window_), QStringLiteral("key")}
            + keys);
}

void Game::request_close()
{
    ::request_close(x_.get(), window_);
}

bool Game::wait_for_exit()
{
    return wait_for_exit(patience);
}

bool Game::wait_for_exit(std::chrono::milliseconds within)
{
    return process().waitForFinished(static_cast<int>(within.count()));
}

std::pair<int, int> play_to_last_pair(Game& game, const TableView& start)
{
    const auto plan = plan_clearing(start.deal());
    if (!plan)
        throw failure("no way to clear this deal:\n" + start.dump());
    Shown shown = start.shown();
    for (std::size_t i = 0; i + 1 < plan->size(); ++i) {
        const Step& step = (*plan)[i];
        if (step.by_hint) {
            game.click_hint();
        } else {
            game.click_place(step.first);
            game.click_place(step.second);
        }
        shown.reset(static_cast<std::size_t>(step.first));
        shown.reset(static_cast<std::size_t>(step.second));
        // Every card still on the table stays where the deal put it.
        game.wait_for(
            [&](const TableView& view) {
                for (int p = 0; p < 52; ++p) {
                    const bool on_table = shown[static_cast<std::size_t>(p)];
                    if (view.card(p) != (on_table ? start.card(p) : TableView::gone))
                        return false;
                }
                return true;
            },
            "the pair at places " + std::to_string(step.first) + " and "
                + std::to_string(step.second)
                + (step.by_hint ? " taken off by Hint" : " taken off by clicks"));
    }
    return {plan->back().first, plan->back().second};
}

// The table as a screenshot of the window's client area shows it: the card in each box, the red
// frame, and the table's green between them.
#include "table_view.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Faces are compared inside this margin, clear of the box's border and of the red frame's line.
constexpr int inset = 5;

// The largest mean difference, per colour channel, between a box and the face it shows; faces
// of different cards differ by far more where their symbols and labels are drawn.
constexpr int same_face_mean_difference = 6;

QRect inner(const QRect& box)
{
    return box.adjusted(inset, inset, -inset, -inset);
}

// The game's faces as a box draws them: stretched, smoothly, to the box's size.
const std::array<QImage, 52>& faces()
{
    static const std::array<QImage, 52> drawn = [] {
        std::array<QImage, 52> result;
        for (int c = 0; c < 52; ++c) {
            char name[32];
            std::snprintf(name, sizeof name, "/faces/%02d.png", c);
            const QImage face(QStringLiteral(ZELMORA_ASSETS) + QString::fromLatin1(name));
            if (face.isNull())
                throw std::runtime_error(std::string("cannot read the face ") + name);
            QImage box(table_layout::box(0).size(), QImage::Format_RGB32);
            QPainter painter(&box);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(box.rect(), face.convertToFormat(QImage::Format_RGB32));
            result[static_cast<std::size_t>(c)] = box;
        }
        return result;
    }();
    return drawn;
}

long difference(const QImage& screen, const QRect& box, const QImage& face)
{
    const QRect area = inner(QRect(QPoint(0, 0), box.size()));
    long sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = screen.pixel(box.left() + x, box.top() + y);
            const QRgb b = face.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                + std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum;
}

bool all_of_colour(const QImage& image, const QRect& area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour.rgb())
                return false;
        }
    }
    return true;
}

int identify(const QImage& screen, const QRect& box)
{
    if (all_of_colour(screen, box, table_layout::green))
        return TableView::gone;
    const QRect area = inner(QRect(QPoint(0, 0), box.size()));
    const long limit
        = static_cast<long>(same_face_mean_difference) * 3 * area.width() * area.height();
    int best = TableView::unknown;
    long best_difference = limit + 1;
    for (int c = 0; c < 52; ++c) {
        const long d = difference(screen, box, faces()[static_cast<std::size_t>(c)]);
        if (d < best_difference) {
            best = c;
            best_difference = d;
        }
    }
    return best;
}

std::string card_name(int card)
{
    if (card == TableView::gone)
        return "..";
    if (card == TableView::unknown)
        return "??";
    static const std::array<const char*, 13> ranks{"2", "3",  "4", "5", "6", "7", "8",
                                                   "9", "10", "J", "D", "K", "A"};
    return std::string(ranks[static_cast<std::size_t>(card / 4)]) + "dhsc"[card % 4];
}

} // namespace

TableView::TableView(const QImage& client_area)
    : image_(client_area.convertToFormat(QImage::Format_RGB32))
{
    if (image_.size() != table_layout::client_size)
        throw std::runtime_error("the screenshot is not of the client area");
    for (int p = 0; p < 52; ++p)
        cards_[static_cast<std::size_t>(p)] = identify(image_, table_layout::box(p));
}

Shown TableView::shown() const
{
    Shown result;
    for (int p = 0; p < 52; ++p)
        result[static_cast<std::size_t>(p)] = card(p) != gone;
    return result;
}

Deal TableView::deal() const
{
    if (!faces_distinct() || shown_count() != 52)
        throw std::runtime_error("not a full table of known cards:\n" + dump());
    return cards_;
}

bool TableView::faces_distinct() const
{
    std::array<bool, 52> seen{};
    for (const int c : cards_) {
        if (c == unknown)
            return false;
        if (c == gone)
            continue;
        if (seen[static_cast<std::size_t>(c)])
            return false;
        seen[static_cast<std::size_t>(c)] = true;
    }
    return true;
}

std::vector<int> TableView::framed() const
{
    std::vector<int> places;
    for (int p = 0; p < 52; ++p) {
        // Whether the line lies inside the box's edge or straddles it, it covers these two rings.
        const QRect box = table_layout::box(p);
        bool outlined = true;
        for (int ring = 0; ring < 2 && outlined; ++ring) {
            const QRect r = box.adjusted(ring, ring, -ring, -ring);
            outlined
                = all_of_colour(image_, QRect(r.left(), r.top(), r.width(), 1), table_layout::red)
                && all_of_colour(image_, QRect(r.left(), r.bottom(), r.width(), 1),
                                 table_layout::red)
                && all_of_colour(image_, QRect(r.left(), r.top(), 1, r.height()), table_layout::red)
                && all_of_colour(image_, QRect(r.right(), r.top(), 1, r.height()),
                                 table_layout::red);
        }
        if (outlined)
            places.push_back(p);
    }
    return places;
}

int TableView::red_pixels() const
{
    int count = 0;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x)
            count += image_.pixel(x, y) == table_layout::red.rgb() ? 1 : 0;
    }
    return count;
}

std::vector<QPoint> TableView::off_green() const
{
    std::vector<QPoint> found;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            const QPoint point(x, y);
            bool covered = table_layout::new_button.contains(point)
                || table_layout::hint_button.contains(point);
            for (int p = 0; p < 52 && !covered; ++p)
                covered = table_layout::box(p).contains(point);
            if (!covered && image_.pixel(point) != table_layout::green.rgb())
                found.push_back(point);
        }
    }
    return found;
}

std::string TableView::dump() const
{
    const std::vector<int> frame = framed();
    std::string text;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < (row < 5 ? 10 : 2); ++column) {
            const int p = column + 10 * row;
            const bool marked = std::find(frame.begin(), frame.end(), p) != frame.end();
            std::string name = card_name(card(p));
            name.insert(0, 3 - name.size(), ' ');
            text += (marked ? "[" : " ") + name + (marked ? "]" : " ");
        }
        text += '\n';
    }
    return text;
}

std::vector<int> changed_places(const TableView& before, const TableView& after)
{
    std::vector<int> places;
    for (int p = 0; p < 52; ++p) {
        if (before.card(p) != after.card(p))
            places.push_back(p);
    }
    return places;
}

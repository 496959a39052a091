// The table on screens that Qt scales: every box's border and the red frame lie on whole pixels
// of the screen, as wide on each side, and the window keeps the design's size in those pixels.
#include "system_test.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const QColor black(0, 0, 0);

// The frame's line at scale 1.
constexpr int frame_line = 4;

// Boxes of every row, of the first and the last column and of columns between.
const std::vector<int> checked_places{0, 9, 13, 26, 38, 45, 50, 51};

// A line round a box as a screenshot shows it: its outer edge, where the table's green begins,
// and how far its colour reaches inward from the middle of each side.
struct Outline {
    QRect outer;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

QRectF scaled(const QRect& box, double scale)
{
    return {box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale};
}

bool is(const QImage& image, QPoint point, const QColor& colour)
{
    return image.valid(point) && image.pixel(point) == colour.rgb();
}

Outline outline_of(const QImage& image, const QRectF& box, const QColor& colour)
{
    const QPoint centre = box.center().toPoint();
    const auto last_before_green = [&](QPoint step) {
        QPoint point = centre;
        while (image.valid(point + step) && !is(image, point + step, table_layout::green))
            point += step;
        return point;
    };
    Outline outline;
    outline.outer = QRect(QPoint(last_before_green({-1, 0}).x(), last_before_green({0, -1}).y()),
                          QPoint(last_before_green({1, 0}).x(), last_before_green({0, 1}).y()));
    const QRect& edge = outline.outer;
    const auto reach = [&](QPoint from, QPoint step) {
        int length = 0;
        for (QPoint point = from; edge.contains(point) && is(image, point, colour); point += step)
            ++length;
        return length;
    };
    const QPoint middle = edge.center();
    outline.left = reach({edge.left(), middle.y()}, {1, 0});
    outline.top = reach({middle.x(), edge.top()}, {0, 1});
    outline.right = reach({edge.right(), middle.y()}, {-1, 0});
    outline.bottom = reach({middle.x(), edge.bottom()}, {0, -1});
    return outline;
}

// The pixels of the ring `width` pixels wide along the inside of `edge` that fail `test`.
int failing_in_ring(const QRect& edge, int width, const std::function<bool(QPoint)>& test)
{
    const QRect hole = edge.adjusted(width, width, -width, -width);
    int failing = 0;
    for (int y = edge.top(); y <= edge.bottom(); ++y) {
        for (int x = edge.left(); x <= edge.right(); ++x) {
            if (!hole.contains(x, y) && !test({x, y}))
                ++failing;
        }
    }
    return failing;
}

// A line as wide on every side, round the box's edge at this scale, with the table's green right
// outside it and the picture right inside.
void expect_even(const QImage& image, const QRectF& box, const Outline& line, const QColor& colour)
{
    const QRectF edge(line.outer);
    EXPECT_LT(std::abs(edge.left() - box.left()), 1.0);
    EXPECT_LT(std::abs(edge.top() - box.top()), 1.0);
    EXPECT_LT(std::abs(edge.right() - box.right()), 1.0);
    EXPECT_LT(std::abs(edge.bottom() - box.bottom()), 1.0);

    const int width = line.left;
    EXPECT_GE(width, 1);
    EXPECT_EQ(line.top, width);
    EXPECT_EQ(line.right, width);
    EXPECT_EQ(line.bottom, width);

    const auto green = [&](QPoint point) { return is(image, point, table_layout::green); };
    EXPECT_EQ(failing_in_ring(line.outer, width,
                              [&](QPoint point) { return is(image, point, colour); }),
              0)
        << "pixels of the line in another colour";
    EXPECT_EQ(failing_in_ring(line.outer.adjusted(-1, -1, 1, 1), 1, green), 0)
        << "pixels right outside the line that are not the table";
    EXPECT_EQ(failing_in_ring(line.outer.adjusted(width, width, -width, -width), 1,
                              std::not_fn(green)),
              0)
        << "pixels right inside the line where the table shows through";
}

int count_of(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += is(image, {x, y}, colour) ? 1 : 0;
    }
    return count;
}

class ScaledTable : public SystemTest, public testing::WithParamInterface<double> {};

} // namespace

TEST_P(ScaledTable, LinesUpBordersAndFrameWithTheScreensPixels)
{
    const double scale = GetParam();
    desktop.set_scale_factor(scale);
    Game game(desktop);
    EXPECT_EQ(game.client_area().size(), table_layout::client_size * scale);

    const QRectF first_box = scaled(table_layout::box(0), scale);
    const QImage table = game.wait_for_screen(
        [&](const QImage& image) {
            return is(image, {0, 0}, table_layout::green)
                && !is(image, first_box.center().toPoint(), table_layout::green);
        },
        "the dealt table");
    for (const int place : checked_places) {
        SCOPED_TRACE("the border of box " + std::to_string(place));
        const QRectF box = scaled(table_layout::box(place), scale);
        const Outline border = outline_of(table, box, black);
        expect_even(table, box, border, black);
        EXPECT_LE(border.left, std::ceil(scale)) << "a border thicker than a thin line";
    }

    // Nothing lies below the last row, so its cards are always open.
    const QRectF box = scaled(table_layout::box(50), scale);
    const QRect box_edge = outline_of(table, box, black).outer;
    game.click(box.center().toPoint());
    const QImage framed = game.wait_for_screen(
        [&](const QImage& image) {
            return is(image, {box_edge.left(), box_edge.center().y()}, table_layout::red);
        },
        "the red frame");
    SCOPED_TRACE("the frame on box 50");
    const Outline frame = outline_of(framed, box, table_layout::red);
    expect_even(framed, box, frame, table_layout::red);
    EXPECT_EQ(frame.outer, box_edge) << "the frame does not cover exactly its box";
    EXPECT_LT(std::abs(frame.left - frame_line * scale), 1.0);
    const QRect hole = frame.outer.adjusted(frame.left, frame.left, -frame.left, -frame.left);
    EXPECT_EQ(count_of(framed, table_layout::red),
              frame.outer.width() * frame.outer.height() - hole.width() * hole.height())
        << "red pixels off the frame's line";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaledTable, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return "scale_"
                                 + QString::number(info.param).replace('.', '_').toStdString();
                         });

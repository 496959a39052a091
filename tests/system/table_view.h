// The table as a screenshot of the window's client area shows it: the card in each box, the red
// frame, and the table's green between them.
#pragma once

#include "clearing.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>
#include <vector>

// Where the window's design puts things, in pixels of the client area.
namespace table_layout {

inline constexpr QSize client_size{424, 447};
inline constexpr QPoint client_origin{118, 34};
inline constexpr QColor green{0, 128, 0};
inline constexpr QColor red{255, 0, 0};
inline constexpr QRect new_button{24, 408, 65, 33};
inline constexpr QRect hint_button{104, 408, 65, 33};

constexpr QRect box(int place)
{
    return {24 + 40 * (place % 10), 24 + 64 * (place / 10), 33, 57};
}

} // namespace table_layout

// The card number of the ace of spades, which every deal puts at place 9.
inline constexpr int ace_of_spades = 50;

class TableView {
public:
    // What card() gives for a box that shows only the table, and for one that shows no face
    // of the game's pack.
    static constexpr int gone = -1;
    static constexpr int unknown = -2;

    explicit TableView(const QImage& client_area);

    const QImage& image() const { return image_; }
    int card(int place) const { return cards_[static_cast<std::size_t>(place)]; }
    Shown shown() const;
    int shown_count() const { return static_cast<int>(shown().count()); }
    // The card at each place, for a table on which every box shows a known face.
    Deal deal() const;
    // Whether every shown box shows a face of the pack and no face shows twice.
    bool faces_distinct() const;

    // The places whose box is outlined in red, and the red pixels anywhere.
    std::vector<int> framed() const;
    int red_pixels() const;
    // Pixels between and around the boxes and the buttons that are not the table's green.
    std::vector<QPoint> off_green() const;

    // A text picture of the table for failure messages.
    std::string dump() const;

private:
    QImage image_;
    Deal cards_{};
};

// The places whose boxes show something else in the two views.
std::vector<int> changed_places(const TableView& before, const TableView& after);

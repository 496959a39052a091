// The window's design: positions and sizes in twips, colours, and the one conversion to pixels.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

namespace design {

inline constexpr int twips_per_pixel = 15;

constexpr int pixels(double twips)
{
    return static_cast<int>(twips / twips_per_pixel + 0.5);
}

inline constexpr int client_width = 6360;
inline constexpr int client_height = 6705;
inline constexpr int window_left = 1770;
inline constexpr int window_top = 510;

inline constexpr int card_left = 360;
inline constexpr int card_top = 360;
inline constexpr int card_step_x = 600;
inline constexpr int card_step_y = 960;
inline constexpr int card_width = 492;
inline constexpr int card_height = 852;

inline constexpr int button_top = 6120;
inline constexpr int new_left = 360;
inline constexpr int hint_left = 1560;
inline constexpr int button_width = 972;
inline constexpr int button_height = 492;

inline constexpr int frame_line_pixels = 4;

inline constexpr QColor table_green{0, 128, 0};
inline constexpr QColor frame_red{255, 0, 0};

constexpr QRect rect(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

constexpr QRect card_rect(int place)
{
    return rect(card_left + card_step_x * (place % 10), card_top + card_step_y * (place / 10),
                card_width, card_height);
}

} // namespace design

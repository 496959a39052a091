// The game window: its design, its controls, the game state and the game's procedures.
#pragma once

#include "image_box.h"
#include "pick_frame.h"

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>

class RandomSource;
class SoundPlayer;

class Form1 final : public QWidget {
    Q_OBJECT

public:
    // Builds the design; the load event runs Form_Load just before the window is first shown.
    Form1(RandomSource& random, SoundPlayer& sound, QWidget* parent = nullptr);

    // Start-up and new game.
    void Form_Load();
    void cmdNew_Click();

    // Pair list.
    void получить_пары_карт_в_случайном_порядке();

    // Open places and pair placement.
    bool получить_доступные_места();
    bool разместить_пару_карт_на_случ_место();

    // Picture arrangement.
    void разместить_картинки();

    // Deal driver and layout check.
    void раздача();
    void обнулить_пустые_места();
    bool check();

    // Rules of play.
    void Image1_Click(std::int16_t Index);

    // Hint.
    bool hint(std::int16_t& k1, std::int16_t& k2);
    void cmdHint_Click();

    // The face object of card number c, owned by the window for its whole life.
    const QPixmap* face(int c) const { return &faces_[static_cast<std::size_t>(c)]; }

    // The table state.
    std::array<std::int16_t, 52> shown_card{};
    std::array<std::int16_t, 52> shown_rank{};
    std::array<std::int16_t, 3> picked{};
    std::int16_t picked_count = 0;
    std::int16_t cards_left = 0;
    std::array<std::int16_t, 26> pair_first{};
    std::array<std::int16_t, 26> pair_second{};
    std::int16_t pair_count = 0;
    std::array<std::int16_t, 52> place_taken{};
    std::array<std::int16_t, 52> dealt_card{};
    std::array<std::int16_t, 10> open_places{};
    std::int16_t open_count = 0;

    // The controls.
    std::array<ImageBox*, 52> Image1{};
    std::array<PickFrame*, 1> Shape1{};
    ImageBox* imgTmp = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdHint = nullptr;

    void setVisible(bool visible) override;

private:
    RandomSource& random_;
    SoundPlayer& sound_;
    std::array<QPixmap, 52> faces_;
    bool loaded_ = false;
};

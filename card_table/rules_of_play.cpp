// The rules of play: the covering test, the pick, taking a pair off, the pick frame and the applause.
#include "form1.h"

#include "sound_player.h"

void Form1::Image1_Click(std::int16_t Index)
{
    if (Image1[Index]->isHidden())
        return;

    std::int16_t shown = 0;
    for (const ImageBox* box : Image1) {
        if (!box->isHidden())
            ++shown;
    }
    if (shown <= 2)
        sound_.play_sound("APPLAUSE.WAV");

    const int below = Index + 10;
    if (below < cards_left && !Image1[below]->isHidden())
        return;

    Shape1[0]->hide();

    picked[picked_count] = Index;
    ++picked_count;
    if (picked_count > 2) {
        picked[0] = picked[1];
        picked[1] = picked[2];
        picked_count = 2;
    }

    if (picked_count >= 2) {
        const std::int16_t last = picked[picked_count - 1];
        const std::int16_t before = picked[picked_count - 2];
        if (last != before && shown_rank[last] == shown_rank[before]) {
            Image1[last]->hide();
            Image1[before]->hide();
            picked_count = 0;
            cards_left -= 2;
        }
    }

    if (picked_count > 0) {
        const ImageBox* clicked = Image1[picked[picked_count - 1]];
        Shape1[0]->setLeft(clicked->left());
        Shape1[0]->setTop(clicked->top());
        Shape1[0]->show();
    }
}

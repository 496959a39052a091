// Picture arrangement: move the face objects among the boxes until each place shows its dealt card.
#include "form1.h"

void Form1::разместить_картинки()
{
    for (ImageBox* box : Image1)
        box->hide();

    std::int16_t sweeps = 0;
    bool mismatch = false;
    do {
        for (std::size_t j = 0; j < 52; ++j) {
            for (std::size_t k = 0; k < 52; ++k) {
                if (dealt_card[j] != shown_card[k])
                    continue;
                std::int16_t held = shown_card[j];
                shown_card[j] = shown_card[k];
                shown_card[k] = held;
                held = shown_rank[j];
                shown_rank[j] = shown_rank[k];
                shown_rank[k] = held;
                imgTmp->setPicture(Image1[j]->picture());
                Image1[j]->setPicture(Image1[k]->picture());
                Image1[k]->setPicture(imgTmp->picture());
            }
        }
        mismatch = false;
        for (std::size_t p = 0; p < 52; ++p) {
            if (dealt_card[p] != shown_card[p])
                mismatch = true;
        }
        ++sweeps;
    } while (mismatch && sweeps < 10);

    for (ImageBox* box : Image1)
        box->show();
}

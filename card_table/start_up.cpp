// Start-up and new game: the two handlers that begin every game.
#include "form1.h"

#include "random_source.h"
#include "sound_player.h"

void Form1::Form_Load()
{
    for (std::int16_t i = 0; i < 52; ++i) {
        shown_card[i] = i;
        shown_rank[i] = static_cast<std::int16_t>(i / 4);
    }
    sound_.play_sound("CHARGE.WAV");
    cmdNew_Click();
}

void Form1::cmdNew_Click()
{
    random_.reseed();
    picked_count = 0;
    cards_left = 52;
    раздача();
}

// A window dealt from a source that always yields 0, with the means to set up later positions.
#pragma once

#include "form1.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "table_dump.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// On zeros the pair list stays in rank order and each pair lies side by side at the bottom of
// two columns, so every card's place is known.
struct Table {
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form{random, sound};

    Table()
    {
        form.Form_Load();
        sound.played.clear();
    }

    // Positions that play reaches only after many clicks are set directly: taking a card off does
    // nothing but hide its box, and cards_left follows the count of shown boxes.
    void take_off(const std::vector<int>& places)
    {
        for (const int p : places)
            form.Image1[static_cast<std::size_t>(p)]->hide();
        recount();
    }

    void keep_only(const std::vector<int>& places)
    {
        for (int p = 0; p < 52; ++p) {
            if (std::find(places.begin(), places.end(), p) == places.end())
                form.Image1[static_cast<std::size_t>(p)]->hide();
        }
        recount();
    }

    void recount()
    {
        form.cards_left = static_cast<std::int16_t>(
            std::count_if(form.Image1.begin(), form.Image1.end(),
                          [](const ImageBox* box) { return !box->isHidden(); }));
    }

    bool shown(int p) const { return !form.Image1[static_cast<std::size_t>(p)]->isHidden(); }

    bool frame_on(int p) const
    {
        return !form.Shape1[0]->isHidden()
            && form.Shape1[0]->geometry() == form.Image1[static_cast<std::size_t>(p)]->geometry();
    }

    std::vector<int> pick() const
    {
        return {form.picked.begin(), form.picked.begin() + form.picked_count};
    }

    // Everything a click or a press of a button may change, for the checks that it changed nothing.
    std::string state() const
    {
        const QRect frame = form.Shape1[0]->geometry();
        const char* frame_state = form.Shape1[0]->isHidden() ? "hidden" : "shown";
        return table_dump(form) + "frame " + frame_state + " at " + std::to_string(frame.x()) + ","
            + std::to_string(frame.y()) + "\n" + std::to_string(sound.played.size()) + " cues\n";
    }
};

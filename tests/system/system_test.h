// The fixture of every system test: a desktop of its own, whose logs a failing test prints.
#pragma once

#include "desktop.h"
#include "game.h"

#include <gtest/gtest.h>

#include <iostream>

class SystemTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << desktop.logs();
    }

    Desktop desktop;
};

// A table freshly dealt: 52 different cards of the pack.
inline bool full_table(const TableView& view)
{
    return view.shown_count() == 52 && view.faces_distinct();
}

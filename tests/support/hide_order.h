// Records the order in which the card boxes of a window are hidden.
#pragma once

#include "form1.h"

#include <QEvent>
#include <QObject>

#include <algorithm>
#include <array>
#include <vector>

class HideOrder final : public QObject {
public:
    explicit HideOrder(const Form1& form)
        : boxes_(form.Image1)
    {
        for (ImageBox* box : boxes_)
            box->installEventFilter(this);
    }

    std::vector<int> hidden;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            const auto box = std::find(boxes_.begin(), boxes_.end(), watched);
            hidden.push_back(static_cast<int>(box - boxes_.begin()));
        }
        return false;
    }

private:
    std::array<ImageBox*, 52> boxes_;
};

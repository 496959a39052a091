// Shows a test's window and clicks on it as a player does, through the window rather than a widget.
#pragma once

#include "form1.h"

#include <QPoint>
#include <QTest>
#include <QWindow>

// Runs the load event, as opening the window does; false when the window never got exposed.
inline bool show_window(Form1& form)
{
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// A click on a hidden box lands on the table behind it, as it would for a player.
inline void click_at(Form1& form, QPoint position)
{
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, position);
}

inline void click_place(Form1& form, int place)
{
    click_at(form, form.Image1[static_cast<std::size_t>(place)]->geometry().center());
}

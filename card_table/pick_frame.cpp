// The pick frame: a red outline over a card that lets clicks through to the card under it.
#include "pick_frame.h"

#include "design.h"
#include "device_canvas.h"

PickFrame::PickFrame(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void PickFrame::setLeft(float left)
{
    move(design::pixels(left), y());
}

void PickFrame::setTop(float top)
{
    move(x(), design::pixels(top));
}

void PickFrame::paintEvent(QPaintEvent*)
{
    DeviceCanvas canvas(this);
    // The line lies wholly inside the frame's edge, over the card's border.
    canvas.outline(canvas.line(design::frame_line_pixels), design::frame_red);
}

// The pick frame: a red outline over a card that lets clicks through to the card under it.
#include "pick_frame.h"

#include "design.h"

#include <QPainter>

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
    constexpr int line = design::frame_line_pixels;
    QPainter painter(this);
    painter.setPen(QPen(design::frame_red, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The line lies wholly inside the frame's edge, over the card's border.
    painter.drawRect(QRectF(rect()).adjusted(line / 2.0, line / 2.0, -line / 2.0, -line / 2.0));
}

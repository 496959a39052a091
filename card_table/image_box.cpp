// A card image box: shows one face object, stretched to its own size, and reports clicks.
#include "image_box.h"

#include "design.h"
#include "device_canvas.h"

#include <QMouseEvent>

ImageBox::ImageBox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageBox::setPicture(const QPixmap* picture)
{
    if (picture == picture_)
        return;
    picture_ = picture;
    update();
}

float ImageBox::left() const
{
    return static_cast<float>(x() * design::twips_per_pixel);
}

float ImageBox::top() const
{
    return static_cast<float>(y() * design::twips_per_pixel);
}

void ImageBox::paintEvent(QPaintEvent*)
{
    DeviceCanvas canvas(this);
    if (picture_ != nullptr) {
        canvas.painter().setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.painter().drawPixmap(canvas.area(), *picture_);
    }
    canvas.outline(canvas.line(1), Qt::black);
}

void ImageBox::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

// A click is a press and a release of the left button inside the box, as for a button.
void ImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

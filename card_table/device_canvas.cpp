// A painter that draws a control in whole device pixels, so that its lines keep their width at
// any scale factor.
#include "device_canvas.h"

#include <QWidget>

#include <algorithm>

DeviceCanvas::DeviceCanvas(QWidget* widget)
    : painter_(widget)
{
    const QTransform to_device = painter_.deviceTransform();
    scale_ = to_device.m11();
    // At a fractional scale the widget's edges fall inside device pixels; they are rounded to
    // the nearest one, as Qt rounds the area that the widget may paint.
    const QRectF edges = to_device.mapRect(QRectF(widget->rect()));
    area_ = QRect(QPoint(qRound(edges.left()), qRound(edges.top())),
                  QPoint(qRound(edges.right()) - 1, qRound(edges.bottom()) - 1));
    painter_.setWorldTransform(to_device.inverted());
}

int DeviceCanvas::line(int logical_pixels) const
{
    return std::max(1, qRound(logical_pixels * scale_));
}

void DeviceCanvas::outline(int device_pixels, const QColor& colour)
{
    const QRect& a = area_;
    const int w = device_pixels;
    painter_.fillRect(QRect(a.left(), a.top(), a.width(), w), colour);
    painter_.fillRect(QRect(a.left(), a.bottom() - w + 1, a.width(), w), colour);
    painter_.fillRect(QRect(a.left(), a.top() + w, w, a.height() - 2 * w), colour);
    painter_.fillRect(QRect(a.right() - w + 1, a.top() + w, w, a.height() - 2 * w), colour);
}

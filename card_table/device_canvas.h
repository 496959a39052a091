// A painter that draws a control in whole device pixels, so that its lines keep their width at
// any scale factor.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

class QWidget;

class DeviceCanvas {
public:
    explicit DeviceCanvas(QWidget* widget);

    QPainter& painter() { return painter_; }
    // The widget's area in device pixels.
    QRect area() const { return area_; }
    // A line of logical pixels as a whole number of device pixels, never none.
    int line(int logical_pixels) const;
    // A line of that many device pixels along the inside of the area's edge.
    void outline(int device_pixels, const QColor& colour);

private:
    QPainter painter_;
    qreal scale_;
    QRect area_;
};

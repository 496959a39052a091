// A card image box: shows one face object, stretched to its own size, and reports clicks.
#pragma once

#include <QPixmap>
#include <QWidget>

class ImageBox final : public QWidget {
    Q_OBJECT

public:
    explicit ImageBox(QWidget* parent);

    // The face object shown, never a copy; null for a box that holds none.
    const QPixmap* picture() const { return picture_; }
    void setPicture(const QPixmap* picture);

    // Position in twips, as the design gives it.
    float left() const;
    float top() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QPixmap* picture_ = nullptr;
    bool pressed_ = false;
};

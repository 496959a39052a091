// The pick frame: a red outline over a card that lets clicks through to the card under it.
#pragma once

#include <QWidget>

class PickFrame final : public QWidget {
    Q_OBJECT

public:
    explicit PickFrame(QWidget* parent);

    // Position in twips, as read from an image box.
    void setLeft(float left);
    void setTop(float top);

protected:
    void paintEvent(QPaintEvent* event) override;
};

#pragma once

#include <QScrollArea>

// A scroll area that asks for the whole size of what it holds, so that a
// window around it opens at its content's size where the screen has room,
// and scrolls it where the screen has not (see PlaceAddedWindow).
class FittingScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FittingScrollArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

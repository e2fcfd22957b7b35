#pragma once

#include <QScrollArea>

// A frameless scroll area around a form's fields that asks for the whole form's height, so a
// dialog holding it opens as tall as its fields need and scrolls them only where the screen is
// shorter. It never scrolls sideways: it is at least as wide as the fields need, with room for
// the vertical scroll bar. The fields widget is resized with the area, never below the height
// it prefers (its minimum height is kept at its size hint's). The wheel scrolls the form; a
// field takes it only while it has the keyboard focus.
class FormScrollArea : public QScrollArea
{
public:
    explicit FormScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

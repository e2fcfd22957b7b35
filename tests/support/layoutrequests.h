#pragma once

#include <QEvent>
#include <QObject>

// Counts the relayouts asked of a widget (the layout requests posted to it) while it lives.
class LayoutRequestCounter : public QObject
{
public:
    explicit LayoutRequestCounter(QObject *watched) { watched->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }

    int count = 0;
};

#include "theme/formscrollarea.h"

#include "theme/wheelguard.h"

#include <QEvent>
#include <QScrollBar>

FormScrollArea::FormScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollFormsWithTheWheel(this);
}

QSize FormScrollArea::sizeHint() const
{
    // Unlike QScrollArea's, not capped at a few dozen lines: the dialog bounds the height.
    const int frame = 2 * frameWidth();
    const QSize fields = widget() ? widget()->sizeHint() : QSize(0, 0);
    return fields + QSize(frame, frame);
}

QSize FormScrollArea::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int fieldsWidth = widget() ? widget()->minimumSizeHint().width() : 0;
    return {fieldsWidth + frame + verticalScrollBar()->sizeHint().width(), QScrollArea::minimumSizeHint().height()};
}

bool FormScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The fields asked for a new layout (a font, a row shown or hidden): the dialog's layout
    // holds this area's earlier size hints until it is told they changed.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        // Where the fields scroll anyway, each keeps its preferred height (a list shows its
        // rows) instead of being squeezed to its minimum.
        QWidget *fields = widget();
        fields->setMinimumHeight(0);
        fields->setMinimumHeight(fields->sizeHint().height());
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

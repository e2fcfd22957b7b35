#include "theme/wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace {

// A field whose value the wheel changes.
bool changesValueOnWheel(const QWidget *widget)
{
    if (qobject_cast<const QScrollBar *>(widget))
        return false;
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget);
}

bool holdsFocus(const QWidget *field)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

class WheelGuard : public QObject
{
public:
    explicit WheelGuard(QAbstractScrollArea *area)
        : QObject(area)
        , m_area(area)
    {
        for (QWidget *widget : area->findChildren<QWidget *>())
            keepWheelFromFocusing(widget);
        // Wheel events reach the field under the pointer, which may sit deep in the area and be
        // added after this point: the application's filter sees them all first.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!changesValueOnWheel(widget) || !m_area->isAncestorOf(widget))
            return false;
        if (event->type() == QEvent::Polish) {
            keepWheelFromFocusing(widget);
            return false;
        }
        if (holdsFocus(widget))
            return false;
        QCoreApplication::sendEvent(m_area->verticalScrollBar(), event);
        return true;
    }

private:
    static void keepWheelFromFocusing(QWidget *widget)
    {
        if (changesValueOnWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
    }

    QAbstractScrollArea *m_area;
};

} // namespace

void scrollFormsWithTheWheel(QAbstractScrollArea *area)
{
    new WheelGuard(area);
}

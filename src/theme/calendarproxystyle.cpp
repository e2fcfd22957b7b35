#include "theme/calendarproxystyle.h"

#include "theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

constexpr int indicatorSize = 18;

void drawCheckIndicator(QPainter *painter, const QRect &rect, QStyle::State state)
{
    QColor outline = Theme::textPrimary();
    QColor fill = Theme::surfaceMuted();
    if (!(state & QStyle::State_Enabled)) {
        outline = Theme::textDisabled();
        // The white check mark would vanish on the light surface, so a disabled checked box is
        // filled with the disabled colour instead.
        fill = (state & QStyle::State_On) ? Theme::textDisabled() : Theme::surface();
    } else if (state & QStyle::State_On) {
        outline = Theme::accent();
        fill = Theme::accent();
    } else if (state & QStyle::State_MouseOver) {
        outline = Theme::accent();
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect).adjusted(1, 1, -1, -1);
    painter->setPen(QPen(outline, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 3, 3, Qt::AbsoluteSize);

    if (state & QStyle::State_On) {
        const qreal s = std::min(box.width(), box.height());
        const QPointF c = box.center();
        QPainterPath mark;
        mark.moveTo(c.x() - 0.28 * s, c.y() + 0.02 * s);
        mark.lineTo(c.x() - 0.06 * s, c.y() + 0.22 * s);
        mark.lineTo(c.x() + 0.30 * s, c.y() - 0.20 * s);
        painter->setPen(QPen(Qt::white, 0.18 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(mark);
    }
    painter->restore();
}

void drawRadioIndicator(QPainter *painter, const QRect &rect, QStyle::State state)
{
    QColor outline = Theme::textPrimary();
    QColor fill = Theme::surfaceMuted();
    QColor dot = Theme::accent();
    if (!(state & QStyle::State_Enabled)) {
        outline = Theme::textDisabled();
        fill = Theme::surface();
        dot = Theme::textDisabled();
    } else if (state & QStyle::State_On) {
        outline = Theme::accent();
        fill = Theme::surface();
    } else if (state & QStyle::State_MouseOver) {
        outline = Theme::accent();
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect).adjusted(1, 1, -1, -1);
    painter->setPen(QPen(outline, 2));
    painter->setBrush(fill);
    painter->drawEllipse(box);
    if (state & QStyle::State_On) {
        const qreal radius = 0.26 * std::min(box.width(), box.height());
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        painter->drawEllipse(box.center(), radius, radius);
    }
    painter->restore();
}

} // namespace

CalendarProxyStyle::CalendarProxyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void CalendarProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    if (option && painter) {
        switch (element) {
        case PE_IndicatorItemViewItemCheck:
        case PE_IndicatorCheckBox:
            drawCheckIndicator(painter, option->rect, option->state);
            return;
        case PE_IndicatorRadioButton:
            drawRadioIndicator(painter, option->rect, option->state);
            return;
        default:
            break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CalendarProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSize;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

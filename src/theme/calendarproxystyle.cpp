#include "theme/calendarproxystyle.h"

#include "theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <optional>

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
        // On the accent the mark takes the accent's text colour; on the disabled fill, white.
        const QColor markColor = (state & QStyle::State_Enabled) ? Theme::textOnAccent() : QColor(Qt::white);
        painter->setPen(QPen(markColor, 0.18 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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

int CalendarProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon CalendarProxyStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Icon-font code points; the colour says what a message box is about.
    struct Glyph
    {
        ushort codePoint;
        QColor color;
    };
    const auto glyph = [icon]() -> std::optional<Glyph> {
        switch (icon) {
        case SP_MessageBoxQuestion:
            return Glyph{0xE887, Theme::accent()};
        case SP_MessageBoxInformation:
            return Glyph{0xE88E, Theme::accent()};
        case SP_MessageBoxWarning:
            return Glyph{0xE002, QColor(0xF2, 0x9D, 0x0B)};
        case SP_MessageBoxCritical:
            return Glyph{0xE000, Theme::danger()};
        case SP_FileDialogBack:
        case SP_ArrowBack:
        case SP_ArrowLeft:
            return Glyph{0xE5C4, Theme::textPrimary()};
        case SP_ArrowForward:
        case SP_ArrowRight:
            return Glyph{0xE5C8, Theme::textPrimary()};
        case SP_FileDialogToParent:
        case SP_ArrowUp:
            return Glyph{0xE5D8, Theme::textPrimary()};
        case SP_ArrowDown:
            return Glyph{0xE5DB, Theme::textPrimary()};
        case SP_FileDialogNewFolder:
            return Glyph{0xE2CC, Theme::textPrimary()};
        case SP_FileDialogListView:
            return Glyph{0xE8EF, Theme::textPrimary()};
        case SP_FileDialogDetailedView:
            return Glyph{0xE8EE, Theme::textPrimary()};
        case SP_DirIcon:
        case SP_DirClosedIcon:
        case SP_DirOpenIcon:
        case SP_DirLinkIcon:
            return Glyph{0xE2C7, Theme::textMuted()};
        case SP_FileIcon:
        case SP_FileLinkIcon:
            return Glyph{0xE24D, Theme::textMuted()};
        case SP_DirHomeIcon:
            return Glyph{0xE88A, Theme::textMuted()};
        case SP_ComputerIcon:
        case SP_DriveHDIcon:
            return Glyph{0xE30A, Theme::textMuted()};
        default:
            return std::nullopt;
        }
    }();
    if (!glyph)
        return QProxyStyle::standardIcon(icon, option, widget);
    QIcon themed;
    for (const int size : {16, 24, 32, 48, 64})
        themed.addPixmap(Theme::glyphIcon(glyph->codePoint, size, glyph->color).pixmap(size, size));
    return themed;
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

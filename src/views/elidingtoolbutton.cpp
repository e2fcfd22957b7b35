#include "views/elidingtoolbutton.h"

#include <QHelpEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolTip>

ElidingToolButton::ElidingToolButton(QWidget *parent)
    : QToolButton(parent)
{
}

QString ElidingToolButton::readableText() const
{
    QString readable = text();
    return readable.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

int ElidingToolButton::widthBesideText() const
{
    return sizeHint().width() - fontMetrics().horizontalAdvance(readableText());
}

QString ElidingToolButton::shownText() const
{
    const QString readable = readableText();
    QString elided = fontMetrics().elidedText(readable, Qt::ElideRight, width() - widthBesideText());
    if (elided == readable)
        return text();
    return elided.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QSize ElidingToolButton::minimumSizeHint() const
{
    return QSize(widthBesideText() + fontMetrics().horizontalAdvance(QChar(0x2026)), sizeHint().height());
}

bool ElidingToolButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), readableText(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QToolButton::event(event);
}

void ElidingToolButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

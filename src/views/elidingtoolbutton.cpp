/*
 * Paints a tool button with its text cut to the room left beside icon and arrow. Measuring and
 * cutting use the readable text, with "&&" as "&", and only the result is escaped again.
 */
#include "views/elidingtoolbutton.h"

#include "views/elidinglabel.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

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
    // The text's width as the size hint counts it (rounded up), so that a button of its hinted
    // width shows its whole text.
    return sizeHint().width() - fontMetrics().size(Qt::TextShowMnemonic, text()).width();
}

QString ElidingToolButton::shownText() const
{
    const QString readable = readableText();
    QString elided = fontMetrics().elidedText(readable, Qt::ElideRight, width() - widthBesideText());
    // Gives back the text itself, so that isElided, which compares the two, is false for an uncut
    // button.
    if (elided == readable)
        return text();
    // Doubled again because the style takes a lone "&" as a mnemonic mark: "A&B…" is handed over
    // as "A&&B…".
    return elided.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QSize ElidingToolButton::minimumSizeHint() const
{
    return QSize(widthBesideText() + fontMetrics().horizontalAdvance(QChar(0x2026)), sizeHint().height());
}

bool ElidingToolButton::event(QEvent *event)
{
    return showWholeTextTip(event, this, isElided(), readableText()) || QToolButton::event(event);
}

void ElidingToolButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

/*
 * Chooses the form of a text that fits the label and offers the whole one as a tool tip when it is
 * cut. shownText works the choice out afresh from the current width and font, and both painting
 * and the tool tip rest on it, so a resize needs no bookkeeping.
 */
#include "views/elidinglabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidingLabel::setTextForms(const QString &text, const QStringList &shorterForms)
{
    m_formsOf = text;
    m_shorterForms = shorterForms;
    setText(text);
    update();
}

QString ElidingLabel::shownText() const
{
    const int room = contentsRect().width();
    const QFontMetrics metrics = fontMetrics();
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // The forms count only while the text is still the one they were given for; after a plain
    // setText they are ignored.
    const QStringList forms = m_formsOf == whole ? m_shorterForms : QStringList();
    for (const QString &form : forms) {
        if (metrics.horizontalAdvance(form) <= room)
            return form;
    }
    return metrics.elidedText(forms.isEmpty() ? whole : forms.last(), Qt::ElideRight, room);
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize whole = sizeHint();
    // What the hint adds around the text. With a hint of 110, a text of 100 and an ellipsis of 12,
    // the minimum is 22.
    const int room = whole.width() - fontMetrics().horizontalAdvance(text());
    return QSize(room + fontMetrics().horizontalAdvance(QChar(0x2026)), whole.height());
}

int ElidingLabel::shortestFormWidth() const
{
    const QString whole = text();
    const QString shortest = m_formsOf == whole && !m_shorterForms.isEmpty() ? m_shorterForms.last() : whole;
    return sizeHint().width() - fontMetrics().horizontalAdvance(whole) + fontMetrics().horizontalAdvance(shortest);
}

bool showWholeTextTip(QEvent *event, QWidget *widget, bool elided, const QString &wholeText)
{
    if (event->type() != QEvent::ToolTip || !widget->toolTip().isEmpty())
        return false;
    if (elided)
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), wholeText, widget);
    else
        QToolTip::hideText();
    return true;
}

bool ElidingLabel::event(QEvent *event)
{
    return showWholeTextTip(event, this, isElided(), text()) || QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // Drawn here rather than through setText, which would lose the whole text.
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          shownText(), foregroundRole());
}

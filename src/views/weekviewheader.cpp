#include "views/weekviewheader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

WeekViewHeader::WeekViewHeader(int gutterWidth, QWidget *parent)
    : QWidget(parent)
    , m_layout(std::make_unique<QHBoxLayout>())
    , m_tellTimer(new QTimer(this))
{
    m_tellTimer->setSingleShot(true);
    m_tellTimer->setInterval(0);
    connect(m_tellTimer, &QTimer::timeout, this, &WeekViewHeader::tellPreferredWidth);
    m_layout->setContentsMargins(0, 8, 0, 8);
    m_layout->setSpacing(0);
    auto *gutter = new QWidget(this);
    gutter->setFixedWidth(gutterWidth);
    m_layout->addWidget(gutter);
}

WeekViewHeader::~WeekViewHeader() = default;

void WeekViewHeader::setLabelCount(int count)
{
    if (count == m_labels.size())
        return;
    while (m_labels.size() > count) {
        QLabel *label = m_labels.takeLast();
        m_layout->removeWidget(label);
        delete label;
    }
    while (m_labels.size() < count) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        // Narrow columns (a large font on a laptop) wrap a date between its words rather than
        // running it into the next column's.
        label->setWordWrap(true);
        // A little room either side keeps the headings of neighbouring days apart.
        label->setContentsMargins(3, 0, 3, 0);
        label->setMinimumWidth(1);
        m_layout->addWidget(label, 1);
        m_labels.append(label);
        // A child made after its parent was shown stays hidden until shown itself.
        if (isVisible())
            label->show();
    }
    relayout();
}

QHBoxLayout *WeekViewHeader::freshLayout() const
{
    // A label's new text or font reaches the header only as a posted request, so the layout's
    // own store of its items' hints is dropped before each answer; the items keep theirs until
    // their widgets change.
    m_layout->setDirection(isRightToLeft() ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
    m_layout->invalidate();
    return m_layout.get();
}

QSize WeekViewHeader::sizeHint() const
{
    QHBoxLayout *layout = freshLayout();
    QSize hint = layout->sizeHint();
    if (layout->hasHeightForWidth())
        hint.setHeight(layout->heightForWidth(hint.width()));
    m_told.sizeHint = hint;
    return hint;
}

QSize WeekViewHeader::minimumSizeHint() const
{
    const QSize hint = freshLayout()->minimumSize();
    m_told.minimumSizeHint = hint;
    return hint;
}

bool WeekViewHeader::hasHeightForWidth() const
{
    const bool has = freshLayout()->hasHeightForWidth();
    m_told.hasHeightForWidth = has;
    return has;
}

int WeekViewHeader::heightForWidth(int width) const
{
    const int height = freshLayout()->heightForWidth(width);
    const auto told = std::find_if(m_told.heightsForWidths.begin(), m_told.heightsForWidths.end(),
                                   [width](const QSize &pair) { return pair.width() == width; });
    if (told != m_told.heightsForWidths.end())
        told->setHeight(height);
    else
        m_told.heightsForWidths.append(QSize(width, height));
    return height;
}

WeekViewHeader::Change WeekViewHeader::toldHintsChange(bool checksAll) const
{
    const ToldHints told = m_told;
    QHBoxLayout *layout = freshLayout();
    if (told.hasHeightForWidth && *told.hasHeightForWidth != layout->hasHeightForWidth())
        return Change::Geometry;
    if (told.minimumSizeHint && *told.minimumSizeHint != layout->minimumSize())
        return Change::Geometry;
    // Without labels shown the header's height is its size hint's.
    if (told.sizeHint && !layout->hasHeightForWidth() && *told.sizeHint != layout->sizeHint())
        return Change::Geometry;
    bool othersTold = told.sizeHint.has_value();
    for (const QSize &pair : told.heightsForWidths) {
        // The layouts above place the header at its width; a height for another width went
        // into a preferred size of theirs.
        if (pair.width() != width() && !checksAll) {
            othersTold = true;
            continue;
        }
        if (layout->heightForWidth(pair.width()) != pair.height())
            return pair.width() == width() ? Change::Geometry : Change::PreferredWidth;
    }
    if (!othersTold)
        return Change::None;
    if (!checksAll)
        return Change::PreferredWidth;
    if (told.sizeHint && layout->hasHeightForWidth()) {
        QSize hint = layout->sizeHint();
        hint.setHeight(layout->heightForWidth(hint.width()));
        if (*told.sizeHint != hint)
            return Change::PreferredWidth;
    }
    return Change::None;
}

void WeekViewHeader::relayout()
{
    // What only went into the preferred sizes above (the header's preferred width, its heights
    // for other widths) places nothing: it is checked once the event loop is idle.
    switch (toldHintsChange(false)) {
    case Change::Geometry:
        m_tellTimer->stop();
        m_told = {};
        updateGeometry();
        break;
    case Change::PreferredWidth:
        m_tellTimer->start();
        break;
    case Change::None:
        break;
    }
    placeLabels();
}

void WeekViewHeader::tellPreferredWidth()
{
    if (toldHintsChange(true) == Change::None)
        return;
    m_told = {};
    updateGeometry();
}

void WeekViewHeader::placeLabels()
{
    freshLayout()->setGeometry(rect());
}

bool WeekViewHeader::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:  // a label's new text, font or visibility
    case QEvent::Show:           // the labels may have changed while hidden
    case QEvent::LayoutDirectionChange:
        relayout();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void WeekViewHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabels();
}

/*
 * Places a title and a button by hand, without a QLayout, and limits how often the layouts above
 * have to measure the row again. sizeHint and minimumSizeHint record what they return; a
 * LayoutRequest or Show event then has tellHints compare fresh hints with those records before the
 * children are placed again. A resize places the children too, but leaves the records alone.
 */
#include "views/viewtitlerow.h"

#include "views/elidinglabel.h"
#include "views/elidingtoolbutton.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int spacing = 8;  // between the title and the button

} // namespace

ViewTitleRow::ViewTitleRow(QWidget *parent)
    : QWidget(parent)
    , m_title(new ElidingLabel(this))
    , m_group(new ElidingToolButton(this))
    , m_tellTimer(new QTimer(this))
{
    m_tellTimer->setSingleShot(true);
    m_tellTimer->setInterval(0);
    connect(m_tellTimer, &QTimer::timeout, this, [this] { tellHints(true); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ViewTitleRow::sizeHint() const
{
    m_toldSizeHint = freshSizeHint();
    return *m_toldSizeHint;
}

QSize ViewTitleRow::minimumSizeHint() const
{
    m_toldMinimumSizeHint = freshMinimumSizeHint();
    return *m_toldMinimumSizeHint;
}

QSize ViewTitleRow::freshSizeHint() const
{
    const QSize title = m_title->sizeHint();
    const QSize group = m_group->sizeHint();
    return QSize(title.width() + spacing + group.width(), std::max(title.height(), group.height()));
}

QSize ViewTitleRow::freshMinimumSizeHint() const
{
    const QSize title = m_title->minimumSizeHint();
    const QSize group = m_group->minimumSizeHint();
    return QSize(title.width() + spacing + group.width(), std::max(title.height(), group.height()));
}

bool ViewTitleRow::event(QEvent *event)
{
    // A child's new text or font moves the children; the layouts above hear of it only when a
    // hint they may hold has changed, so a new title of the same height relays out nothing above
    // while the key is answered.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        tellHints(false);
        placeChildren();
    }
    return QWidget::event(event);
}

void ViewTitleRow::tellHints(bool widthNow)
{
    // An empty record means that nobody has asked for that hint since the last updateGeometry, so
    // it counts as unchanged and repeated requests stay quiet.
    const bool minimumChanged = m_toldMinimumSizeHint && *m_toldMinimumSizeHint != freshMinimumSizeHint();
    const QSize hint = freshSizeHint();
    const bool heightChanged = m_toldSizeHint && m_toldSizeHint->height() != hint.height();
    const bool widthChanged = m_toldSizeHint && m_toldSizeHint->width() != hint.width();
    if (minimumChanged || heightChanged || (widthNow && widthChanged)) {
        m_tellTimer->stop();
        m_toldSizeHint.reset();
        m_toldMinimumSizeHint.reset();
        updateGeometry();
    } else if (widthChanged) {
        // The timeout compares again, so a width that has returned to the recorded one by then
        // tells nothing.
        m_tellTimer->start();
    }
}

void ViewTitleRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ViewTitleRow::placeChildren()
{
    const int available = std::max(0, width() - spacing);
    const int wholeTitle = m_title->sizeHint().width();
    // Room for the title's shortest form is set aside first, and the group gets the rest, between
    // its least and full widths. With a title of 250 (shortest 100) and a group of 180 (least 40),
    // a row 400 wide gives the group 180 and the title 212; 200 wide gives 92 and 100; 120 wide
    // gives 40 and 72. std::clamp needs the group's least width to be no more than its full one.
    const int shortestTitle = std::min(wholeTitle, m_title->shortestFormWidth());
    const int groupWidth = std::clamp(available - shortestTitle, m_group->minimumSizeHint().width(),
                                      m_group->sizeHint().width());
    const int titleWidth = std::clamp(available - groupWidth, 0, wholeTitle);
    const auto centred = [this](QWidget *child, int x, int childWidth) {
        const int childHeight = std::min(height(), child->sizeHint().height());
        child->setGeometry(x, (height() - childHeight) / 2, childWidth, childHeight);
    };
    centred(m_title, 0, titleWidth);
    centred(m_group, width() - groupWidth, groupWidth);
}

#include "views/viewtitlerow.h"

#include "views/elidinglabel.h"
#include "views/elidingtoolbutton.h"

#include <QEvent>

#include <algorithm>

namespace {

constexpr int spacing = 8;  // between the title and the button

} // namespace

ViewTitleRow::ViewTitleRow(QWidget *parent)
    : QWidget(parent)
    , m_title(new ElidingLabel(this))
    , m_group(new ElidingToolButton(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ViewTitleRow::sizeHint() const
{
    const QSize title = m_title->sizeHint();
    const QSize group = m_group->sizeHint();
    return QSize(title.width() + spacing + group.width(), std::max(title.height(), group.height()));
}

QSize ViewTitleRow::minimumSizeHint() const
{
    const QSize title = m_title->minimumSizeHint();
    const QSize group = m_group->minimumSizeHint();
    return QSize(title.width() + spacing + group.width(), std::max(title.height(), group.height()));
}

bool ViewTitleRow::event(QEvent *event)
{
    // A child's new text or font: the row's own hints change and the children move.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeChildren();
    }
    return QWidget::event(event);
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

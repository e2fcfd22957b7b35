/*
 * Shows people as painted rows in a list view that is resized to its full row height, so an outer
 * scroll area does the scrolling. Rows passed to setRows go into the model and the height is
 * refitted from the row count; the delegate then paints each row from the model's data. Painting,
 * hit testing and repaint requests share one geometry function, so the button seen is the button
 * clicked. One hidden button supplies the size and look of the painted ones, while the hovered and
 * pressed row numbers choose its state. Mouse and keyboard both end in trigger, which emits the
 * signal.
 */
#include "dialogs/sharememberlist.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace VelAccount {

namespace {

// Also the least height of a row's contents and the base of the initials' font size.
constexpr int avatarSize = 36;
constexpr int rowMargin = 4;  // above and below a row's contents
constexpr int rowGap = 2;  // between two rows
constexpr int columnSpacing = 10;

QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// The remove button's "×": four points above the application's font.
QFont removeFont()
{
    QFont font = QApplication::font();
    // pointSize() is -1 for a font set in pixels; such a font is returned unchanged, because
    // adding 4 to -1 would give a wrong size.
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + 4);
    return font;
}

QFont avatarFont(QFont font)
{
    // With an avatar of 36 this is 12 points; the 8 is a floor that matters only for an avatar
    // below 24.
    font.setPointSize(qMax(8, avatarSize / 3));
    font.setWeight(QFont::DemiBold);
    return font;
}

// Where the parts of a row go, in the coordinates of the row's rectangle.
struct RowGeometry
{
    QRect avatar;
    QRect text;
    QRect action;
};

// QRect::right() is the last pixel inside, hence the 1s. For a row covering x 0 to 299 and a 28
// wide button, the avatar takes 0 to 35, the text 46 to 261 and the button 272 to 299, leaving 10
// free pixels on both sides of the text.
RowGeometry rowGeometry(const QRect &row, const QSize &actionSize)
{
    // The gap belongs to the bottom of each row's rectangle, so a 46 high row leaves 36 for its
    // contents, exactly the avatar's height.
    const QRect inner = row.adjusted(0, rowMargin, 0, -rowMargin - rowGap);
    RowGeometry geometry;
    geometry.avatar = QRect(inner.left(), inner.top() + (inner.height() - avatarSize) / 2, avatarSize, avatarSize);
    geometry.action = QRect(QPoint(inner.right() - actionSize.width() + 1,
                                   inner.top() + (inner.height() - actionSize.height()) / 2),
                            actionSize);
    geometry.text = QRect(QPoint(geometry.avatar.right() + 1 + columnSpacing, inner.top()),
                          QPoint(geometry.action.left() - 1 - columnSpacing, inner.bottom()));
    return geometry;
}

} // namespace

class ShareMemberList::RowModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the name is offered through the model's roles; the delegate reads the full Row
        // through rows() instead.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return m_rows.at(index.row()).name;
    }

    void setRows(QList<Row> rows)
    {
        // The reset makes the view drop its current index along with the old rows, so no index
        // into the former list survives.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    const QList<Row> &rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

// Paints a row: the avatar, the name column and the action button in the look of a real one.
class ShareMemberList::RowDelegate : public QAbstractItemDelegate
{
public:
    explicit RowDelegate(ShareMemberList *list)
        : QAbstractItemDelegate(list)
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The width is only a minimum, since the list view stretches a row to the viewport. The
        // height must come from rowHeight(), which fitHeight() also multiplies by the row count.
        return {avatarSize, m_list->rowHeight()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Row &row = m_list->m_model->rows().at(index.row());
        const RowGeometry geometry = rowGeometry(option.rect, m_list->actionSize());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);

        // The window's accent: the list's own Highlight is its selection colour.
        QColor colour = m_list->window()->palette().color(QPalette::Highlight);
        // Multiplied rather than set, so that an accent which is already translucent keeps its
        // share: an alpha of 0.8 at an opacity of 0.5 gives 0.4.
        colour.setAlphaF(colour.alphaF() * m_list->m_avatarOpacity);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawEllipse(geometry.avatar);
        painter->setPen(Qt::white);
        painter->setFont(avatarFont(option.font));
        painter->drawText(geometry.avatar, Qt::AlignCenter, row.initials);

        // A long name is cut at the button rather than pushing it out of sight.
        // With a second line each line takes half the height.
        const QFont nameFont = weighted(option.font, QFont::Medium);
        const QFontMetrics nameMetrics(nameFont);
        QRect nameRect = geometry.text;
        if (!row.secondLine.isEmpty()) {
            const QFontMetrics lineMetrics(option.font);
            // For an odd height the second line gets the extra pixel: 37 splits into 18 for the
            // name and 19 below it.
            nameRect.setHeight(geometry.text.height() / 2);
            const QRect lineRect(geometry.text.left(), nameRect.bottom() + 1, geometry.text.width(),
                                 geometry.text.height() - nameRect.height());
            painter->setFont(option.font);
            painter->setPen(option.palette.color(QPalette::PlaceholderText));
            painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter,
                              lineMetrics.elidedText(row.secondLine, Qt::ElideRight, lineRect.width()));
        }
        painter->setFont(nameFont);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(row.name, Qt::ElideRight, nameRect.width()));
        painter->restore();

        // Called after restore(), so the button is drawn without the pen, font and render hint set
        // for the text.
        paintAction(painter, geometry.action, index.row());
    }

private:
    // The prototype button is drawn in the row's state, so that it looks and reacts as a real
    // one under every style and style sheet.
    void paintAction(QPainter *painter, const QRect &rect, int row) const
    {
        // One widget serves every row, so its state is set afresh on each call; nothing left from
        // the row painted before may show through.
        QAbstractButton *prototype = m_list->m_actionPrototype;
        const bool hovered = m_list->m_hoveredAction == row;
        prototype->setAttribute(Qt::WA_UnderMouse, hovered);
        // The button looks pressed only while the pointer is on it: dragging off raises it again,
        // matching mouseReleaseEvent(), which does nothing when released elsewhere.
        prototype->setDown(hovered && m_list->m_pressedAction == row);
        if (prototype->size() != rect.size())
            prototype->resize(rect.size());
        const qreal ratio = painter->device()->devicePixelRatio();
        // Sized in device pixels to stay sharp on scaled screens: a 28 by 28 button at a ratio of
        // 2 is rendered into 56 by 56 pixels and still drawn at 28 by 28.
        QPixmap button(rect.size() * ratio);
        button.setDevicePixelRatio(ratio);
        button.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so the pixmap stays transparent
        // wherever the button itself paints nothing.
        prototype->render(&button, QPoint(), QRegion(), QWidget::DrawChildren);
        prototype->setDown(false);
        painter->drawPixmap(rect.topLeft(), button);
        // The focus frame goes round the button rather than the row, because the button is what
        // Return, Enter or Space will take.
        if (m_list->hasFocus() && m_list->currentIndex().row() == row) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(m_list->window()->palette().color(QPalette::Highlight), 1.5));
            painter->setBrush(Qt::NoBrush);
            // The inset of 0.75 is half the pen's width, which keeps the stroke inside the
            // button's rectangle, the area that the hover and press updates repaint.
            painter->drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
            painter->restore();
        }
    }

    ShareMemberList *m_list;
};

ShareMemberList::ShareMemberList(Action action, const QString &actionText, qreal avatarOpacity, QWidget *parent)
    : QListView(parent)
    , m_action(action)
    , m_actionText(actionText)
    , m_avatarOpacity(avatarOpacity)
    , m_model(new RowModel(this))
{
    setModel(m_model);
    setItemDelegate(new RowDelegate(this));
    // Holds because rowHeight() doesn't depend on a row's contents; the view can then measure one
    // row instead of every one.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows stand on the dialog's own background, as its other lines do.
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    if (action == Action::Share) {
        m_actionPrototype = new QPushButton(actionText, this);
    } else {
        auto *remove = new QToolButton(this);
        remove->setText(QStringLiteral("\u00D7"));
        remove->setAutoRaise(true);
        // Equal minimum and maximum sizes make actionSize() return 28 by 28 whatever the font or
        // style suggests.
        remove->setFixedSize(28, 28);
        remove->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
        remove->setFont(removeFont());
        m_actionPrototype = remove;
    }
    // An explicit hide is needed: a child that was never hidden would appear together with the
    // list.
    m_actionPrototype->hide();
    // Without tracking, moves arrive only while a mouse button is held, and hovering would not be
    // noticed.
    viewport()->setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Style changes during construction may have fitted the height before the prototype existed;
    // from here on its size counts.
    fitHeight();
}

ShareMemberList::~ShareMemberList() = default;

void ShareMemberList::setRows(QList<Row> rows)
{
    // Both numbers refer to the old rows. Clearing them before the model changes keeps a press
    // begun on an old row from triggering whichever new row takes its place.
    m_hoveredAction = -1;
    m_pressedAction = -1;
    viewport()->unsetCursor();
    m_model->setRows(std::move(rows));
    fitHeight();
}

const QList<ShareMemberList::Row> &ShareMemberList::rows() const
{
    return m_model->rows();
}

// An invalid row has an empty visual rectangle and so no meaningful button; the callers here pass
// only rows they have checked or just hit.
QRect ShareMemberList::actionRect(int row) const
{
    return rowGeometry(visualRect(m_model->index(row)), actionSize()).action;
}

void ShareMemberList::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QScrollArea *area = enclosingScrollArea();
    if (!area) {
        QListView::scrollTo(index, hint);
        return;
    }
    const QRect rect = visualRect(index);
    const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
    // The vertical margin makes the whole row visible and not just its centre: a 46 high row asks
    // for 24 pixels above and below. The hint has no effect on this path.
    area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 1);
}

QModelIndex ShareMemberList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A page is what the scroll area shows, not the whole list.
    if ((action != MovePageUp && action != MovePageDown) || m_model->rowCount() == 0)
        return QListView::moveCursor(action, modifiers);
    const QScrollArea *area = enclosingScrollArea();
    const int pageHeight = area ? area->viewport()->height() : viewport()->height();
    // One row less than fits, so a row of context stays in view: 300 pixels with 46 high rows hold
    // 6, and the page is 5. It is at least 1, so the key still moves in a very low area.
    const int page = std::max(1, pageHeight / rowHeight() - 1);
    // With no current row, row() is -1 and counting starts at 0. The empty list was handled above,
    // as std::clamp needs an upper bound not below the lower one.
    const int row = std::max(0, currentIndex().row()) + (action == MovePageDown ? page : -page);
    return m_model->index(std::clamp(row, 0, m_model->rowCount() - 1));
}

void ShareMemberList::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press is only remembered here and the action waits for the release. A press beside the
    // buttons stores -1, which cancels any earlier one.
    m_pressedAction = actionAt(event->position().toPoint());
    if (m_pressedAction >= 0)
        viewport()->update(actionRect(m_pressedAction));
}

void ShareMemberList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click on a button is a second click, as on any button.
    mousePressEvent(event);
}

void ShareMemberList::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    setHoveredAction(actionAt(event->position().toPoint()));
}

void ShareMemberList::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_pressedAction < 0)
        return;
    const int pressed = m_pressedAction;
    // Cleared before trigger(), since a receiver may call setRows() or start its own event loop,
    // and must not find a press still pending.
    m_pressedAction = -1;
    viewport()->update(actionRect(pressed));
    // Press and release must hit the same button: pressing on row 2 and releasing on row 3 does
    // nothing.
    if (actionAt(event->position().toPoint()) == pressed)
        trigger(pressed);
}

void ShareMemberList::wheelEvent(QWheelEvent *event)
{
    // The list never scrolls itself: the wheel goes on to the scroll area around it.
    event->ignore();
}

void ShareMemberList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the numeric keypad carries KeypadModifier, so it has to be allowed too.
        // Combinations with other modifiers go to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            // Taken here, so that Return presses the row's button and not the dialog's default.
            event->accept();
            if (currentIndex().isValid())
                trigger(currentIndex().row());
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

bool ShareMemberList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // No mouse move follows once the pointer has left, so the last button would otherwise stay
        // highlighted.
        setHoveredAction(-1);
        break;
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int row = actionAt(help->pos());
        // Only the remove button needs the tip, as the Share button already shows the same text.
        // Passing the button's rectangle makes the tip vanish when the pointer leaves it.
        if (m_action == Action::Remove && row >= 0)
            QToolTip::showText(help->globalPos(), m_actionText, viewport(), actionRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void ShareMemberList::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The remove font is derived from the application's font and set explicitly, so it has to
        // be computed again here. This must precede fitHeight(), which asks for the button's size.
        if (m_action == Action::Remove && m_actionPrototype)
            m_actionPrototype->setFont(removeFont());
        fitHeight();
    }
}

QSize ShareMemberList::actionSize() const
{
    // None yet while the constructor sets the list's style sheet.
    if (!m_actionPrototype)
        return {};
    // Applies the widget's size limits to its hint by hand, since no layout ever does so for the
    // hidden prototype.
    return m_actionPrototype->sizeHint()
        .expandedTo(m_actionPrototype->minimumSize())
        .boundedTo(m_actionPrototype->maximumSize());
}

int ShareMemberList::rowHeight() const
{
    // Room for two lines is reserved even when no row has a second one, which keeps the heights
    // uniform. Text lines of 20 and 19 pixels outgrow the avatar's 36, so the contents are 39 and
    // the row 49.
    const int nameHeight = QFontMetrics(weighted(font(), QFont::Medium)).height();
    const int lineHeight = fontMetrics().height();
    const int contents = std::max({avatarSize, nameHeight + lineHeight, actionSize().height()});
    return contents + 2 * rowMargin + rowGap;
}

void ShareMemberList::fitHeight()
{
    // The gap below the last row is left out.
    const int rows = m_model->rowCount();
    // Three rows of 46 give 3 * 46 - 2 = 136; an empty list collapses to nothing.
    setFixedHeight(rows > 0 ? rows * rowHeight() - rowGap : 0);
    // The view keeps measured row sizes, so it is told to lay out again even when the total height
    // is unchanged.
    scheduleDelayedItemsLayout();
}

QScrollArea *ShareMemberList::enclosingScrollArea() const
{
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(ancestor);
        // Being somewhere below a scroll area is not enough: the list must be inside its content
        // widget, because scrollTo() maps coordinates to that widget.
        if (area && area->widget() && area->widget()->isAncestorOf(this))
            return area;
    }
    return nullptr;
}

int ShareMemberList::actionAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !actionRect(index.row()).contains(pos))
        return -1;
    return index.row();
}

void ShareMemberList::setHoveredAction(int row)
{
    // Mouse moves within the same button end here and cause no repaint.
    if (row == m_hoveredAction)
        return;
    // The button being left is repainted too, or it would keep its hovered look.
    if (m_hoveredAction >= 0 && m_hoveredAction < m_model->rowCount())
        viewport()->update(actionRect(m_hoveredAction));
    m_hoveredAction = row;
    if (row >= 0) {
        viewport()->update(actionRect(row));
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void ShareMemberList::trigger(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copies: the action may replace every row before it returns.
    const QString id = m_model->rows().at(row).id;
    const QString name = m_model->rows().at(row).name;
    emit actionTriggered(id, name);
}

} // namespace VelAccount

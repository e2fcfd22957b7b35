/*
 * Builds one row of the task list, draws it and turns the user's actions on it into signals. The
 * constructor makes child labels for the texts and chips, while paintEvent draws by hand what has
 * no widget: check box, colour bar, hover tint, divider and drop marker. The row shows its own
 * copy of the task, so a changed task needs a new row. A click on the box goes straight to the
 * calendar changes object; selection, activation, context menu and drops are only reported.
 * Dragging starts in mouseMoveEvent after a press, and on the receiving row dropZone carries the
 * target from the drag events to paintEvent and dropEvent.
 */
#include "mainwindow/taskspanerow.h"

#include "app/calendarchanges.h"
#include "app/occurrencesource.h"
#include "app/synccoordinator.h"
#include "app/traymanager.h"
#include "model/displaytext.h"
#include "model/localday.h"
#include "model/tasktree.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"
#include "views/taskdragmime.h"
#include "views/taskrowtexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Bounds the walk up the parents, so stored tasks that name each other as parent in a circle can't
// loop for ever.
constexpr int maxAncestorSteps = 64;

// Takes `by` points off the label's font but never goes below `minimum`: with by 1 and minimum 8,
// 10 pt becomes 9 and 8 pt stays 8. A font sized in pixels reports -1 and so gets the minimum.
void setSmallerFont(QLabel *label, int by, int minimum)
{
    QFont font = label->font();
    font.setPointSize(qMax(font.pointSize() - by, minimum));
    label->setFont(font);
}

// The application style sheet colours every label, so the colour goes into the label's own
// style sheet as well as its palette.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    // Set for all three groups, so the colour stays the same when the window loses focus or the
    // label is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    label->setPalette(palette);
    // The current point size is written out next to the colour, so any font change has to come
    // before this call.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt;")
                             .arg(Theme::cssColor(color))
                             .arg(label->font().pointSize()));
}

// Plain text by default, so markup in a text is shown as typed; a caller that passes HTML has to
// switch the format itself. The label has no parent until it is added to a layout.
QLabel *mutedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    return label;
}

} // namespace

// Milliseconds until one second past the next local midnight, when the date has surely changed. At
// 23:59:30 that is 30000 + 1000 = 31000.
int msecsToAfterMidnight(const QDateTime &now)
{
    const QDateTime tomorrow = localDayStart(now.toLocalTime().date().addDays(1));
    // At least one second, so a timer armed with the result can't fire in a tight loop. The upper
    // bound allows for a 25-hour day when clocks go back; it is 90001000 ms, which fits an int.
    return int(qBound<qint64>(1000, now.msecsTo(tomorrow) + 1000, qint64(25) * 3600 * 1000 + 1000));
}

// Gathers what rows need beyond their task. Either service may be null, and its fields then keep
// their defaults. Rows read the context only while they are constructed, so a new day or sync
// result shows up only in rows built afterwards.
TaskRowContext TaskRowContext::fromParts(const TaskPaneParts &parts, const QDate &today)
{
    TaskRowContext context;
    context.today = today;
    if (parts.occurrences)
        context.syncableCalendarIds = parts.occurrences->syncableCalendarIds();
    if (parts.sync) {
        context.lastSyncErrored = parts.sync->lastSyncErrored();
        context.lastSyncErrorCalendarId = parts.sync->lastSyncErrorCalendarId();
        context.lastSyncError = parts.sync->lastSyncError();
    }
    return context;
}

// A small bold label with a coloured border, returned without a parent for the caller to place in
// a layout. `filled` adds a faint background of the same colour.
QLabel *makeChip(const QString &text, const QColor &color, bool filled)
{
    auto *chip = new QLabel(text);
    chip->setTextFormat(Qt::PlainText);
    QFont font = chip->font();
    font.setPointSize(qMax(font.pointSize() - 3, 7));
    font.setWeight(QFont::Bold);
    chip->setFont(font);
    chip->setAlignment(Qt::AlignCenter);
    const QString name = color.name();
    if (filled) {
        QColor tint = color;
        // 40 of 255 is about 16 % opacity. HexArgb puts the alpha first, so #ff9a00 becomes
        // #28ff9a00, a form that style sheets accept.
        tint.setAlpha(40);
        chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid %3; "
                                           "border-radius: %4px; padding: 0px 4px; }")
                                .arg(name, tint.name(QColor::HexArgb), name)
                                .arg(4));
    } else {
        chip->setStyleSheet(
            QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: %2px; padding: 0px 4px; }")
                .arg(name)
                .arg(4));
    }
    return chip;
}

// Labels are created only for what the task has and the options allow. Theme-dependent colours are
// not set along the way but noted in members such as m_titleFaded and m_dueOverdue for
// applyThemeColors.
TasksPaneRow::TasksPaneRow(CalendarChanges *changes, const Task &shownTask, bool showNotes, bool showCategories,
                           const QString &colorText, int depth, const TaskRowContext &context, QWidget *parent)
    : QWidget(parent)
    , changes(changes)
    , task(shownTask)
    , colorText(colorText)
    , depth(depth)
{
    const QString notes = task.description.trimmed();
    const bool notesShown = showNotes && !notes.isEmpty();
    const bool categoriesShown = showCategories && !task.categories.isEmpty();
    const bool completed = isTaskCompleted(task);
    const bool cancelled = isTaskCancelled(task);

    setObjectName(QStringLiteral("tasksPaneRow"));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAcceptDrops(true);

    auto *outer = new QHBoxLayout(this);
    // The wider left margin makes room for the colour bar. The 20 px after it are kept free for
    // the painted check box. Margin and the 16 px per level must match checkBoxRect, or box and
    // text drift apart.
    outer->setContentsMargins(colorText.isEmpty() ? 12 : 20, 8, 12, 8);
    outer->setSpacing(12);
    outer->addSpacing(20);
    if (depth > 0)
        outer->addSpacing(depth * 16);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    m_title = new QLabel(task.title.isEmpty() ? tr("(Untitled)") : displayLine(task.title));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setMinimumWidth(40);
    if (completed || cancelled) {
        QFont font = m_title->font();
        font.setStrikeOut(true);
        m_title->setFont(font);
        m_titleFaded = true;
    }

    // A pending task in a calendar that can't sync gets no mark, since it would wait for ever.
    if (task.syncStatus == SyncStatus::Pending && context.syncableCalendarIds.contains(task.calendarId)) {
        auto *titleRow = new QHBoxLayout;
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(4);
        titleRow->addWidget(m_title, 1);
        m_pending = mutedLabel(QString(QChar(0xE2C3)));
        QFont iconFont(Theme::iconFontFamily());
        iconFont.setPixelSize(14);
        m_pending->setFont(iconFont);
        m_pending->setFixedWidth(16);
        m_pending->setAlignment(Qt::AlignCenter);
        // The last sync error is shown only on tasks of the calendar it came from; pending tasks
        // elsewhere are just waiting.
        const bool failedHere = context.lastSyncErrored && context.lastSyncErrorCalendarId == task.calendarId;
        // Tooltips detect rich text by themselves, so the error text is escaped to keep any markup
        // in it from being interpreted.
        m_pending->setToolTip(failedHere ? redactedFailureText(context.lastSyncError).toHtmlEscaped()
                                         : tr("Waiting to sync"));
        titleRow->addWidget(m_pending, 0, Qt::AlignTop);
        column->addLayout(titleRow);
    } else {
        column->addWidget(m_title);
    }

    // A completed task shows neither chip. A priority below 1 counts as unset, so an open task
    // with priority 0, no dates and no special status gets no meta line at all.
    const bool hasStatusChip =
        !completed && (task.status == QLatin1String("in-process") || task.status == QLatin1String("cancelled"));
    const bool hasPriorityChip = !completed && task.priority >= 1;
    if (task.startDate || task.dueDate || hasStatusChip || hasPriorityChip) {
        auto *meta = new QHBoxLayout;
        meta->setContentsMargins(0, 0, 0, 0);
        meta->setSpacing(8);
        if (task.startDate) {
            m_start = mutedLabel(iconLineHtml(QChar(startGlyph),
                                              relativeDateText(*task.startDate, task.startIsDateOnly, context.today)));
            m_start->setTextFormat(Qt::RichText);
            setSmallerFont(m_start, 1, 8);
            meta->addWidget(m_start);
        }
        if (task.dueDate) {
            m_due = mutedLabel(iconLineHtml(QChar(dueGlyph), relativeDateText(*task.dueDate, task.dueIsDateOnly, context.today)));
            m_due->setTextFormat(Qt::RichText);
            setSmallerFont(m_due, 1, 8);
            // Whole dates are compared: with today 10 May, a task due 9 May is overdue, but one
            // due earlier on 10 May is not. Finished and cancelled tasks are never marked.
            if (!completed && !cancelled && taskValueDate(*task.dueDate, task.dueIsDateOnly) < context.today) {
                m_dueOverdue = true;
                // The style sheet draws muted labels; the danger colour has to win over it.
                m_due->setProperty("muted", false);
            }
            meta->addWidget(m_due);
        }
        meta->addStretch(1);
        if (hasStatusChip) {
            m_statusChip = task.status == QLatin1String("in-process")
                ? makeChip(tr("IN PROGRESS"), QColor(255, 154, 0), false)
                : makeChip(tr("CANCELLED"), QColor(158, 158, 158), false);
            meta->addWidget(m_statusChip);
        }
        if (hasPriorityChip) {
            m_priorityChip = makeChip(priorityText(task.priority), priorityColor(task.priority), true);
            meta->addWidget(m_priorityChip);
        }
        column->addLayout(meta);
    }

    if (notesShown) {
        m_notes = mutedLabel(displayText(notes));
        m_notes->setWordWrap(true);
        setSmallerFont(m_notes, 1, 8);
        // Selectable text makes the label take mouse presses itself, so a press on the notes
        // selects text and neither selects the row nor starts a drag.
        m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(m_notes);
    }

    if (categoriesShown) {
        // Blank names are dropped first, so a task with nothing but blank categories gets no empty
        // label. The names are kept because the label's HTML contains theme colours and is written
        // again on each theme change.
        for (const QString &category : task.categories) {
            if (!category.trimmed().isEmpty())
                m_categoryNames.append(category);
        }
        if (!m_categoryNames.isEmpty()) {
            m_categories = new QLabel;
            m_categories->setTextFormat(Qt::RichText);
            m_categories->setWordWrap(true);
            setSmallerFont(m_categories, 2, 7);
            column->addWidget(m_categories);
        }
    }

    outer->addLayout(column, 1);
    // Has to come after the labels exist and have their final fonts, because setTextColor copies
    // the font size into the style sheet.
    applyThemeColors();

    auto *chevron = mutedLabel(QStringLiteral("›"));
    QFont chevronFont = chevron->font();
    chevronFont.setPointSize(chevronFont.pointSize() + 4);
    chevron->setFont(chevronFont);
    chevron->setFixedWidth(14);
    chevron->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addWidget(chevron);
}

TasksPaneRow::~TasksPaneRow() = default;

// The leading :: picks the free function; without it the method would call itself.
QString TasksPaneRow::taskUidMimeType()
{
    return ::taskUidMimeType();
}

// The top and bottom quarters mean a sibling before or after, the middle means a subtask. In a row
// 40 px high, y 0 to 9 is Before, 10 to 30 Child and 31 up After.
TasksPaneRow::DropZone TasksPaneRow::zoneForY(int y) const
{
    const int h = height();
    if (h <= 0)
        return Child;
    if (y < h / 4)
        return Before;
    if (y > h - h / 4)
        return After;
    return Child;
}

// Used for both painting and hit testing, so the two can't disagree. A row with a colour at depth
// 2 has its box at x = 20 + 32 = 52. The top is fixed instead of centred, which keeps the box near
// the title when notes make the row tall.
QRect TasksPaneRow::checkBoxRect() const
{
    // Indented with the row's text, so a sub-task's box sits under its parent's title.
    return QRect((colorText.isEmpty() ? 12 : 20) + depth * 16, 10, 16, 16);
}

// Two pixels of tolerance on each side: a box at (12, 10) reacts from x 10 to 29 and y 8 to 27.
QRect TasksPaneRow::checkBoxHitRect() const
{
    return checkBoxRect().adjusted(-2, -2, 2, 2);
}

// Left end of the insertion bar, moving with depth and colour bar by the same 16 and 8 px as the
// box. Depth 1 with a colour gives 44 + 16 + 8 = 68.
int TasksPaneRow::markerLeft() const
{
    return 44 + depth * 16 + (colorText.isEmpty() ? 0 : 8);
}

// Only remembers the press. Whether it becomes a click or a drag is decided by the release or by
// later moves.
void TasksPaneRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressPos = event->position().toPoint();
    pressed = true;
    event->accept();
}

void TasksPaneRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed = false;
    event->accept();
    // Copied because the call or the signal below may lead to this row being deleted; no member is
    // used after either.
    const QString id = task.id;
    if (checkBoxHitRect().contains(event->position().toPoint())) {
        // The new state is the opposite of the one this row shows, not of a freshly read task.
        changes->setTaskCompleted(id, !isTaskCompleted(task));
        return;
    }
    // The rectangle is in screen coordinates, so the receiver can place something beside the row
    // without knowing the widget.
    emit rowSelected(id, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void TasksPaneRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // A copy: the slot may open a dialog whose event loop reloads the pane and deletes this row.
    const QString id = task.id;
    // Clicks on the box are already handled on release, so a double click there must not activate
    // the task as well.
    if (!checkBoxHitRect().contains(event->position().toPoint()))
        emit rowActivated(id);
}

void TasksPaneRow::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is on, so moves also arrive with no button held.
    if (!pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // A press that began on the box stays a click, however far the mouse slips.
    if (!dragEnabled || checkBoxHitRect().contains(pressPos))
        return;
    if ((event->position().toPoint() - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    startDrag();
}

// Carries both the uid, which the rows read on a drop, and the id under its own type. The caller
// owns the result; startDrag hands it to the QDrag.
QMimeData *TasksPaneRow::makeMimeData(const Task &task)
{
    auto *mime = new QMimeData;
    mime->setData(::taskUidMimeType(), task.uid.toUtf8());
    mime->setData(taskIdMimeType(), task.id.toUtf8());
    return mime;
}

void TasksPaneRow::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(makeMimeData(task));
    // Sized in device pixels to stay sharp: a 300 x 40 row at ratio 2 needs 600 x 80.
    QPixmap pixmap(size() * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&pixmap);
        painter.setOpacity(0.7);
        render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    drag->setPixmap(pixmap);
    // The image hangs from the point where the row was grabbed instead of jumping to the cursor.
    drag->setHotSpot(pressPos);
    // The drag swallows the button release, so mouseReleaseEvent can't clear the flag.
    pressed = false;

    // exec runs an event loop in which this row may be deleted. Members and signals may be used
    // afterwards only if the guard is still set.
    QPointer<TasksPaneRow> self(this);
    emit dragStarted();
    drag->exec(Qt::MoveAction);
    if (self)
        emit dragFinished();
}

void TasksPaneRow::enterEvent(QEnterEvent *event)
{
    hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TasksPaneRow::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QWidget::leaveEvent(event);
}

// Later steps paint over earlier ones: hover tint, drop marker, divider, colour bar, box. The
// child labels are drawn on top of all of them.
void TasksPaneRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    if (hovered)
        painter.fillRect(rect(), Theme::surfaceMuted());

    if (dropZone == Child) {
        QColor wash = Theme::accent();
        wash.setAlpha(36);
        painter.fillRect(rect(), wash);
        painter.fillRect(QRect(0, 0, 4, h), Theme::accent());
        QFont font = this->font();
        // A pixel-sized font reports -1 points, and setPointSize accepts only values above zero.
        font.setPointSize(qMax(font.pointSize() - 1, 1));
        font.setWeight(QFont::Bold);
        const QFontMetrics metrics(font);
        const QString text = QObject::tr("↳ subtask");
        const int pillWidth = metrics.horizontalAdvance(text) + 16;
        const int pillHeight = metrics.height() + 6;
        const QRectF pill(w - 12 - pillWidth, (h - pillHeight) / 2, pillWidth, pillHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawRoundedRect(pill, pillHeight / 2.0, pillHeight / 2.0);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, text);
    } else if (dropZone == Before || dropZone == After) {
        const int x0 = markerLeft();
        const int y = dropZone == Before ? 0 : h - 3;
        // In a narrow row the indent can pass the right edge: width 60 and x0 68 give -20, which
        // is cut to 0.
        painter.fillRect(QRect(x0, y, qMax(0, w - 12 - x0), 3), Theme::accent());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        // Centred on the row's edge, so only the half inside the row is visible.
        painter.drawEllipse(QPointF(x0, dropZone == Before ? 0 : h), 5, 5);
    }

    painter.setPen(QPen(Theme::border(), 0.5));
    painter.drawLine(QPointF(0, h - 1), QPointF(w, h - 1));

    const QColor barColor(colorText);
    // A colour text that can't be parsed draws no bar, yet the row keeps the wider indent, which
    // depends only on the text being non-empty.
    if (!colorText.isEmpty() && barColor.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(barColor);
        painter.drawRoundedRect(QRectF(2, 6, 4, h - 12), 2, 2);
    }

    const QRectF box = checkBoxRect();
    if (isTaskCompleted(task)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawRoundedRect(box, 3, 3);
        QPen tick(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        const qreal x = box.x();
        const qreal y = box.y();
        // The points are offsets within the 16 px box, so a new box size needs new offsets. For a
        // box at (12, 10) the tick runs (16, 18.5), (19, 21.5), (24, 15).
        QPainterPath path(QPointF(x + 4, y + 8.5));
        path.lineTo(x + 7, y + 11.5);
        path.lineTo(x + 12, y + 5);
        painter.drawPath(path);
    } else {
        painter.setPen(QPen(Theme::borderStrong(), 1.4));
        painter.setBrush(Qt::NoBrush);
        // One pixel smaller, so the 1.4 px stroke stays inside the box on the right and bottom.
        painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), 3, 3);
    }
}

void TasksPaneRow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A copy: the menu runs an event loop, and a reload during it deletes this row and its task.
    const QString id = task.id;
    emit rowContextRequested(id, event->globalPos());
}

// True when dropping the dragged task here would put it under itself or its own descendant. With A
// above B above C, dragging A over C climbs from C to B, then A, and matches. Parents are looked
// up in this row's calendar only, and one that isn't found ends the walk with false.
bool TasksPaneRow::isOwnOrAncestorUid(const QString &draggedUid) const
{
    if (draggedUid == task.uid)
        return true;
    QString uid = task.parentTaskUid;
    for (int step = 0; step < maxAncestorSteps && !uid.isEmpty(); ++step) {
        if (uid == draggedUid)
            return true;
        const std::optional<Task> parent = changes->tasks()->getByUid(uid, task.calendarId);
        uid = parent ? parent->parentTaskUid : QString();
    }
    return false;
}

void TasksPaneRow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(::taskUidMimeType())) {
        event->ignore();
        return;
    }
    const QString dragged = QString::fromUtf8(event->mimeData()->data(::taskUidMimeType()));
    // Checked on entry only, because it reads the repository. A widget that ignores the enter
    // event gets no move or drop events for that drag, so the later handlers don't repeat it.
    if (isOwnOrAncestorUid(dragged)) {
        event->ignore();
        return;
    }
    dropZone = zoneForY(qRound(event->position().y()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    update();
}

void TasksPaneRow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(::taskUidMimeType())) {
        event->ignore();
        return;
    }
    const DropZone zone = zoneForY(qRound(event->position().y()));
    // Moves arrive in a steady stream; the row is repainted only when the marker changes place.
    if (zone != dropZone) {
        dropZone = zone;
        update();
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TasksPaneRow::dragLeaveEvent(QDragLeaveEvent *)
{
    dropZone = None;
    update();
}

// Sets every label colour taken from the theme and can be run any number of times. Chips are left
// alone and keep the colours they were made with.
void TasksPaneRow::applyThemeColors()
{
    // While set, changeEvent doesn't call back into this method for style changes made here.
    m_applyingTheme = true;
    if (m_titleFaded) {
        QColor faded = Theme::textPrimary();
        faded.setAlpha(140);
        setTextColor(m_title, faded);
    }
    if (m_dueOverdue)
        setTextColor(m_due, Theme::danger());
    if (m_categories) {
        QStringList pills;
        for (const QString &category : std::as_const(m_categoryNames)) {
            // All three values go into one arg call, so a category such as "50%1" isn't taken for
            // a placeholder. The name is escaped because the label shows HTML.
            pills.append(QStringLiteral("<span style=\"background:%1; color:%2; padding:1px 6px; "
                                        "border-radius:8px;\">%3</span>")
                             .arg(Theme::surfaceMuted().name(), Theme::textMuted().name(), category.toHtmlEscaped()));
        }
        m_categories->setText(pills.join(QStringLiteral("&nbsp;")));
    }
    m_applyingTheme = false;
}

void TasksPaneRow::changeEvent(QEvent *event)
{
    // A theme switch sets the application palette and style sheet; the colours set on the
    // labels are the old theme's until they are set again.
    if (!m_applyingTheme && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        applyThemeColors();
    QWidget::changeEvent(event);
}

void TasksPaneRow::dropEvent(QDropEvent *event)
{
    // The zone is saved before the reset, which removes the marker even when the drop is then
    // refused.
    const DropZone zone = dropZone;
    dropZone = None;
    update();
    if (!event->mimeData()->hasFormat(::taskUidMimeType())) {
        event->ignore();
        return;
    }
    const QString dragged = QString::fromUtf8(event->mimeData()->data(::taskUidMimeType()));
    if (dragged.isEmpty() || dragged == task.uid || zone == None) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The row moves nothing itself. The signal comes last, once the event has been answered and
    // the marker state cleared.
    emit rowDropTargeted(dragged, task.uid, zone);
}

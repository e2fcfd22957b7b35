#include "views/agendalistwidget.h"

#include "app/calendarchanges.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/filterrules.h"
#include "model/localday.h"
#include "model/tasktree.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "theme/wrappedlabel.h"
#include "views/eventactions.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/localdates.h"
#include "views/taskdetailspopover.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr qint64 sliceBudgetMs = 8;
constexpr qint64 disposeBudgetMs = 4;
constexpr int firstScreenItems = 24;
// The days a reload reads first; when they hold a first screen, the rest of the range is read
// from the event loop.
constexpr int firstDays = 3;
// Items per block of the list. Every slice makes Qt lay out its list again; in blocks, that is the
// page's few blocks and the one block that grew, rather than every row made so far.
constexpr int blockSize = 48;
// Items a long list makes ahead of what is shown: a busy month lists thousands of rows, and rows
// far below are made when the list is scrolled within two screens of the last one made.
constexpr int itemsAhead = 4 * blockSize;
// The blocks a new read keeps of the last one to reuse: those that the first screen and the
// rows made ahead fill.
constexpr int blocksKept = itemsAhead / blockSize + 1;
// The first reads worked out ahead that are kept, the oldest going first.
constexpr qsizetype maxPrepared = 4;
// Where blocks and rows waiting to be reused sit: outside their parent, neither painted nor hit.
// Hiding them instead would cost a hide and a show per row.
const QPoint outOfSight(-100000, -100000);

// Open tasks first, then by priority (0 counting as 100), then by title.
bool taskLess(const Task &a, const Task &b)
{
    const bool doneA = isTaskCompleted(a);
    const bool doneB = isTaskCompleted(b);
    if (doneA != doneB)
        return !doneA;
    const int priorityA = a.priority == 0 ? 100 : a.priority;
    const int priorityB = b.priority == 0 ? 100 : b.priority;
    if (priorityA != priorityB)
        return priorityA < priorityB;
    return QString::localeAwareCompare(a.title, b.title) < 0;
}

// Whether two loads of an occurrence give the same row and the same popover.
bool sameEventRow(const Event &a, const Event &b)
{
    return a.id == b.id && a.startTime == b.startTime && a.endTime == b.endTime && a.isAllDay == b.isAllDay
        && a.lastModified == b.lastModified && a.sequence == b.sequence && a.syncStatus == b.syncStatus
        && a.calendarId == b.calendarId && a.color == b.color && a.reminders.size() == b.reminders.size()
        && a.title == b.title && a.location == b.location && a.description == b.description;
}

bool sameTaskRow(const Task &a, const Task &b)
{
    return a.id == b.id && a.lastModified == b.lastModified && a.sequence == b.sequence && a.status == b.status
        && a.calendarId == b.calendarId && a.color == b.color && a.title == b.title && a.startDate == b.startDate
        && a.dueDate == b.dueDate;
}

} // namespace

AgendaListWidget::AgendaListWidget(const AgendaParts &parts, bool showEmptyDays, int days,
                                   const QString &settingsKey, QWidget *parent)
    : QWidget(parent), m_parts(parts), m_showEmptyDays(showEmptyDays), m_days(days), m_settingsKey(settingsKey),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_stack = new QStackedWidget(this);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_container = new QWidget(m_scroll);
    m_container->setObjectName(QStringLiteral("agendaListContainer"));
    m_pageHolder = new QVBoxLayout(m_container);
    m_pageHolder->setContentsMargins(0, 0, 0, 0);
    m_pageHolder->setSpacing(0);
    startPage();
    m_scroll->setWidget(m_container);
    m_stack->addWidget(m_scroll);

    auto *emptyPage = new QWidget(m_stack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    // The label spans the page and centres its text itself: a centring layout would give a
    // word-wrapped label only the narrow width it asks for and wrap a text that has room.
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    auto *emptyLabel = new WrappedLabel(emptyPage);
    m_emptyLabel = emptyLabel;
    emptyLabel->setObjectName(QStringLiteral("agendaEmptyLabel"));
    emptyLabel->setProperty("muted", true);
    emptyLabel->setAlignment(Qt::AlignCenter);
    QFont font = emptyLabel->font();
    font.setPointSize(qMax(font.pointSize(), 10));
    emptyLabel->setFont(font);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(emptyLabel);
    emptyLayout->addStretch(2);
    m_stack->addWidget(emptyPage);
    outer->addWidget(m_stack, 1);

    if (!m_settingsKey.isEmpty()) {
        const QString stored = m_parts.preferences->get(m_settingsKey, QString());
        if (stored == QLatin1String("agenda"))
            m_showEmptyDays = true;
        else if (stored == QLatin1String("list"))
            m_showEmptyDays = false;
    }

    // Zero-interval timers rather than posted calls: a slice waits for what is already queued
    // (painting, input) instead of running ahead of it.
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setSingleShot(true);
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, [this] {
        QElapsedTimer timer;
        timer.start();
        buildNextStep(sliceBudgetMs, m_sliceItems);
        noteBlock(timer.elapsed());
    });
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &AgendaListWidget::makeRowsNearView);
    connect(bar, &QScrollBar::rangeChanged, this, &AgendaListWidget::makeRowsNearView);
    m_disposeTimer = new QTimer(this);
    m_disposeTimer->setSingleShot(true);
    m_disposeTimer->setInterval(0);
    connect(m_disposeTimer, &QTimer::timeout, this, &AgendaListWidget::disposeSlice);

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(120);
    connect(m_debounce, &QTimer::timeout, this, [this] {
        if (isVisible())
            reload();
        else
            m_stale = true;
        m_parts.occurrences->setLoadPending(this, false);
    });
    // The source announces a switch of the active group by its own change signal.
    connect(m_parts.navigation, &Navigation::currentDateChanged, this, &AgendaListWidget::noteChange);
    connect(m_parts.navigation, &Navigation::likelyDatesChanged, this, &AgendaListWidget::expectLoads);
    connect(m_parts.occurrences, &OccurrenceSource::changed, this, &AgendaListWidget::noteChange);
    if (m_parts.actions.settings)
        connect(m_parts.actions.settings, &ViewSettings::timeFormatChanged, this, &AgendaListWidget::noteChange);
    connect(m_parts.actions.changes->tasks(), &TaskRepository::tasksChanged, this, &AgendaListWidget::noteChange);
    connect(m_parts.occurrences, &OccurrenceSource::loadedAhead, this, [this](const QObject *reader, const LoadRange &range) {
        if (reader == this)
            prepare(range);
    });
    connect(m_parts.occurrences, &OccurrenceSource::changed, this, &AgendaListWidget::dropPrepared);
    connect(m_parts.actions.changes->tasks(), &TaskRepository::tasksChanged, this, &AgendaListWidget::dropPrepared);

    auto *tick = new QTimer(this);
    tick->setInterval(60000);
    connect(tick, &QTimer::timeout, this, &AgendaListWidget::tick);
    tick->start();

    retranslate();
    reload();
}

AgendaListWidget::~AgendaListWidget()
{
    qDeleteAll(m_retiredPages);
}

void AgendaListWidget::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    dropPrepared();
    m_changedSinceLoad = true;
}

void AgendaListWidget::noteChange()
{
    m_changedSinceLoad = true;
    scheduleReload();
}

void AgendaListWidget::scheduleReload()
{
    m_debounce->start();
    // Loads ahead wait for this reload: it is what the list shows next.
    m_parts.occurrences->setLoadPending(this, true);
}

void AgendaListWidget::retranslate()
{
    m_emptyLabel->setText(tr("No upcoming events"));
}

void AgendaListWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        dropPrepared();  // their rows hold the old language's texts
        // The day headings and rows are written anew.
        m_changedSinceLoad = true;
        m_rewriteRows = true;
        if (isVisible())
            reload();
        else
            m_stale = true;
    }
    QWidget::changeEvent(event);
}

void AgendaListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        reload();
}

void AgendaListWidget::setShowEmptyDays(bool show)
{
    if (show == m_showEmptyDays)
        return;
    m_showEmptyDays = show;
    m_changedSinceLoad = true;
    if (!m_settingsKey.isEmpty())
        m_parts.preferences->set(m_settingsKey, show ? QStringLiteral("agenda") : QStringLiteral("list"));
    emit showEmptyDaysChanged(show);
    reload();
}

int AgendaListWidget::currentPage() const
{
    return m_stack->currentIndex();
}

QList<QWidget *> AgendaListWidget::pageBlocks() const
{
    QList<QWidget *> blocks;
    for (int i = 0; i < m_list->count(); ++i) {
        if (QWidget *block = m_list->itemAt(i)->widget())
            blocks.append(block);
    }
    // A reused block joins the list once filled; until then it is the last.
    if (m_block && !blocks.contains(m_block))
        blocks.append(m_block);
    return blocks;
}

QList<QWidget *> AgendaListWidget::items() const
{
    QList<QWidget *> result;
    for (QWidget *block : pageBlocks()) {
        QLayout *blockLayout = block->layout();
        for (int j = 0; j < blockLayout->count(); ++j) {
            if (QWidget *widget = blockLayout->itemAt(j)->widget())
                result.append(widget);
        }
    }
    return result;
}

QList<QDate> AgendaListWidget::shownDays() const
{
    QList<QDate> result;
    for (QWidget *widget : items()) {
        if (widget->objectName() == QLatin1String("agendaDayHeader"))
            result.append(widget->property("agendaDate").toDate());
    }
    return result;
}

void AgendaListWidget::startPage()
{
    m_page = new QWidget(m_container);
    m_page->setObjectName(QStringLiteral("agendaListPage"));
    m_list = new QVBoxLayout(m_page);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_list->addStretch(1);
    m_block = nullptr;
    m_pageHolder->addWidget(m_page);
}

void AgendaListWidget::retirePage()
{
    // Hiding or deleting thousands of rows at once would hold the event loop for long: the page
    // leaves the layout, shrinks to nothing (so it is neither painted nor hit) and goes later.
    m_pageHolder->removeWidget(m_page);
    // Blocks of it let go earlier are deleted with it.
    m_retiredPages.removeIf([this](const QWidget *widget) { return widget->parentWidget() == m_page; });
    delete m_list;
    m_list = nullptr;
    m_page->setGeometry(QRect(-1, -1, 0, 0));
    m_page->lower();
    m_retiredPages.append(m_page);
    m_page = nullptr;
    m_block = nullptr;
    // The spares and the blocks made ahead are the page's, and go with it.
    m_preparedBlocks.clear();
    for (Prepared &prepared : m_prepared)
        prepared.block = nullptr;
    m_spareBlocks.clear();
    m_spares = Spares();
    m_disposeTimer->start();
}

void AgendaListWidget::reusePage()
{
    finishBlock();
    QList<QWidget *> blocks = pageBlocks();
    m_block = nullptr;
    // Only moved: neither their rows nor their layouts are touched until they are filled again.
    for (QWidget *block : std::as_const(blocks)) {
        m_list->removeWidget(block);
        block->move(outOfSight);
    }
    blocks += m_spareBlocks;
    m_spareBlocks.clear();
    while (blocks.size() > blocksKept) {
        m_retiredPages.append(blocks.takeLast());
        m_disposeTimer->start();
    }
    m_spareBlocks = std::move(blocks);
}

QWidget *AgendaListWidget::takeBlock()
{
    if (m_spareBlocks.isEmpty()) {
        auto *block = new QWidget(m_page);
        block->hide();
        auto *blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(0);
        m_list->insertWidget(m_list->count() - 1, block);
        return block;
    }
    QWidget *block = m_spareBlocks.takeFirst();
    takeItems(block, m_spares);
    return block;
}

void AgendaListWidget::takeItems(QWidget *block, Spares &spares)
{
    QLayout *blockLayout = block->layout();
    while (QLayoutItem *item = blockLayout->takeAt(0)) {
        QWidget *widget = item->widget();
        delete item;
        if (auto *row = qobject_cast<AgendaEventRow *>(widget))
            spares.eventRows.append(row);
        else if (auto *task = qobject_cast<AgendaTaskRow *>(widget))
            spares.taskRows.append(task);
        else if (widget)
            spares.headers.append(widget);
    }
}

void AgendaListWidget::placeBlock()
{
    if (m_list->indexOf(m_block) < 0) {
        m_list->insertWidget(m_list->count() - 1, m_block);
        // What it did not reuse (yet) stays where it was laid out before: out of sight now.
        for (QWidget *widget : std::as_const(m_spares.headers))
            widget->move(outOfSight);
        for (QWidget *widget : std::as_const(m_spares.eventRows))
            widget->move(outOfSight);
        for (QWidget *widget : std::as_const(m_spares.taskRows))
            widget->move(outOfSight);
        // Laid out now, its rows and then the page, as showing a new block lays them out: a kept
        // block is shown already, and would wait for later passes of the event loop, its rows in
        // their old places and heights meanwhile.
        m_block->layout()->invalidate();
        m_block->layout()->activate();
        m_list->activate();
    }
    if (m_block->isHidden())
        m_block->show();
}

void AgendaListWidget::finishBlock()
{
    m_spares.deleteAll();
}

void AgendaListWidget::disposeSlice()
{
    // Direct deletes are safe here: rows hand their signals on queued and nothing keeps a row, and
    // rows left by the event loop have no posted events that each delete would have to search for.
    // While rows are still being made, their slices go first: one pass of the event loop then
    // holds a slice or a disposal, not both. The last slice starts disposing again.
    if (isBuilding())
        return;
    QElapsedTimer timer;
    timer.start();
    while (!m_retiredPages.isEmpty() && timer.elapsed() < disposeBudgetMs) {
        QWidget *page = m_retiredPages.first();
        if (page->children().isEmpty()) {
            m_retiredPages.removeFirst();
            delete page;
            continue;
        }
        // A block's rows one at a time (its layout with them), then the empty block.
        QObject *block = page->children().last();
        for (int i = 0; i < 8 && !block->children().isEmpty(); ++i)
            delete block->children().last();
        if (block->children().isEmpty())
            delete block;
    }
    noteBlock(timer.elapsed());
    if (!m_retiredPages.isEmpty())
        m_disposeTimer->start();
}

void AgendaListWidget::noteBlock(qint64 ms)
{
    m_longestSliceMs = std::max(m_longestSliceMs, ms);
}

QDate AgendaListWidget::rangeStartFor(const QDate &today) const
{
    const QDate current = m_parts.navigation->currentDate();
    return rangeStartOf(current.isValid() ? current : today);
}

QDate AgendaListWidget::rangeStartOf(const QDate &date) const
{
    const ViewMode mode = m_parts.navigation->viewMode();
    QDate rangeStart = date;
    if (mode == ViewMode::Week || mode == ViewMode::Grid) {
        const int firstDay = m_parts.actions.settings->firstDayOfWeek();
        rangeStart = rangeStart.addDays(-((rangeStart.dayOfWeek() - firstDay + 7) % 7));
    }
    return rangeStart;
}

void AgendaListWidget::expectLoads()
{
    // What a reload reads at once (see `reload`): the first days of a long range. The rest of a
    // busy range is read from the event loop anyway, and a quiet range is quick to read.
    QList<LoadRange> ranges;
    if (isVisible() && m_days > firstDays) {
        QList<QDate> starts;
        for (const QDate &date : m_parts.navigation->likelyDates()) {
            const QDate start = rangeStartOf(date);
            if (start != m_rangeStart && !starts.contains(start))
                starts.append(start);
        }
        for (const QDate &start : std::as_const(starts))
            ranges.append(firstRead(start));
    } else {
        dropPrepared();
    }
    m_parts.occurrences->expectLoads(this, ranges);
}

LoadRange AgendaListWidget::firstRead(const QDate &rangeStart)
{
    // Date-only and all-day values sit at midnight UTC, up to a day away from local midnight:
    // a read reaches a day further on both sides (see `load`).
    const LocalDays read = localDays(rangeStart.addDays(-1), firstDays + 2);
    return LoadRange{read.start, read.end, {}, ChildRows::Included};
}

void AgendaListWidget::prepare(const LoadRange &range)
{
    const QStringList ids = m_parts.occurrences->activeCalendarIds();
    if (ids.isEmpty() || !range.calendarIds.isEmpty())
        return;
    for (const QDate &date : m_parts.navigation->likelyDates()) {
        const QDate start = rangeStartOf(date);
        const LoadRange read = firstRead(start);
        if (read.from != range.from || read.to != range.to || start == m_rangeStart)
            continue;
        const std::optional<Occurrences> answer = m_parts.occurrences->keptAnswer(range);
        if (!answer)
            return;
        Loaded loaded = plan(*answer, start, firstDays, m_clock(), ids);
        // Only a first read that fills the first screen stands alone (see `reload`).
        if (loaded.plan.size() < firstScreenItems)
            return;
        m_prepared.removeIf([this, &start](const Prepared &prepared) {
            if (prepared.rangeStart != start)
                return false;
            releaseBlock(prepared.block);
            return true;
        });
        // The likely steps from here and from the date a key has just shown, before its reload.
        if (m_prepared.size() >= maxPrepared)
            releaseBlock(m_prepared.takeFirst().block);
        QWidget *block = prepareBlock(loaded);
        m_prepared.append(Prepared{start, read.from, read.to, ids, m_showEmptyDays, changeCounts(ids),
                                   m_parts.actions.changes->tasks()->changeCount(), std::move(loaded), block});
        return;
    }
}

std::optional<AgendaListWidget::Prepared> AgendaListWidget::takePrepared(const QDate &rangeStart,
                                                                          const QStringList &ids, const QDateTime &now)
{
    const auto found = std::find_if(m_prepared.begin(), m_prepared.end(),
                                    [&rangeStart](const Prepared &prepared) { return prepared.rangeStart == rangeStart; });
    if (found == m_prepared.end())
        return std::nullopt;
    Prepared prepared = std::move(*found);
    m_prepared.erase(found);
    std::optional<Prepared> taken = checkedPrepared(std::move(prepared), rangeStart, ids, now);
    if (!taken)
        releaseBlock(prepared.block);
    return taken;
}

std::optional<AgendaListWidget::Prepared> AgendaListWidget::checkedPrepared(Prepared &&prepared, const QDate &rangeStart,
                                                                             const QStringList &ids, const QDateTime &now)
{
    const Loaded &loaded = prepared.loaded;
    const LoadRange read = firstRead(rangeStart);
    if (read.from != prepared.readFrom || read.to != prepared.readTo)
        return std::nullopt;
    // Today's timed occurrences leave the list as they end: a read that lists today depends on
    // the time it was made at.
    const QDate today = now.date();
    const bool listsToday = today >= rangeStart && today < rangeStart.addDays(firstDays);
    if (prepared.ids != ids || prepared.showEmptyDays != m_showEmptyDays || loaded.today != today || listsToday
        || (m_parts.actions.settings && loaded.context.timeFormat != m_parts.actions.settings->timeFormat())
        || loaded.zoneId != QTimeZone::systemTimeZoneId())
        return std::nullopt;
    // A write the stores have not announced yet makes the source read its calendar again, and
    // the tasks are read with the days.
    if (prepared.changeCounts != changeCounts(ids)
        || prepared.taskChangeCount != m_parts.actions.changes->tasks()->changeCount())
        return std::nullopt;
    // The source keeps its answer as recent as a read of its own would.
    const Occurrences answer = m_parts.occurrences->load(read.from, read.to, ids);
    if (answer.events.size() != loaded.events.size() || answer.calendarColors != loaded.context.calendarColors
        || answer.syncableCalendarIds != loaded.context.syncableCalendarIds)
        return std::nullopt;
    return std::move(prepared);
}

void AgendaListWidget::dropPrepared()
{
    for (const Prepared &prepared : std::as_const(m_prepared))
        releaseBlock(prepared.block);
    m_prepared.clear();
}

void AgendaListWidget::releaseBlock(QWidget *block)
{
    if (!block)
        return;
    if (m_preparedBlocks.size() < maxPrepared) {
        m_preparedBlocks.append(block);
        return;
    }
    m_retiredPages.append(block);
    m_disposeTimer->start();
}

QWidget *AgendaListWidget::prepareBlock(const Loaded &loaded)
{
    // Made as the step would make them (see `showLoaded`): as many items as fill the viewport.
    if (!m_page || !m_page->isVisible() || !m_scroll->isVisible() || loaded.plan.isEmpty())
        return nullptr;
    QWidget *block = nullptr;
    while (!block && !m_preparedBlocks.isEmpty())
        block = m_preparedBlocks.takeLast();
    Spares spares;
    if (block) {
        takeItems(block, spares);
    } else {
        block = new QWidget(m_page);
        auto *blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(0);
        block->move(outOfSight);
        block->show();
    }
    auto *blockLayout = static_cast<QVBoxLayout *>(block->layout());
    const ItemSource source{loaded.events, loaded.tasks, loaded.context, loaded.today};
    const int width = m_scroll->viewport()->width();
    int fillHeight = m_scroll->viewport()->height();
    for (qsizetype i = 0; i < loaded.plan.size() && i < firstScreenItems; ++i) {
        QWidget *widget = itemFor(loaded.plan.at(i), source, spares);
        blockLayout->addWidget(widget);
        if (widget->isHidden())
            widget->show();
        fillHeight -= widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        if (fillHeight <= 0)
            break;
    }
    spares.deleteAll();
    block->resize(width, blockLayout->totalHeightForWidth(width));
    blockLayout->invalidate();
    blockLayout->activate();
    return block;
}

QList<quint64> AgendaListWidget::changeCounts(const QStringList &ids) const
{
    QList<quint64> counts;
    counts.reserve(ids.size());
    for (const QString &id : ids)
        counts.append(m_parts.actions.changes->events()->changeCount(id));
    return counts;
}

void AgendaListWidget::tick()
{
    QElapsedTimer timer;
    timer.start();
    // Only the clock moved when no change notice came since the last load and the day, the range
    // and the calendars are the same: then the rows stay unless something listed under today is
    // over. Nothing is read from the stores to find that out.
    const QDateTime now = m_clock();
    const QDate today = now.date();
    if (m_hasContents && !m_changedSinceLoad && today == m_today && rangeStartFor(today) == m_rangeStart
        && m_parts.occurrences->activeCalendarIds() == m_calendarIds && !todayHasEndedBy(now)) {
        noteBlock(timer.elapsed());
        return;
    }
    if (isVisible())
        reload();
    else
        m_stale = true;
}

bool AgendaListWidget::todayHasEndedBy(const QDateTime &now) const
{
    for (const PlanItem &item : m_plan) {
        if (item.date > m_today)
            break;  // the plan runs by day
        if (item.kind != PlanItem::EventRow || item.date != m_today)
            continue;
        const Event &event = m_events.at(item.index);
        if (!event.isAllDay && event.endTime.value_or(event.startTime) < now)
            return true;
    }
    return false;
}

bool AgendaListWidget::sameItems(const Loaded &loaded, qsizetype count) const
{
    if (!m_hasContents || loaded.today != m_today || loaded.zoneId != m_zoneId || count > loaded.plan.size()
        || count > m_plan.size() || loaded.context.calendarColors != m_context.calendarColors
        || loaded.context.syncableCalendarIds != m_context.syncableCalendarIds
        || loaded.context.timeFormat != m_context.timeFormat)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        const PlanItem &now = loaded.plan.at(i);
        const PlanItem &shown = m_plan.at(i);
        if (now.kind != shown.kind || now.date != shown.date)
            return false;
        if (now.kind == PlanItem::EventRow && !sameEventRow(loaded.events.at(now.index), m_events.at(shown.index)))
            return false;
        if (now.kind == PlanItem::TaskRow) {
            const Task &task = loaded.tasks.at(now.index);
            const Task &shownTask = m_tasks.at(shown.index);
            if (!sameTaskRow(task, shownTask)
                || isTaskOverdue(task, loaded.today) != isTaskOverdue(shownTask, loaded.today))
                return false;
        }
    }
    return true;
}

AgendaListWidget::Loaded AgendaListWidget::load(const QDate &rangeStart, int days, const QDateTime &now,
                                                const QStringList &ids) const
{
    // Date-only and all-day values sit at midnight UTC, up to a day away from local midnight:
    // the reads reach a day further on both sides and the days are picked in `plan`.
    const LocalDays read = localDays(rangeStart.addDays(-1), days + 2);
    return plan(m_parts.occurrences->load(read.start, read.end, ids), rangeStart, days, now, ids);
}

AgendaListWidget::Loaded AgendaListWidget::plan(const Occurrences &occurrences, const QDate &rangeStart, int days,
                                                const QDateTime &now, const QStringList &ids) const
{
    Loaded loaded;
    loaded.today = now.date();
    loaded.zoneId = QTimeZone::systemTimeZoneId();
    const QDate &today = loaded.today;
    const QDate rangeEnd = rangeStart.addDays(days);  // exclusive
    const LocalDays read = localDays(rangeStart.addDays(-1), days + 2);
    const QDateTime &readFrom = read.start;
    const QDateTime &readTo = read.end;

    loaded.events = occurrences.events;
    const QList<Event> &events = loaded.events;
    const LocalDates localDates(readFrom, readTo);
    // Per day of the range, by its distance from the first, the occurrences it lists.
    std::vector<QList<int>> eventsByDay(size_t(std::max(days, 0)));
    for (int i = 0; i < events.size(); ++i) {
        const Event &event = events.at(i);
        const EventDays covered = localDates.daysOf(event);
        const QDate first = std::max(covered.first, rangeStart);
        const QDate last = std::min(covered.last, rangeEnd.addDays(-1));
        if (first > last)
            continue;
        const QDateTime &endValue = event.endTime ? *event.endTime : event.startTime;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            // A timed occurrence that is over leaves today; an all-day one stays for the day.
            if (d == today && !event.isAllDay && endValue < now)
                continue;
            eventsByDay[size_t(rangeStart.daysTo(d))].append(i);
        }
    }
    // All-day occurrences first, then those that began on an earlier day and continue into this
    // one, then the rest by their start. The starts are compared as numbers, taken once per
    // occurrence listed (one without a start comes first, as it does among date-times).
    std::vector<qint64> startMs(size_t(events.size()), 0);
    std::vector<bool> hasStartMs(size_t(events.size()), false);
    const auto startOf = [&](int i) {
        if (!hasStartMs[size_t(i)]) {
            const QDateTime &start = events.at(i).startTime;
            startMs[size_t(i)] = start.isValid() ? start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            hasStartMs[size_t(i)] = true;
        }
        return startMs[size_t(i)];
    };
    for (size_t offset = 0; offset < eventsByDay.size(); ++offset) {
        QList<int> &day = eventsByDay[offset];
        if (day.isEmpty())
            continue;
        // An occurrence began on an earlier day when it starts before the day's first instant:
        // one comparison of instants, where a conversion to local time per comparison made the
        // sort of a busy day cost more than the rest of the load.
        const qint64 dayStartMs = localDayStart(rangeStart.addDays(qint64(offset))).toMSecsSinceEpoch();
        struct Key
        {
            int rank;
            qint64 start;
            int index;
        };
        std::vector<Key> keys;
        keys.reserve(size_t(day.size()));
        for (int i : std::as_const(day)) {
            const qint64 start = startOf(i);
            keys.push_back({events.at(i).isAllDay ? 0 : (start < dayStartMs ? 1 : 2), start, i});
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
            return a.rank != b.rank ? a.rank < b.rank : a.start < b.start;
        });
        for (qsizetype k = 0; k < day.size(); ++k)
            day[k] = keys[size_t(k)].index;
    }

    // Tasks are read for the whole range even for its first days: one read gives one order of
    // equal tasks, so the first days list them as the whole range does.
    const QDateTime wholeTo = localDayStart(rangeStart.addDays(m_days + 1));
    loaded.tasks = m_parts.actions.changes->tasks()->getInRange(readFrom, std::max(readTo, wholeTo), ids);
    const QList<Task> &tasks = loaded.tasks;
    QMap<QDate, QList<int>> tasksByDay;
    for (int i = 0; i < tasks.size(); ++i) {
        const Task &task = tasks.at(i);
        if (task.deletedAt)
            continue;
        QSet<QDate> placed;
        if (task.startDate)
            placed.insert(taskValueDate(*task.startDate, task.startIsDateOnly));
        if (task.dueDate)
            placed.insert(taskValueDate(*task.dueDate, task.dueIsDateOnly));
        for (const QDate &d : std::as_const(placed)) {
            if (d >= rangeStart && d < rangeEnd)
                tasksByDay[d].append(i);
        }
    }
    for (QList<int> &list : tasksByDay) {
        std::stable_sort(list.begin(), list.end(), [&tasks](int a, int b) { return taskLess(tasks.at(a), tasks.at(b)); });
    }

    loaded.context.calendarColors = occurrences.calendarColors;
    loaded.context.syncableCalendarIds = occurrences.syncableCalendarIds;
    if (m_parts.actions.settings)
        loaded.context.timeFormat = m_parts.actions.settings->timeFormat();
    for (QDate d = rangeStart; d < rangeEnd; d = d.addDays(1)) {
        const QList<int> &dayEvents = eventsByDay[size_t(rangeStart.daysTo(d))];
        const QList<int> dayTasks = tasksByDay.value(d);
        if (dayEvents.isEmpty() && dayTasks.isEmpty() && !m_showEmptyDays)
            continue;
        loaded.plan.append({PlanItem::Header, d, -1});
        for (int index : dayEvents)
            loaded.plan.append({PlanItem::EventRow, d, index});
        for (int index : dayTasks)
            loaded.plan.append({PlanItem::TaskRow, d, index});
    }
    return loaded;
}

void AgendaListWidget::reload()
{
    QElapsedTimer timer;
    timer.start();
    m_stale = false;
    m_restPending = false;
    m_rebuildPending = false;
    const bool rewrite = std::exchange(m_rewriteRows, false);
    const QStringList ids = m_parts.occurrences->activeCalendarIds();
    if (ids.isEmpty()) {
        ++m_generation;
        m_sliceTimer->stop();
        if (!m_plan.isEmpty()) {
            retirePage();
            startPage();
            m_page->show();
        }
        m_plan.clear();
        m_nextItem = 0;
        m_hasContents = false;
        m_stack->setCurrentIndex(1);
        noteBlock(timer.elapsed());
        return;
    }

    const QDateTime now = m_clock();
    const QDate rangeStart = rangeStartFor(now.date());
    m_changedSinceLoad = false;
    m_rangeStart = rangeStart;
    m_calendarIds = ids;
    m_loadTime = now;
    // Taken before the likely steps from here replace those worked out for.
    std::optional<Prepared> prepared = m_days > firstDays ? takePrepared(rangeStart, ids, now) : std::nullopt;
    QWidget *preparedBlock = prepared ? prepared->block.data() : nullptr;
    expectLoads();

    // A busy range starts from its first days: when they alone fill the first screen, the rest
    // is read from the event loop, and the first screen need not wait for it.
    if (m_days > firstDays) {
        Loaded first = prepared ? std::move(prepared->loaded) : load(rangeStart, firstDays, now, ids);
        if (first.plan.size() >= firstScreenItems) {
            m_restPending = true;
            if (!rewrite && sameItems(first, first.plan.size())) {
                // The same first days as shown: the rows stay, and the rest is compared later.
                releaseBlock(preparedBlock);
                m_sliceTimer->start();
                noteBlock(timer.elapsed());
                return;
            }
            showLoaded(std::move(first), preparedBlock);
            noteBlock(timer.elapsed());
            return;
        }
    }
    releaseBlock(preparedBlock);
    Loaded loaded = load(rangeStart, m_days, now, ids);
    if (!rewrite && loaded.plan.size() == m_plan.size() && sameItems(loaded, loaded.plan.size())) {
        noteBlock(timer.elapsed());
        return;  // the same contents: keep the rows (and any slices still to come)
    }
    showLoaded(std::move(loaded));
    noteBlock(timer.elapsed());
}

void AgendaListWidget::showLoaded(Loaded &&loaded, QWidget *prepared)
{
    ++m_generation;
    m_sliceTimer->stop();
    reusePage();
    adopt(std::move(loaded));
    m_hasContents = true;
    m_nextItem = 0;
    m_buildLimit = itemsAhead;
    // A first screen made ahead serves while it still fills the list as the step would.
    const int viewportHeight = m_scroll->viewport()->height();
    if (prepared
        && (prepared->parentWidget() != m_page || !m_scroll->isVisible() || prepared->width() != m_scroll->viewport()->width()
            || (prepared->height() < viewportHeight && prepared->layout()->count() < std::min<qsizetype>(m_plan.size(), firstScreenItems)))) {
        releaseBlock(prepared);
        prepared = nullptr;
    }
    if (prepared) {
        // Made and laid out from the event loop: it only joins the list, and the next slice
        // starts a block of its own.
        m_list->insertWidget(m_list->count() - 1, prepared);
        m_list->activate();
        m_nextItem = prepared->layout()->count();
        for (qsizetype i = 0; i < m_nextItem; ++i) {
            if (m_plan.at(i).kind != PlanItem::Header)
                ++m_rowsMade;
        }
        if (m_nextItem < buildEnd())
            m_sliceTimer->start();
    } else {
        // The first screen is what the list shows: the rest follows in the next slices.
        buildSlice(0, firstScreenItems, m_scroll->isVisible() ? viewportHeight : 0);
        if (m_block)
            placeBlock();
    }
    // Shown after its first rows are in, so that they are shown with it rather than one by one.
    m_page->show();
    m_stack->setCurrentIndex(m_plan.isEmpty() ? 1 : 0);
    if (m_restPending)
        m_sliceTimer->start();
}

void AgendaListWidget::adopt(Loaded &&loaded)
{
    m_plan = std::move(loaded.plan);
    m_events = std::move(loaded.events);
    m_tasks = std::move(loaded.tasks);
    m_context = std::move(loaded.context);
    m_today = loaded.today;
    m_zoneId = std::move(loaded.zoneId);
}

void AgendaListWidget::loadRest()
{
    // The whole range, read as one: its first days list what the first read listed, so the rows
    // made from that read stay when they are the same, and only what follows is made.
    m_restPending = false;
    Loaded loaded = load(m_rangeStart, m_days, m_loadTime, m_calendarIds);
    if (loaded.plan.size() >= m_nextItem && sameItems(loaded, m_nextItem)) {
        adopt(std::move(loaded));
        if (m_nextItem < buildEnd())
            m_sliceTimer->start();
        else if (!m_retiredPages.isEmpty())
            m_disposeTimer->start();
        return;
    }
    // Something after the first days changed while the rows shown stayed: a new page, made in
    // the next slice, so that this one holds only the read.
    m_rest = std::move(loaded);
    m_rebuildPending = true;
    m_sliceTimer->start();
}

void AgendaListWidget::buildSlice(qint64 budgetMs, int maximumItems, int fillHeight)
{
    // Rows go into blocks that stay hidden while they fill and are shown once full (or once the
    // last row is in, or on the first screen): showing a block polishes and lays out its rows
    // here, inside the slice, rather than in a later pass of the event loop that nothing measures
    // or bounds, and the page's layout only ever holds a few dozen full blocks.
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    while (m_nextItem < buildEnd() && made < maximumItems && (budgetMs <= 0 || timer.elapsed() < budgetMs)) {
        if (!m_block || m_block->layout()->count() >= blockSize) {
            if (m_block) {
                finishBlock();
                placeBlock();
            }
            m_block = takeBlock();
        }
        QWidget *widget = makeItem(m_plan.at(m_nextItem));
        static_cast<QVBoxLayout *>(m_block->layout())->addWidget(widget);
        if (m_block->isVisible() && widget->isHidden())
            widget->show();  // now rather than from the event loop
        ++m_nextItem;
        ++made;
        if (fillHeight > 0) {
            // As tall as the list lays it out at the viewport's width, its style applied (which
            // showing it would apply here anyway); a narrower list only makes it taller.
            widget->ensurePolished();
            const int width = m_scroll->viewport()->width();
            fillHeight -= widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
            if (fillHeight <= 0)
                break;
        }
    }
    if (m_block && (m_block->layout()->count() >= blockSize || m_nextItem >= buildEnd() || !m_page->isVisible()))
        placeBlock();
    // The next slice makes as many items as fit the budget at this slice's pace.
    const qint64 elapsedUs = std::max<qint64>(timer.nsecsElapsed() / 1000, 1);
    if (made > 0)
        m_sliceItems = int(std::clamp<qint64>(made * sliceBudgetMs * 1000 / elapsedUs, 4, 400));
    if (m_nextItem < buildEnd() || isBuildingRest()) {
        m_sliceTimer->start();  // a newer reload stops it and starts over
    } else {
        m_sliceTimer->stop();
        if (!m_retiredPages.isEmpty())
            m_disposeTimer->start();
    }
}

void AgendaListWidget::buildNextStep(qint64 budgetMs, int maximumItems)
{
    if (m_restPending) {
        loadRest();
    } else if (m_rebuildPending) {
        m_rebuildPending = false;
        showLoaded(std::move(m_rest));
        m_rest = Loaded();
    } else {
        buildSlice(budgetMs, maximumItems);
    }
}

void AgendaListWidget::makeRowsNearView()
{
    // Only when the slices have stopped at their limit with rows still to make.
    if (m_nextItem >= m_plan.size() || m_nextItem < buildEnd() || isBuildingRest())
        return;
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    if (bar->maximum() - bar->value() > 2 * m_scroll->viewport()->height())
        return;
    m_buildLimit = int(m_nextItem) + itemsAhead;
    m_sliceTimer->start();
}

void AgendaListWidget::finishBuilding()
{
    while (isBuilding())
        buildNextStep(0, int(m_plan.size()));
    m_sliceTimer->stop();
    // The list's layout too, from its blocks up to the scroll area, which the event loop would do
    // next: the whole list is then in place.
    for (int i = 0; i < m_list->count(); ++i) {
        if (QWidget *block = m_list->itemAt(i)->widget())
            QCoreApplication::sendPostedEvents(block, QEvent::LayoutRequest);
    }
    for (QObject *object : {static_cast<QObject *>(m_page), static_cast<QObject *>(m_container),
                            static_cast<QObject *>(m_scroll->viewport())})
        QCoreApplication::sendPostedEvents(object, QEvent::LayoutRequest);
}

QWidget *AgendaListWidget::makeItem(const PlanItem &item)
{
    if (item.kind != PlanItem::Header)
        ++m_rowsMade;
    return itemFor(item, ItemSource{m_events, m_tasks, m_context, m_today}, m_spares);
}

QWidget *AgendaListWidget::itemFor(const PlanItem &item, const ItemSource &source, Spares &spares)
{
    if (item.kind == PlanItem::Header) {
        if (spares.headers.isEmpty())
            return makeHeader(item.date, source.today);
        QWidget *header = spares.headers.takeFirst();
        header->setProperty("agendaDate", item.date);
        auto *label = header->findChild<QLabel *>(QStringLiteral("agendaDayLabel"), Qt::FindDirectChildrenOnly);
        const QString text = headerText(item.date, source.today);
        if (label->text() != text)
            label->setText(text);
        return header;
    }
    if (item.kind == PlanItem::EventRow) {
        if (!spares.eventRows.isEmpty()) {
            AgendaEventRow *row = spares.eventRows.takeFirst();
            row->setOccurrence(source.events, item.index, source.context, item.date);
            return row;
        }
        auto *row = new AgendaEventRow(source.events, item.index, source.context, item.date);
        // The occurrence is read when the row sends, as the row is reused for others later; the
        // handler is queued, so that the row's own handler has returned before a popover, menu or
        // form runs, and a reload started meanwhile never deletes a row under its own feet.
        connect(row, &AgendaEventRow::rowSelected, this, [this, row](const QString &, const QRect &rect) {
            QMetaObject::invokeMethod(
                this, [this, event = row->event(), rect] { onEventSelected(event, rect); }, Qt::QueuedConnection);
        });
        connect(row, &AgendaEventRow::rowActivated, this,
                [this](const QString &eventId) { editEventById(*m_parts.actions.changes->events(), this, eventId); }, Qt::QueuedConnection);
        connect(row, &AgendaEventRow::rowContextRequested, this, [this, row](const QString &, const QPoint &globalPos) {
            QMetaObject::invokeMethod(
                this,
                [this, eventId = row->event().id, start = row->event().startTime, globalPos] {
                    eventContextMenu(eventId, start, globalPos);
                },
                Qt::QueuedConnection);
        });
        return row;
    }
    if (!spares.taskRows.isEmpty()) {
        AgendaTaskRow *row = spares.taskRows.takeFirst();
        row->setTask(source.tasks.at(item.index), source.context);
        return row;
    }
    auto *row = new AgendaTaskRow(m_parts.actions.changes, source.tasks.at(item.index), source.context);
    connect(row, &AgendaTaskRow::rowSelected, this, &AgendaListWidget::onTaskSelected, Qt::QueuedConnection);
    connect(row, &AgendaTaskRow::rowActivated, this, &AgendaListWidget::onTaskActivated, Qt::QueuedConnection);
    connect(row, &AgendaTaskRow::rowContextRequested, this, &AgendaListWidget::taskContextMenu, Qt::QueuedConnection);
    return row;
}

QWidget *AgendaListWidget::makeHeader(const QDate &date, const QDate &today)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("agendaDayHeader"));
    header->setProperty("agendaDate", date);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    auto *dot = new QLabel(QStringLiteral("●"), header);
    ThemeFollower::setTextColor(dot, Theme::accent);
    QFont dotFont = dot->font();
    dotFont.setPointSize(dotFont.pointSize() + 2);
    dot->setFont(dotFont);
    auto *label = new QLabel(headerText(date, today), header);
    label->setObjectName(QStringLiteral("agendaDayLabel"));
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    layout->addWidget(dot);
    layout->addWidget(label);
    layout->addStretch(1);
    return header;
}

QString AgendaListWidget::headerText(const QDate &date, const QDate &today)
{
    if (date == today)
        return tr("Today");
    if (date == today.addDays(1))
        return tr("Tomorrow");
    return localDateText(date, WeekdayForm::Short, MonthForm::Short, false);
}

void AgendaListWidget::selectEvent(const QString &eventId) const
{
    if (m_parts.actions.selectEvent)
        m_parts.actions.selectEvent(eventId);
}

void AgendaListWidget::onEventSelected(const Event &event, const QRect &screenRect)
{
    // The row holds the occurrence as listed (read without its description): the popover shows
    // the stored event at this occurrence's time, as the grids do.
    showEventPopoverFor(m_parts.actions, this, event.id, event.startTime, screenRect);
}

void AgendaListWidget::onTaskSelected(const QString &taskId, const QRect &screenRect)
{
    const std::optional<Task> task = m_parts.actions.changes->liveTask(taskId);
    if (!task)
        return;
    auto *popover = new TaskDetailsPopover(m_parts.actions, *task, this);
    if (screenRect.isValid())
        showPopoverNear(popover, screenRect);
    else
        showPopoverCentered(popover);
}

void AgendaListWidget::onTaskActivated(const QString &taskId)
{
    if (formsPort().editTask && m_parts.actions.changes->liveTask(taskId))
        formsPort().editTask(taskId);
}

void AgendaListWidget::eventContextMenu(const QString &eventId, const QDateTime &occurrenceStart,
                                        const QPoint &globalPos)
{
    const std::optional<Event> stored = m_parts.actions.changes->liveEvent(eventId);
    if (!stored)
        return;
    selectEvent(eventId);
    const FormsPort &port = formsPort();
    QMenu menu(this);
    QAction *edit = port.editEvent ? menu.addAction(tr("Edit…")) : nullptr;
    QAction *remove = menu.addAction(tr("Delete"));
    menu.addSeparator();
    QAction *editRule = nullptr;
    std::optional<FilterRule> rule;
    if (port.editFilterRule) {
        rule = firstMatchingFilterRule(*stored, m_parts.actions.changes->filterRules()->getAll());
        if (rule)
            editRule = menu.addAction(tr("Edit filter \"%1\"…").arg(rule->name));
    }
    QAction *newRule = port.newFilterFromEvent ? menu.addAction(tr("Create Filter from Event…")) : nullptr;
    QAction *chosen = execMenu(&menu, globalPos);
    if (!chosen)
        return;
    if (chosen == edit) {
        editEventById(*m_parts.actions.changes->events(), this, eventId);
    } else if (chosen == remove) {
        deleteEventAsking(m_parts.actions, this, eventId, occurrenceStart);
    } else if (chosen == editRule && rule) {
        formsPort().editFilterRule(rule->id);
    } else if (chosen == newRule) {
        formsPort().newFilterFromEvent(eventId);
    }
}

void AgendaListWidget::taskContextMenu(const QString &rowTaskId, const QPoint &globalPos)
{
    // A copy: the row that sent the id may be rebuilt (and deleted) while the menu runs.
    const QString taskId = rowTaskId;
    const std::optional<Task> task = m_parts.actions.changes->liveTask(taskId);
    if (!task)
        return;
    QMenu menu(this);
    QAction *edit = formsPort().editTask ? menu.addAction(tr("Edit…")) : nullptr;
    const bool completed = task->status == QLatin1String("completed");
    QAction *toggle = menu.addAction(completed ? tr("Mark Incomplete") : tr("Mark Complete"));
    QAction *remove = menu.addAction(tr("Delete"));
    QAction *chosen = execMenu(&menu, globalPos);
    if (!chosen)
        return;
    if (chosen == edit) {
        formsPort().editTask(taskId);
    } else if (chosen == toggle) {
        if (!m_parts.actions.changes->setTaskCompleted(taskId, !completed))
            reportFailedWrite(this);
    } else if (chosen == remove) {
        if (askQuestion(this, tr("Delete task?"), tr("Delete \"%1\"? This cannot be undone.").arg(displayLine(task->title)))
            != QMessageBox::Yes)
            return;
        if (!m_parts.actions.changes->deleteTask(taskId))
            reportFailedWrite(this);
    }
}

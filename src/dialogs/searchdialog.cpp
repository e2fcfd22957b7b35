#include "dialogs/searchdialog.h"

#include "app/clockformat.h"
#include "app/eventsearch.h"
#include "model/datetexts.h"
#include "model/eventdays.h"
#include "model/walltime.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/eventdetailspopover.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int debounceMs = 200;
// Rows of an answer built in one go: a long answer is listed over a few passes of the event
// loop, so that the window stays responsive.
constexpr qsizetype rowsPerPass = 60;
// The start of the occurrence a series' row shows; null on other rows.
constexpr int occurrenceStartRole = Qt::UserRole + 1;
const QString missingCalendarColor = QStringLiteral("#cccccc");

// Rows whose text the list elides show the whole text as their tooltip; whole ones show none.
class ElidedTextToolTips : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // The list paints a row no wider than its viewport; the style draws the text inside its
        // rectangle less a focus margin each side, elided there.
        item.rect = option.rect.intersected(view->viewport()->rect());
        QStyle *style = view->style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).intersected(item.rect);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        if (item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin)
            QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }
};

// The start times a preset covers, counted from `now`.
std::pair<QDateTime, QDateTime> searchRange(SearchDialog::Range range, const QDateTime &now)
{
    switch (range) {
    case SearchDialog::Range::Past30Days:
        return {now.addDays(-30), now.addDays(7)};
    case SearchDialog::Range::Past90Days:
        return {now.addDays(-90), now.addDays(7)};
    case SearchDialog::Range::Next30Days:
        return {now, now.addDays(30)};
    case SearchDialog::Range::Next12Months:
        return {now, now.addDays(365)};
    case SearchDialog::Range::AllTime:
        break;
    }
    // Whatever year a series began or an event was: no bounds.
    return {QDateTime(), QDateTime()};
}

} // namespace

struct SearchDialog::ShownAnswer
{
    int serial = 0;
    QList<Event> events;
    qsizetype next = 0;
    QHash<QString, Calendar> calendars;
    QHash<QString, QIcon> icons;
};

SearchDialog::SearchDialog(const SearchDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Search"));
    resize(820, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(tr("Search events by title, location, or notes…"));
    QFont fieldFont = m_searchField->font();
    if (fieldFont.pointSize() > 0)
        fieldFont.setPointSize(fieldFont.pointSize() + 2);
    m_searchField->setFont(fieldFont);
    layout->addWidget(m_searchField);

    auto *rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(12);
    rangeRow->addWidget(new QLabel(tr("Range:"), this));
    m_rangeCombo = new QComboBox(this);
    m_rangeCombo->addItem(tr("All time"), int(Range::AllTime));
    m_rangeCombo->addItem(tr("Past 30 days"), int(Range::Past30Days));
    m_rangeCombo->addItem(tr("Past 90 days"), int(Range::Past90Days));
    m_rangeCombo->addItem(tr("Next 30 days"), int(Range::Next30Days));
    m_rangeCombo->addItem(tr("Next 12 months"), int(Range::Next12Months));
    rangeRow->addWidget(m_rangeCombo);
    rangeRow->addStretch(1);
    layout->addLayout(rangeRow);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    auto *calendarPane = new QFrame(splitter);
    calendarPane->setFrameShape(QFrame::StyledPanel);
    auto *calendarLayout = new QVBoxLayout(calendarPane);
    calendarLayout->setContentsMargins(8, 8, 8, 8);
    calendarLayout->setSpacing(8);
    auto *calendarsTitle = new QLabel(tr("Calendars"), calendarPane);
    QFont titleFont = calendarsTitle->font();
    titleFont.setWeight(QFont::Bold);
    calendarsTitle->setFont(titleFont);
    calendarLayout->addWidget(calendarsTitle);
    m_calendarList = new QListWidget(calendarPane);
    m_calendarList->setObjectName(QStringLiteral("searchCalendars"));
    m_calendarList->setSelectionMode(QAbstractItemView::NoSelection);
    m_calendarList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_calendarList->setTextElideMode(Qt::ElideRight);
    m_calendarList->setItemDelegate(new ElidedTextToolTips(m_calendarList));
    calendarLayout->addWidget(m_calendarList, 1);

    auto *resultPane = new QFrame(splitter);
    resultPane->setFrameShape(QFrame::StyledPanel);
    auto *resultLayout = new QVBoxLayout(resultPane);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->setSpacing(0);
    m_resultList = new QListWidget(resultPane);
    m_resultList->setObjectName(QStringLiteral("searchResults"));
    m_resultList->setAlternatingRowColors(true);
    // Rows take the height of their lines in the list's font; a long line (a far location)
    // wraps rather than being cut.
    m_resultList->setUniformItemSizes(false);
    m_resultList->setWordWrap(true);
    m_resultList->setResizeMode(QListView::Adjust);
    // Measuring 300 rows of their own heights at once holds the window up; batches of them are
    // laid out between other events.
    m_resultList->setLayoutMode(QListView::Batched);
    m_resultList->setBatchSize(50);
    resultLayout->addWidget(m_resultList);
    splitter->addWidget(calendarPane);
    splitter->addWidget(resultPane);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 600});
    layout->addWidget(splitter, 1);

    m_statusLabel = new QLabel(tr("Type to search."), this);
    m_statusLabel->setObjectName(QStringLiteral("searchStatus"));
    ThemeFollower::setTextColor(m_statusLabel, Theme::textMuted);
    layout->addWidget(m_statusLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);

    if (m_parts.calendars) {
        for (const Calendar &calendar : m_parts.calendars->getAll()) {
            if (!calendar.isVisible)
                continue;
            auto *item = new QListWidgetItem(Theme::colorDotIcon(calendar.color), calendar.name, m_calendarList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            item->setData(Qt::UserRole, calendar.id);
            m_tickedCalendarIds.insert(calendar.id);
        }
    }

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(debounceMs);
    connect(m_debounce, &QTimer::timeout, this, &SearchDialog::runSearch);
    connect(m_searchField, &QLineEdit::textChanged, m_debounce, qOverload<>(&QTimer::start));
    connect(m_rangeCombo, &QComboBox::currentIndexChanged, m_debounce, qOverload<>(&QTimer::start));
    connect(m_calendarList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const QString id = item->data(Qt::UserRole).toString();
        if (item->checkState() == Qt::Checked)
            m_tickedCalendarIds.insert(id);
        else
            m_tickedCalendarIds.remove(id);
        m_debounce->start();
    });
    if (m_parts.search)
        connect(m_parts.search, &EventSearch::found, this,
                [this](int serial, const QString &, const QList<Event> &events) { showResults(serial, events); });
    connect(m_resultList, &QListWidget::itemClicked, this, &SearchDialog::showEventPopover);
    connect(m_resultList, &QListWidget::itemActivated, this, &SearchDialog::activate);

    m_searchField->setFocus();
}

SearchDialog::~SearchDialog() = default;

QDateTime SearchDialog::now() const
{
    return m_parts.now ? m_parts.now() : QDateTime::currentDateTime();
}

void SearchDialog::runSearch()
{
    const QString text = m_searchField->text().trimmed();
    if (text.size() < 2) {
        // Any answer still on its way belongs to a text that is gone.
        m_awaitedSerial = -1;
        m_resultList->clear();
        m_statusLabel->setText(text.isEmpty() ? tr("Type to search.") : tr("Keep typing…"));
        return;
    }
    if (!m_parts.search)
        return;
    const auto [from, to] = searchRange(Range(m_rangeCombo->currentData().toInt()), now());
    EventSearchScope scope;
    scope.from = from;
    scope.to = to;
    scope.calendarIds = QStringList(m_tickedCalendarIds.cbegin(), m_tickedCalendarIds.cend());
    scope.shownFrom = now();
    m_awaitedSerial = m_parts.search->request(text, resultLimit, scope);
}

void SearchDialog::showResults(int serial, const QList<Event> &events)
{
    if (serial != m_awaitedSerial)
        return;
    m_resultList->clear();
    m_shown = std::make_unique<ShownAnswer>();
    m_shown->serial = serial;
    m_shown->events = events;
    if (m_parts.calendars) {
        for (const Calendar &calendar : m_parts.calendars->getAll())
            m_shown->calendars.insert(calendar.id, calendar);
    }
    addResultRows();
}

void SearchDialog::addResultRows()
{
    // A newer search, or a text too short to search, has taken the list over.
    if (!m_shown || m_shown->serial != m_awaitedSerial) {
        m_shown.reset();
        return;
    }
    const qsizetype end = std::min(m_shown->next + rowsPerPass, m_shown->events.size());
    for (; m_shown->next < end; ++m_shown->next)
        m_resultList->addItem(buildResultItem(m_shown->events.at(m_shown->next), m_shown->calendars, m_shown->icons));
    if (end < m_shown->events.size()) {
        QTimer::singleShot(0, this, &SearchDialog::addResultRows);
        return;
    }
    m_shown.reset();
    const int count = m_resultList->count();
    m_statusLabel->setText(count > 0 ? tr("%n result(s).", nullptr, count) : tr("No matches in this range."));
}

QListWidgetItem *SearchDialog::buildResultItem(const Event &event, const QHash<QString, Calendar> &calendars,
                                               QHash<QString, QIcon> &icons) const
{
    const auto calendar = calendars.constFind(event.calendarId);
    const bool hasCalendar = calendar != calendars.constEnd();
    const QLocale locale;
    const QString dateFormat = localDatePattern(WeekdayForm::Short, MonthForm::Short, true);
    QString when;
    if (event.isAllDay) {
        // The stored date, whatever the local zone.
        when = tr("%1 (all day)").arg(locale.toString(eventFirstDay(event), dateFormat));
    } else {
        const QDateTime start = event.startTime.toLocalTime();
        const QString pattern = settingsTimeFormatPattern(m_parts.settings);
        const QString date = locale.toString(start.date(), dateFormat);
        const QString startText = localWallTimeText(start, pattern, locale);
        when = event.endTime ? tr("%1, %2 – %3").arg(date, startText, localWallTimeText(*event.endTime, pattern, locale))
                             : tr("%1, %2").arg(date, startText);
    }
    if (!event.location.isEmpty())
        when += QStringLiteral("  ·  ") + event.location;
    QStringList lines = {event.title.isEmpty() ? tr("(Untitled)") : event.title, when};
    if (hasCalendar && !calendar->name.isEmpty())
        lines.append(calendar->name);

    const QString color = hasCalendar ? calendar->color : missingCalendarColor;
    auto icon = icons.constFind(color);
    if (icon == icons.constEnd())
        icon = icons.insert(color, Theme::colorDotIcon(color));
    auto *item = new QListWidgetItem(*icon, lines.join(QLatin1Char('\n')));
    item->setData(Qt::UserRole, event.id);
    item->setData(occurrenceStartRole, event.recurrenceId.isEmpty() ? QDateTime() : event.startTime);
    return item;
}

void SearchDialog::showEventPopover(QListWidgetItem *item)
{
    const QString id = item ? item->data(Qt::UserRole).toString() : QString();
    if (id.isEmpty() || !m_parts.events || !m_parts.showEventDetails)
        return;
    std::optional<Event> event = liveStoredEvent(*m_parts.events, id);
    if (!event)
        return;
    // A series found at one of its occurrences shows that occurrence's times.
    const QDateTime occurrenceStart = item->data(occurrenceStartRole).toDateTime();
    if (occurrenceStart.isValid() && !event->recurrenceRule.isEmpty()) {
        if (event->endTime)
            event->endTime = occurrenceStart.addMSecs(event->startTime.msecsTo(*event->endTime));
        event->startTime = occurrenceStart;
    }
    const QRect row = m_resultList->visualItemRect(item);
    const QPoint corner = m_resultList->viewport()->mapToGlobal(row.topRight());
    m_parts.showEventDetails(*event, QRect(corner, QSize(1, row.height())), this);
}

void SearchDialog::activate(QListWidgetItem *item)
{
    const QString id = item ? item->data(Qt::UserRole).toString() : QString();
    if (id.isEmpty() || !m_parts.events || !liveStoredEvent(*m_parts.events, id))
        return;
    emit eventActivated(id, item->data(occurrenceStartRole).toDateTime());
    accept();
}

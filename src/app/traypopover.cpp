/*
 * Shows the small window opened from the tray, with the next event, the events of today and
 * tomorrow, a choice of calendar group and a quick-add field with a preview. `reload` is the
 * centre: it reads the upcoming events, keeps the first as `nextEvent`, fills the list and ends in
 * `refreshNextEventCard`. Changes of events, groups or language lead back to it, while a timer
 * that runs only when the popover is visible repeats just the card refresh, so that relative times
 * advance. Choosing a group and adding an item act on the state directly; opening the calendar, an
 * event or the preferences and starting a sync leave as signals, after which the popover hides.
 */
#include "app/traypopover.h"

#include "app/appstate.h"
#include "app/clockformat.h"
#include "app/occurrencesource.h"
#include "app/quickadd.h"
#include "app/upcomingagenda.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/nlparser.h"
#include "model/walltime.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Data kept on list rows: `headerRole` marks section titles, and event rows carry their id and the
// day they are listed under. `onItemClicked` works from these alone.
constexpr int dayRole = Qt::UserRole + 1;
constexpr int headerRole = Qt::UserRole + 2;
constexpr int idRole = Qt::UserRole + 3;
const QString fallbackColor = QStringLiteral("#4285F4");

// The day the list shows an event under: the first day it covers, or today for one that began
// earlier and still runs.
QDate listedDay(const Event &event, const QDate &today)
{
    // With today at 5 May, an event that began on 3 May is listed under 5 May, and one that begins
    // on 6 May under 6 May.
    return std::max(eventFirstDay(event), today);
}

// The seeded "All Calendars" group is shown in the UI language; names the user gave stay as written.
QString groupDisplayName(const QString &id, const QString &name)
{
    if (name.isEmpty())
        return WinTrayPopover::tr("(Unnamed)");
    // Both id and name must match, so the seeded group loses its translation once it is renamed.
    if (id == QLatin1String("all-calendars") && name == QLatin1String("All Calendars"))
        return WinTrayPopover::tr("All Calendars");
    return name;
}

// The circle is given apart from the pixmap size so that a caller can leave a margin: the list
// draws 10 pixels inside 12, the card fills its 14. A new pixmap has undefined content, hence the
// transparent fill.
QPixmap dotPixmap(int size, const QRectF &circle, const QColor &color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(circle);
    return pixmap;
}

// Labels draw their text with the WindowText role, so changing that one colour leaves the rest of
// the palette as it was.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

QString WinTrayPopover::clockPattern() const
{
    // The cached settings when the state has them; the preference itself otherwise.
    if (appState && appState->viewSettings)
        return appState->viewSettings->timeFormat();
    return timeFormatPattern(appState);
}

// Widgets are created without texts; `retranslate` fills them in at the end, by the same path a
// later language change takes. The event list stays empty until `showAt` or a change signal calls
// `reload`.
WinTrayPopover::WinTrayPopover(AppState *appState, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , appState(appState)
    , refreshTimer(new QTimer(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    // At least 340 px; wider when the language's button texts need it.
    setMinimumWidth(340);
    setMaximumWidth(520);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    headerLabel = new QLabel(this);
    QFont headerFont = headerLabel->font();
    headerFont.setWeight(QFont::Bold);
    headerFont.setPointSize(headerFont.pointSize() + 2);
    headerLabel->setFont(headerFont);
    layout->addWidget(headerLabel);

    auto *groupRow = new QHBoxLayout;
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(6);
    groupLabel = new QLabel(this);
    setTextColor(groupLabel, Theme::textMuted());
    groupRow->addWidget(groupLabel);
    groupCombo = new QComboBox(this);
    // Without keyboard focus on the combo box, picking a group does not take the cursor out of the
    // quick-add field.
    groupCombo->setFocusPolicy(Qt::NoFocus);
    groupRow->addWidget(groupCombo, 1);
    layout->addLayout(groupRow);

    nextEventCard = new QFrame(this);
    nextEventCard->setObjectName(QStringLiteral("nextEventCard"));
    nextEventCard->setFrameShape(QFrame::StyledPanel);
    nextEventCard->setFrameShadow(QFrame::Plain);
    auto *cardLayout = new QHBoxLayout(nextEventCard);
    cardLayout->setContentsMargins(10, 8, 10, 8);
    cardLayout->setSpacing(10);
    dotLabel = new QLabel(nextEventCard);
    // Must match the 14-pixel pixmap that `reload` draws for the card.
    dotLabel->setFixedSize(14, 14);
    cardLayout->addWidget(dotLabel, 0, Qt::AlignTop);
    auto *cardText = new QVBoxLayout;
    cardText->setContentsMargins(0, 0, 0, 0);
    cardText->setSpacing(2);
    titleLabel = new QLabel(nextEventCard);
    QFont titleFont = titleLabel->font();
    titleFont.setWeight(QFont::Bold);
    titleLabel->setFont(titleFont);
    titleLabel->setWordWrap(true);
    timeLabel = new QLabel(nextEventCard);
    setTextColor(timeLabel, Theme::textMuted());
    locationLabel = new QLabel(nextEventCard);
    setTextColor(locationLabel, Theme::textMuted());
    locationLabel->setWordWrap(true);
    cardText->addWidget(titleLabel);
    cardText->addWidget(timeLabel);
    cardText->addWidget(locationLabel);
    cardLayout->addLayout(cardText, 1);
    layout->addWidget(nextEventCard);

    eventList = new QListWidget(this);
    eventList->setFrameShape(QFrame::NoFrame);
    eventList->setUniformItemSizes(false);
    eventList->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(eventList, 1);

    quickAddEdit = new QLineEdit(this);
    quickAddEdit->setClearButtonEnabled(true);
    quickAddEdit->setMaxLength(int(QuickAddMaxLength));
    layout->addWidget(quickAddEdit);

    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("quickAddPreview"));
    // The preview repeats typed text. With automatic format detection, a title containing tags
    // would be rendered as rich text.
    previewLabel->setTextFormat(Qt::PlainText);
    previewLabel->setWordWrap(true);
    QFont previewFont = previewLabel->font();
    // One point smaller than the normal font but never below 8: 12 gives 11, and 8 stays 8. A font
    // sized in pixels reports -1 and also ends at 8.
    previewFont.setPointSize(std::max(8, previewFont.pointSize() - 1));
    previewLabel->setFont(previewFont);
    setTextColor(previewLabel, Theme::textMuted());
    layout->addWidget(previewLabel);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    openButton = new QPushButton(this);
    openButton->setDefault(true);
    syncButton = new QPushButton(this);
    settingsButton = new QToolButton(this);
    settingsButton->setIcon(Theme::glyphIcon(0xE8B8, 18, Theme::textPrimary()));
    settingsButton->setIconSize(QSize(18, 18));
    settingsButton->setAutoRaise(true);
    settingsButton->setCursor(Qt::PointingHandCursor);
    buttonRow->addWidget(openButton);
    buttonRow->addWidget(syncButton);
    buttonRow->addStretch();
    buttonRow->addWidget(settingsButton);
    layout->addLayout(buttonRow);

    connect(openButton, &QPushButton::clicked, this, [this] {
        emit openMainWindow();
        hide();
    });
    connect(syncButton, &QPushButton::clicked, this, [this] {
        emit syncNowRequested();
        hide();
    });
    connect(settingsButton, &QToolButton::clicked, this, [this] {
        emit openSettings();
        hide();
    });
    // `activated` comes only from a choice by the user, not from `setCurrentIndex` in
    // `rebuildGroupCombo`.
    connect(groupCombo, &QComboBox::activated, this, &WinTrayPopover::onGroupActivated);
    connect(eventList, &QListWidget::itemClicked, this, &WinTrayPopover::onItemClicked);
    connect(quickAddEdit, &QLineEdit::textChanged, this, &WinTrayPopover::updatePreview);
    connect(quickAddEdit, &QLineEdit::returnPressed, this, &WinTrayPopover::submitQuickAdd);
    // Only the interval is set here; `showEvent` starts the timer and `hideEvent` stops it.
    refreshTimer->setInterval(30000);
    connect(refreshTimer, &QTimer::timeout, this, &WinTrayPopover::refreshNextEventCard);

    if (appState) {
        if (appState->occurrences)
            connect(appState->occurrences, &OccurrenceSource::changed, this, &WinTrayPopover::reload);
        const auto rebuild = [this] {
            rebuildGroupCombo();
            reload();
        };
        if (appState->views)
            connect(appState->views, &ViewRepository::viewsChanged, this, rebuild);
        // `onGroupActivated` reloads nothing itself: the list follows through this signal, which
        // also covers a group changed elsewhere. `activeGroup` must be set in a non-null state, as
        // it is used without a test.
        connect(appState->activeGroup, &ActiveGroup::activeViewChanged, this, rebuild);
    }
    retranslate();
    rebuildGroupCombo();
}

// Covers only the fixed texts. Those that depend on data are rewritten by the other calls in
// `changeEvent`.
void WinTrayPopover::retranslate()
{
    groupLabel->setText(tr("Group"));
    quickAddEdit->setPlaceholderText(tr("Add event — e.g. \"lunch Thursday 1pm\""));
    openButton->setText(tr("Open Calendar"));
    syncButton->setText(tr("Sync Now"));
    settingsButton->setToolTip(tr("Preferences"));
    settingsButton->setAccessibleName(tr("Preferences"));
}

void WinTrayPopover::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        retranslate();
        // The group names, the lists, the card and the preview are written anew.
        rebuildGroupCombo();
        reload();
        // Running the unchanged field text through the preview again produces its wording in the
        // new language.
        updatePreview(quickAddEdit->text());
    }
    QFrame::changeEvent(e);
}

WinTrayPopover::~WinTrayPopover() = default;

void WinTrayPopover::rebuildGroupCombo()
{
    // Clearing and refilling moves the current index, and listeners should not take that for a
    // choice. The earlier blocking state is restored at the end instead of simply unblocking, so a
    // caller that had blocked the signals keeps them blocked.
    const bool wasBlocked = groupCombo->blockSignals(true);
    groupCombo->clear();
    if (appState && appState->views) {
        const auto groups = appState->views->getAll();
        for (const auto &group : groups)
            groupCombo->addItem(groupDisplayName(group.id, group.name), group.id);
        const int active = groupCombo->findData(appState->activeGroup->activeViewId(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // `findData` returns -1 when the active group is not in the list; the combo box then stays
        // on its first entry.
        if (active >= 0)
            groupCombo->setCurrentIndex(active);
    }
    groupCombo->blockSignals(wasBlocked);
}

void WinTrayPopover::onGroupActivated(int index)
{
    if (index < 0 || !appState)
        return;
    const QString id = groupCombo->itemData(index).toString();
    // Choosing the group that is already active is ignored, so it sets off no rebuild.
    if (!id.isEmpty() && id != appState->activeGroup->activeViewId())
        appState->activeGroup->setActiveViewId(id);
}

void WinTrayPopover::reload()
{
    // Read once, so that the split into sections and the days stored on the rows agree even when
    // midnight passes meanwhile.
    const QDate today = QDate::currentDate();
    eventList->clear();
    const auto calendars = appState && appState->occurrences ? appState->occurrences->calendarList() : QList<Calendar>();
    // Without calendars the card is hidden and a single disabled row explains why. `nextEvent` is
    // emptied first, so the refresh below updates the header line and stops.
    if (calendars.isEmpty()) {
        nextEvent.reset();
        nextEventCard->hide();
        auto *item = new QListWidgetItem(tr("No calendars yet"), eventList);
        item->setFlags(Qt::NoItemFlags);
        refreshNextEventCard();
        return;
    }
    QHash<QString, QString> calendarColors;
    for (const auto &calendar : calendars)
        calendarColors.insert(calendar.id, calendar.color);
    // The event's own colour comes first, then its calendar's. Validity is tested on the one
    // chosen, so an event with an unreadable colour name gets the fallback and not the colour of
    // its calendar.
    const auto colorOf = [&calendarColors](const Event &event) {
        const QString color = event.color.isEmpty() ? calendarColors.value(event.calendarId) : event.color;
        return color.isEmpty() || !QColor::isValidColorName(color) ? fallbackColor : color;
    };

    const QList<Event> events =
        appState->occurrences ? upcomingEvents(*appState->occurrences, QDateTime::currentDateTime()) : QList<Event>();
    if (!events.isEmpty()) {
        // A copy is kept because the timer refreshes the card long after `events` is gone. Taking
        // the first entry relies on `upcomingEvents` returning them in order of time.
        nextEvent = events.first();
        dotLabel->setPixmap(dotPixmap(14, QRectF(0, 0, 14, 14), QColor(colorOf(*nextEvent))));
        titleLabel->setText(nextEvent->title.isEmpty() ? tr("Untitled") : displayLine(nextEvent->title));
        if (nextEvent->location.isEmpty()) {
            locationLabel->clear();
            locationLabel->hide();
        } else {
            locationLabel->setText(displayLine(nextEvent->location));
            locationLabel->show();
        }
    } else {
        nextEvent.reset();
        dotLabel->setPixmap(QPixmap());
        titleLabel->setText(tr("No upcoming events"));
        // Must be set here, since `refreshNextEventCard` returns before the time label when there
        // is no next event.
        timeLabel->setText(tr("Nothing scheduled in the next 24 hours."));
        locationLabel->hide();
    }
    nextEventCard->show();

    QList<Event> todays;
    QList<Event> tomorrows;
    // Only today is tested and anything else counts as tomorrow. This holds as long as
    // `upcomingEvents` looks no further ahead than the next day; a longer span would need more
    // sections.
    for (const Event &event : events)
        (listedDay(event, today) == today ? todays : tomorrows).append(event);

    addSectionHeader(tr("Today"));
    for (const Event &event : std::as_const(todays))
        addEventItem(event, colorOf(event), today);
    if (todays.isEmpty())
        addPlaceholder(tr("  No more events today"));
    addSectionHeader(tr("Tomorrow"));
    for (const Event &event : std::as_const(tomorrows))
        addEventItem(event, colorOf(event), today.addDays(1));
    if (tomorrows.isEmpty())
        addPlaceholder(tr("  Nothing scheduled"));

    // Comes last because it writes the time line from the `nextEvent` chosen above.
    refreshNextEventCard();
}

void WinTrayPopover::addSectionHeader(const QString &text)
{
    auto *item = new QListWidgetItem(text, eventList);
    QFont font = item->font();
    font.setWeight(QFont::Bold);
    item->setFont(font);
    item->setForeground(Theme::textMuted());
    item->setFlags(Qt::NoItemFlags);
    item->setData(headerRole, true);
}

// The row carries neither id nor day, so `onItemClicked` finds nothing to open on it.
void WinTrayPopover::addPlaceholder(const QString &text)
{
    auto *item = new QListWidgetItem(text, eventList);
    item->setFlags(Qt::NoItemFlags);
    item->setForeground(Theme::textMuted());
}

// `day` is the section's day, not the event's start, so clicking an event that began earlier opens
// the day it is listed under.
void WinTrayPopover::addEventItem(const Event &event, const QString &color, const QDate &day)
{
    const QString when = event.isAllDay ? tr("All-day")
                                        : localWallTimeText(event.startTime, clockPattern());
    auto *item = new QListWidgetItem(QStringLiteral("%1  %2").arg(when, displayLine(event.title)), eventList);
    item->setIcon(QIcon(dotPixmap(12, QRectF(1, 1, 10, 10), QColor(color))));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(dayRole, day);
    item->setData(idRole, event.id);
}

// Whole minutes are rounded down, but never to zero: 45 seconds gives "in 1 min" and 3599 gives
// "in 59 min". From 3600 on hours appear, and zero minutes are left out: 5400 gives "in 1h 30m",
// 7230 gives "in 2h". Zero or less means the event has begun and gives "now".
QString WinTrayPopover::relativeTimeText(qint64 seconds)
{
    if (seconds <= 0)
        return tr("now");
    if (seconds < 3600)
        return tr("in %1 min").arg(std::max<qint64>(1, seconds / 60));
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    return minutes != 0 ? tr("in %1h %2m").arg(hours).arg(minutes) : tr("in %1h").arg(hours);
}

// Rewrites the clock in the header and the time line of the card from the stored `nextEvent`,
// without reading events again. Moving on to a different event takes a `reload`.
void WinTrayPopover::refreshNextEventCard()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString pattern = clockPattern();
    headerLabel->setText(localDateText(now.date(), WeekdayForm::Long, MonthForm::Short, false) + QStringLiteral("  ·  ")
                         + QLocale().toString(now.time(), pattern));
    if (!nextEvent)
        return;
    // An event that began on an earlier day and is still running counts as today's.
    const bool isToday = eventFirstDay(*nextEvent) <= now.date();
    QString text;
    if (nextEvent->isAllDay) {
        text = isToday ? tr("Today, all day") : tr("Tomorrow, all day");
    } else {
        const QDateTime localStart = nextEvent->startTime.toLocalTime();
        text = tr("%1 at %2").arg(isToday ? tr("Today") : tr("Tomorrow"), localWallTimeText(localStart, pattern));
        // The distance is added only for today. At 13:15 an event at 14:00 is 2700 seconds away
        // and reads "in 45 min"; one already running has a negative distance and reads "now".
        if (isToday)
            text += QStringLiteral(" · ") + relativeTimeText(now.secsTo(localStart));
    }
    timeLabel->setText(text);
}

void WinTrayPopover::onItemClicked(QListWidgetItem *item)
{
    if (!item || item->data(headerRole).toBool())
        return;
    // Id and day are copied out before the signal is emitted: a listener that causes a `reload`
    // clears the list and deletes `item`.
    const QString id = item->data(idRole).toString();
    const QDate date = item->data(dayRole).toDate();
    if (!id.isEmpty() && date.isValid()) {
        emit requestFocusOnEvent(id, date);
        hide();
    }
}

void WinTrayPopover::updatePreview(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        previewLabel->clear();
        return;
    }
    // The preview describes the record quick add would store, built by the same code.
    const QuickAddPlan plan = planQuickAddItem(appState, text, QString());
    // This refusal is shown while typing. Any other falls through to the kinds below, and its text
    // appears only when `submitQuickAdd` is refused.
    if (plan.refusal == QuickAddRefusal::ImpossibleTime) {
        previewLabel->setText(quickAddRefusalText(plan.refusal));
        return;
    }
    const QString pattern = clockPattern();
    const QLocale locale;
    const QString datePattern = localDatePattern(WeekdayForm::Short, MonthForm::Short, false);
    QString preview;
    QString title;
    if (plan.kind == QuickAddPlan::Kind::Task) {
        const Task &task = plan.task;
        title = task.title;
        preview = task.itemType == QLatin1String("reminder") ? tr("Reminder") : tr("Task");
        // A due date without a time of day is written as a date alone, so no clock time is shown
        // that the user did not give.
        if (task.dueDate && task.dueIsDateOnly)
            preview += QStringLiteral("  ·  ") + locale.toString(task.dueDate->date(), datePattern);
        else if (task.dueDate)
            preview += QStringLiteral("  ·  ") + localWallDateTimeText(*task.dueDate, datePattern, pattern, locale);
    } else if (plan.kind == QuickAddPlan::Kind::Event) {
        const Event &event = plan.event;
        title = event.title;
        if (event.isAllDay) {
            preview = locale.toString(event.startTime.date(), datePattern) + QStringLiteral("  ‒  ") + tr("All-day");
        } else {
            preview = localWallDateTimeText(event.startTime, datePattern, pattern, locale);
            // The end is optional; without a valid one the preview names only the start.
            if (event.endTime && event.endTime->isValid())
                preview += QStringLiteral(" – ") + localWallTimeText(*event.endTime, pattern, locale);
        }
    }
    // A long text keeps the preview to a line or two.
    constexpr int maxTitleLength = 80;
    // The ellipsis counts towards the limit: a title of 100 characters keeps its first 79 and ends
    // up at exactly 80.
    if (title.size() > maxTitleLength)
        title = title.left(maxTitleLength - 1) + QStringLiteral("…");
    if (!title.isEmpty())
        preview += QStringLiteral("  ·  ") + title;
    previewLabel->setText(preview);
}

void WinTrayPopover::submitQuickAdd()
{
    const QString text = quickAddEdit->text().trimmed();
    if (text.isEmpty())
        return;
    // With no calendar to hold the item, the main window is opened instead and nothing is added.
    if (!appState || !appState->calendars || appState->calendars->getAll().isEmpty()) {
        emit openMainWindow();
        hide();
        return;
    }
    const QuickAddResult result = addQuickAddItem(appState->changes, text, QString());
    // An empty id means nothing was stored. The popover stays open with the typed text and the
    // reason, so that the user can correct the entry.
    if (result.id.isEmpty()) {
        previewLabel->setText(quickAddRefusalText(result.refusal));
        return;
    }
    hide();
}

// Centres the popover above the anchor with a gap of 8, then keeps it 8 pixels inside the
// available area. For anchor (1900, 1060), size 340 by 400 and an area of 1920 by 1040 from the
// origin, the start is (1730, 652). The right edge 1919 limits x to 1571 and the bottom edge 1039
// limits y to 631.
QPoint WinTrayPopover::popoverPosition(const QPoint &anchor, const QSize &size, const QRect &available)
{
    int x = anchor.x() - size.width() / 2;
    int y = anchor.y() - size.height() - 8;
    if (!available.isNull()) {
        x = std::min(x, available.right() - size.width() - 8);
        // The left and top limits are applied last, so a popover larger than the area keeps its
        // upper left corner visible.
        x = std::max(x, available.left() + 8);
        y = std::min(y, available.bottom() - size.height() - 8);
        y = std::max(y, available.top() + 8);
    }
    return {x, y};
}

// The order matters: the content is loaded and the old entry cleared before `adjustSize`, because
// the position is computed from the resulting size, and the move comes before `show` so that the
// popover does not appear elsewhere first.
void WinTrayPopover::showAt(const QPoint &anchor)
{
    reload();
    quickAddEdit->clear();
    // Cleared explicitly, since emptying a field that is already empty emits no `textChanged`.
    previewLabel->clear();
    adjustSize();
    QScreen *screen = QGuiApplication::screenAt(anchor);
    // The anchor may lie on no screen. If there is no primary screen either, the null rectangle
    // makes `popoverPosition` skip its limits.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    move(popoverPosition(anchor, size(), available));
    show();
    raise();
    activateWindow();
    // Typing can start at once, without a click into the field.
    quickAddEdit->setFocus();
}

bool WinTrayPopover::event(QEvent *e)
{
    // A key that the focused child leaves unhandled travels up to its parent, so Escape closes the
    // popover from the quick-add field too.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QFrame::event(e);
}

void WinTrayPopover::showEvent(QShowEvent *e)
{
    // No refresh is needed at this point, because `showAt` has just run `reload`; the first tick
    // comes 30 seconds later.
    refreshTimer->start();
    QFrame::showEvent(e);
}

void WinTrayPopover::hideEvent(QHideEvent *e)
{
    refreshTimer->stop();
    QFrame::hideEvent(e);
}

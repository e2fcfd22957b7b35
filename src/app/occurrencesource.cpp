#include "app/occurrencesource.h"

#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

const QString fallbackColor = QStringLiteral("#4285F4");

} // namespace

QStringList groupCalendarIds(const std::optional<CalendarView> &group, const QList<Calendar> &calendars)
{
    QStringList ids;
    if (!group)
        return ids;
    const QJsonDocument document = QJsonDocument::fromJson(group->calendarIds.toUtf8());
    if (document.isArray()) {
        for (const QJsonValue &value : document.array())
            ids.append(value.isString() ? value.toString() : QString());
    }
    if (!ids.isEmpty())
        return ids;
    for (const Calendar &calendar : calendars) {
        if (calendar.isVisible)
            ids.append(calendar.id);
    }
    return ids;
}

QColor validColor(const QString &text)
{
    const QColor color(text);
    return color.isValid() ? color : QColor(fallbackColor);
}

QString eventColor(const Event &event, const QHash<QString, QString> &calendarColors)
{
    QString text = event.color;
    if (text.isEmpty())
        text = calendarColors.value(event.calendarId);
    if (text.isEmpty())
        return fallbackColor;
    const QColor color(text);
    return color.isValid() ? color.name(QColor::HexRgb).toUpper() : fallbackColor;
}

struct OccurrenceSource::Cache
{
    bool calendarsValid = false;
    QList<Calendar> calendars;
    QHash<QString, QString> colors;
    QSet<QString> syncable;
    bool rulesValid = false;
    QList<FilterRule> rules;
    bool groupValid = false;
    QStringList groupIds;
};

OccurrenceSource::OccurrenceSource(EventRepository *events, CalendarRepository *calendars,
                                   AccountRepository *accounts, FilterRuleRepository *filterRules,
                                   ViewRepository *views, QObject *parent)
    : QObject(parent)
    , m_events(events)
    , m_calendars(calendars)
    , m_accounts(accounts)
    , m_filterRules(filterRules)
    , m_views(views)
    , m_cache(std::make_unique<Cache>())
{
    if (m_events)
        connect(m_events, &EventRepository::eventsChanged, this, [this] { emit changed(); });
    if (m_calendars)
        connect(m_calendars, &CalendarRepository::calendarsChanged, this, [this] {
            invalidateCalendars();
            emit changed();
        });
    if (m_accounts)
        connect(m_accounts, &AccountRepository::accountsChanged, this, [this] {
            invalidateCalendars();
            emit changed();
        });
    if (m_filterRules)
        connect(m_filterRules, &FilterRuleRepository::filterRulesChanged, this, [this] {
            invalidateRules();
            emit changed();
        });
    if (m_views)
        connect(m_views, &ViewRepository::viewsChanged, this, [this] {
            m_cache->groupValid = false;
            emit changed();
        });
}

OccurrenceSource::~OccurrenceSource() = default;

void OccurrenceSource::setActiveViewId(const QString &viewId)
{
    if (viewId == m_activeViewId)
        return;
    m_activeViewId = viewId;
    m_cache->groupValid = false;
    emit changed();
}

void OccurrenceSource::invalidateCalendars()
{
    m_cache->calendarsValid = false;
    m_cache->groupValid = false;
}

void OccurrenceSource::invalidateRules()
{
    m_cache->rulesValid = false;
}

void OccurrenceSource::ensureCalendars()
{
    if (m_cache->calendarsValid)
        return;
    m_cache->calendars = m_calendars ? m_calendars->getAll() : QList<Calendar>();
    m_cache->colors.clear();
    for (const Calendar &calendar : std::as_const(m_cache->calendars))
        m_cache->colors.insert(calendar.id, calendar.color);
    m_cache->syncable.clear();
    if (m_accounts) {
        static const QSet<QString> syncableTypes = {QStringLiteral("caldav"), QStringLiteral("icloud"),
                                                    QStringLiteral("zoho"), QStringLiteral("google"),
                                                    QStringLiteral("microsoft")};
        QSet<QString> accountIds;
        for (const Account &account : m_accounts->getAll()) {
            if (syncableTypes.contains(account.type))
                accountIds.insert(account.id);
        }
        for (const Calendar &calendar : std::as_const(m_cache->calendars)) {
            if (accountIds.contains(calendar.accountId))
                m_cache->syncable.insert(calendar.id);
        }
    }
    m_cache->calendarsValid = true;
}

QStringList OccurrenceSource::activeCalendarIds()
{
    if (!m_cache->groupValid) {
        ensureCalendars();
        const std::optional<CalendarView> group =
            m_views ? m_views->getById(m_activeViewId) : std::optional<CalendarView>();
        m_cache->groupIds = groupCalendarIds(group, m_cache->calendars);
        m_cache->groupValid = true;
    }
    return m_cache->groupIds;
}

QHash<QString, QString> OccurrenceSource::calendarColors()
{
    ensureCalendars();
    return m_cache->colors;
}

QSet<QString> OccurrenceSource::syncableCalendarIds()
{
    ensureCalendars();
    return m_cache->syncable;
}

QList<Calendar> OccurrenceSource::calendarList()
{
    ensureCalendars();
    return m_cache->calendars;
}

Occurrences OccurrenceSource::load(const QDateTime &from, const QDateTime &to)
{
    return load(from, to, activeCalendarIds());
}

Occurrences OccurrenceSource::load(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds)
{
    ++m_loadCount;
    QList<Event> occurrences;
    if (!calendarIds.isEmpty() && m_events) {
        occurrences = expandRecurrences(m_events->getInRange(from, to, calendarIds), from, to);
        std::stable_sort(occurrences.begin(), occurrences.end(),
                         [](const Event &a, const Event &b) { return a.startTime < b.startTime; });
    }
    if (!m_cache->rulesValid) {
        m_cache->rules = m_filterRules ? m_filterRules->getEnabled() : QList<FilterRule>();
        m_cache->rulesValid = true;
    }
    FilteredEvents filtered = applyFilterRules(occurrences, m_cache->rules);
    ensureCalendars();

    Occurrences result;
    result.events = std::move(filtered.events);
    result.dimmedIds = std::move(filtered.dimmedIds);
    result.hiddenCount = filtered.hiddenCount;
    result.reminderSuppressedIds = std::move(filtered.reminderSuppressedIds);
    result.calendarColors = m_cache->colors;
    result.syncableCalendarIds = m_cache->syncable;
    return result;
}

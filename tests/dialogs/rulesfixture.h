/*
 * Sets up what dialog tests need: a temporary database filled through repositories, and an
 * application-wide style that lasts for one scope. The fixture opens the stores and inserts the
 * account first, then its add helpers write rows that refer to that account or to calendars by id.
 * The parts it hands to dialogs borrow its repositories and, for filters, its clock and read
 * counter, so the fixture must outlive them.
 */
#pragma once

#include "dialogs/filterdialogparts.h"
#include "dialogs/groupdialogparts.h"
#include "model/event.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "support/tempdatabase.h"
#include "theme/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// A real temporary database with the stores the filter and group dialogs take, one account
// ("Work") and helpers to add calendars, events and rules.
struct RulesFixture
{
    // Declared before the repositories because their initialisers call db.database(); members are
    // destroyed in reverse order, so the database also goes last.
    TempDatabase db;
    std::unique_ptr<AccountRepository> accounts = std::make_unique<AccountRepository>(db.database());
    std::unique_ptr<CalendarRepository> calendars = std::make_unique<CalendarRepository>(db.database());
    std::unique_ptr<EventRepository> events = std::make_unique<EventRepository>(db.database());
    std::unique_ptr<FilterRuleRepository> filterRules = std::make_unique<FilterRuleRepository>(db.database());
    std::unique_ptr<ViewRepository> views = std::make_unique<ViewRepository>(db.database());
    // The preview's today and how often it read the events.
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    // Raised only by the readEvents callback from filterParts, so reading through the events
    // repository directly leaves it alone.
    int previewReads = 0;

    // Inserts the account under the id "acc", which addCalendar uses by default, so a calendar
    // added without an account id belongs to it.
    RulesFixture()
    {
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Work");
        account.type = AccountKind::CalDav;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        if (!accounts->insert(account))
            qWarning("account insert failed");
    }

    FilterDialogParts filterParts()
    {
        FilterDialogParts parts;
        parts.accounts = accounts.get();
        parts.calendars = calendars.get();
        parts.events = events.get();
        parts.filterRules = filterRules.get();
        // Reads the member at each call, so a test can change now after the parts were built and
        // the callback returns the new time.
        parts.now = [this] { return now; };
        EventRepository *store = events.get();
        // Captures this for the counter, so the callback must not be called once the fixture is
        // gone.
        parts.readEvents = [this, store](const QDateTime &from, const QDateTime &to) {
            ++previewReads;
            return store->getInRange(from, to, {});
        };
        return parts;
    }

    // Without an argument pickColor stays an empty std::function, which a test must replace if it
    // wants to choose the colour itself.
    GroupDialogParts groupParts(std::function<QColor(QWidget *, const QColor &, const QString &)> pickColor = {})
    {
        GroupDialogParts parts;
        parts.accounts = accounts.get();
        parts.calendars = calendars.get();
        parts.views = views.get();
        parts.pickColor = std::move(pickColor);
        return parts;
    }

    Calendar addCalendar(const QString &id, const QString &name, bool visible = true,
                         const QString &accountId = QStringLiteral("acc"))
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = accountId;
        calendar.url = QStringLiteral("local://calendar/") + id;
        calendar.name = name;
        calendar.color = QStringLiteral("#0B8043");
        calendar.isVisible = visible;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        // A failed insert only logs a warning, and the calendar is returned all the same, so the
        // return value doesn't prove that the row exists. The other add helpers work alike.
        if (!calendars->insert(calendar))
            qWarning("calendar insert failed");
        return calendar;
    }

    Event addEvent(const QString &id, const QString &calendarId, const QString &title, const QDateTime &start,
                   const QString &rule = QString(), bool allDay = false)
    {
        Event event;
        event.id = id;
        event.uid = id + QStringLiteral("-uid");
        event.calendarId = calendarId;
        event.title = title;
        event.startTime = start.toUTC();
        // An all-day event ends exactly one day after its start, any other after 1800 seconds:
        // 10:00 UTC gives 10:30 UTC. The start is converted to UTC but not cut to midnight, so the
        // caller chooses the day boundary.
        event.endTime = allDay ? start.toUTC().addDays(1) : start.toUTC().addSecs(1800);
        event.isAllDay = allDay;
        event.recurrenceRule = rule;
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        if (!events->insert(event))
            qWarning("event insert failed");
        return event;
    }

    FilterRule addRule(const QString &id, const QString &name, const QString &type, const QString &conditions,
                       const QString &calendarIds = QStringLiteral("[]"))
    {
        FilterRule rule;
        rule.id = id;
        rule.name = name;
        rule.type = type;
        rule.conditions = conditions;
        rule.calendarIds = calendarIds;
        rule.syncStatus = SyncStatus::Synced;
        // A fixed past time rather than the current one, so both stamps are the same in every run.
        rule.createdAt = rule.updatedAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
        if (!filterRules->insert(rule))
            qWarning("rule insert failed");
        return rule;
    }
};

// While in scope the application runs under its own style sheet, with its font `fontScale` times
// as large, as the program does at that font scale.
class ApplicationStyle
{
public:
    // Keeps the current font in m_font before changing anything, then scales a copy: 10 pt at 1.5
    // becomes 15 pt. The font is set before Theme::stylesheet() is called, so that call already
    // runs under the scaled font.
    explicit ApplicationStyle(double fontScale = 1.0) : m_font(QApplication::font())
    {
        QFont scaled = m_font;
        scaled.setPointSizeF(m_font.pointSizeF() * fontScale);
        QApplication::setFont(scaled);
        qApp->setStyleSheet(Theme::stylesheet());
    }
    // Puts the saved font back but clears the style sheet instead of restoring an earlier one, so
    // an inner instance would leave an outer one without its sheet.
    ~ApplicationStyle()
    {
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
    }
    // A copy would undo the global style a second time, at the end of its own scope.
    ApplicationStyle(const ApplicationStyle &) = delete;
    ApplicationStyle &operator=(const ApplicationStyle &) = delete;

private:
    QFont m_font;
};

// The JSON object of a text (empty when it is not one).
inline QJsonObject jsonObject(const QString &text)
{
    // Text that doesn't parse and a valid JSON array both give an empty object, so an empty result
    // doesn't tell them apart from "{}".
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

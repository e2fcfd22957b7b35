// calendar-dialogshots: renders Calendar Accounts over a local, a CalDAV and a subscriptions
// account (a feed and a holiday calendar), the CalDAV connection dialog before and after it
// lists calendars, the certificate review of a self-signed certificate and the weather dialog
// before and after a city search, the account form, subscription, holiday and welcome dialogs,
// the event form (new, with its template menu, and an edit with reminders and attendees), the
// recurrence editor (on each page and kept read-only), the filter form on each of its pages with
// its preview, the filter list, the calendar-group form and the group list, and the task form (new,
// an edited task and a new reminder) as they open, one PNG each; Calendar Accounts also lists a
// Google and a Microsoft account, and the sign-in's progress window and a sign-in failure are
// shot too, as are the account window and the share dialog (accountshots.cpp), and the
// invitations window on both tabs.
// Nothing leaves the machine: the calendar list and the search results are handed to the
// dialogs the way their clients report them, the account service answers from 127.0.0.1.
//
//   calendar-dialogshots [--theme light|dark] --out-dir DIR

#include "accountshots.h"

#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/eventsearch.h"
#include "app/fonts.h"
#include "shotoptions.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "caldav/webcalaccount.h"
#include "dialogs/caldavcertificatedialog.h"
#include "dialogs/accountformdialog.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/filterformdialog.h"
#include "dialogs/agendapdf.h"
#include "dialogs/keyboardhelpdialog.h"
#include "dialogs/pdfexportdialog.h"
#include "dialogs/searchdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/holidaypickerdialog.h"
#include "dialogs/invitationsdialog.h"
#include "dialogs/managefiltersdialog.h"
#include "dialogs/manageviewsdialog.h"
#include "dialogs/viewformdialog.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/oauthprogressdialog.h"
#include "dialogs/weathersettingsdialog.h"
#include "dialogs/webcalsubscriptiondialog.h"
#include "dialogs/welcomedialog.h"
#include "editors/eventformdialog.h"
#include "editors/managetemplatesdialog.h"
#include "editors/quickadddialog.h"
#include "editors/recurrenceeditdialog.h"
#include "editors/recurringeditscopedialog.h"
#include "editors/taskformdialog.h"
#include "editors/templateeditordialog.h"
#include "mainwindow/keyboardreference.h"
#include "mainwindow/windowactions.h"
#include "mainwindow/windowparts.h"
#include "provider/providertokens.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/eventtemplate.h"
#include "storage/filterrulerepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"
#include "storage/templaterepository.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/formsport.h"
#include "weather/geocodingclient.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QScrollArea>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSslCertificate>
#include <QSslError>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

namespace {

// Redirects each folder that a store or Qt might write to into the temporary folder. HOME matters
// as well as the XDG variables: in test mode on Unix, QStandardPaths builds its paths below the
// home directory rather than from XDG. main calls this before it creates QApplication and
// AppState, because a path that is looked up earlier would still lead to the user's own data.
void useThrowAwayFolders(const QTemporaryDir &root)
{
    const QByteArray path = QFile::encodeName(root.path());
    qputenv("CALENDAR_DATA_DIR", path + "/data");
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/share");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    QStandardPaths::setTestModeEnabled(true);
}

// Lets pending work finish before a grab. processEvents() leaves deleteLater() objects alone here,
// since no outer event loop is running, so those deletions are sent explicitly; without that,
// replaced child widgets could still appear in the picture. The five rounds are for work that
// posts further work, such as a layout request that leads to a repaint.
void settle()
{
    for (int n = 0; n < 5; ++n) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Showing comes before grabbing so that show handlers, layout and polish have run. The name has no
// extension, and a name used twice overwrites the earlier picture. The widget stays visible
// afterwards, so a caller can change it and shoot it again. It may also be a child widget, as with
// the preferences page. The printed line tells a written picture from a failed one.
bool save(QWidget *widget, const QDir &out, const QString &name)
{
    widget->show();
    settle();
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Builds a calendar but doesn't store it, so the caller can still change fields before the insert.
// The address is derived from the id, so "team" gives a path ending in calendars/dana/team/;
// callers whose calendar is not on the CalDAV server replace it.
Calendar shotCalendar(const QString &id, const QString &accountId, const QString &name, const QString &color)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = accountId;
    calendar.url = QStringLiteral("https://dav.example.test/calendars/dana/%1/").arg(id);
    calendar.name = name;
    calendar.color = color;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// Must run before every shot that reads accounts. Each account is inserted before the calendars
// that carry its id. Several ids are looked up again further down: "shot-caldav" by the account
// dialogs, "team" by the sample events, rules and groups, and "g-primary" by the invitations.
// Renaming one here means changing it there too, because the lookups in main dereference their
// result without testing it.
void fillAccounts(AppState &state)
{
    Account work;
    work.id = QStringLiteral("shot-caldav");
    // The angle brackets here, and the ampersands in other sample names, show how a widget treats
    // user text. Read as rich text, the part in brackets would vanish from the picture, and in a
    // button or menu a single ampersand would turn into a shortcut underline.
    work.name = QStringLiteral("Work <Radicale>");
    work.type = AccountKind::CalDav;
    work.username = QStringLiteral("dana");
    work.serverUrl = QStringLiteral("https://dav.example.test/");
    work.color = QStringLiteral("#8E24AA");
    work.createdAt = QDateTime::currentDateTimeUtc();
    work.updatedAt = work.createdAt;
    state.accounts->insert(work);
    Calendar team = shotCalendar(QStringLiteral("team"), work.id, QStringLiteral("Team & <launch> planning"),
                                 QStringLiteral("#E67C73"));
    // The field holds a JSON array as text, so the inner quotes are part of the value. Of the
    // sample calendars, this is the one that names both events and tasks.
    team.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
    state.calendars->insert(team);
    Calendar hidden = shotCalendar(QStringLiteral("on-call"), work.id, QStringLiteral("On-call rota"),
                                   QStringLiteral("#33B679"));
    hidden.isVisible = false;
    state.calendars->insert(hidden);

    // This account's id is not chosen here, so the two calendars below take it from the returned
    // account.
    const Account subscriptions = Webcal::ensureSubscriptionsAccount(state.accountWriter, state.accounts);
    Calendar feed = shotCalendar(QStringLiteral("feed"), subscriptions.id, QStringLiteral("City football fixtures"),
                                 QStringLiteral("#F6BF26"));
    feed.url = QStringLiteral("webcal://feeds.example.test/fixtures.ics");
    feed.isReadOnly = true;
    state.calendars->insert(feed);
    Calendar holidays = shotCalendar(QStringLiteral("holidays"), subscriptions.id, QStringLiteral("Germany Holidays"),
                                     QStringLiteral("#0F9D58"));
    holidays.url = QStringLiteral("https://holidays.example.test/de.ics");
    holidays.isReadOnly = true;
    state.calendars->insert(holidays);

    Account google;
    google.id = QStringLiteral("shot-google");
    google.name = QStringLiteral("Dana Weber");
    google.type = AccountKind::Google;
    google.username = QStringLiteral("dana.weber@example.test");
    google.color = QStringLiteral("#EA4335");
    google.createdAt = google.updatedAt = QDateTime::currentDateTimeUtc();
    state.accounts->insert(google);
    // The sign-in is stored in the background; the shots need it stored.
    QEventLoop signInStored;
    // The key is "google-tokens-" followed by the account's id, so it has to change together with
    // that id. main has already installed the in-memory token store by now, which keeps this
    // sign-in out of the desktop's keyring.
    state.providerTokens->saveSignIn(QStringLiteral("google-tokens-shot-google"),
                                     {QStringLiteral("shot"), QStringLiteral("shot"), QDateTime::currentDateTimeUtc()},
                                     &signInStored, [&signInStored](bool) { signInStored.quit(); });
    // Blocks until the callback calls quit(). A quit() that comes before exec() has no effect, so
    // this relies on the callback being delivered later, through the event loop.
    signInStored.exec();
    Calendar primary = shotCalendar(QStringLiteral("g-primary"), google.id, QStringLiteral("Dana Weber"),
                                    QStringLiteral("#039BE5"));
    // For the two Google calendars the url field holds an identifier, not a web address. This one
    // repeats the account's username.
    primary.url = QStringLiteral("dana.weber@example.test");
    state.calendars->insert(primary);
    Calendar birthdays = shotCalendar(QStringLiteral("g-birthdays"), google.id, QStringLiteral("Birthdays"),
                                      QStringLiteral("#7986CB"));
    birthdays.url = QStringLiteral("addressbook#contacts@group.v.calendar.example.test");
    birthdays.isReadOnly = true;
    state.calendars->insert(birthdays);

    Account microsoft;
    microsoft.id = QStringLiteral("shot-microsoft");
    microsoft.name = QStringLiteral("Dana (Work)");
    microsoft.type = AccountKind::Microsoft;
    microsoft.username = QStringLiteral("dana@contoso.example.test");
    microsoft.color = QStringLiteral("#0078D4");
    // The state is set by hand, and no sign-in is stored for this account, unlike the Google one
    // above.
    microsoft.state = AccountState::SignInRequired;
    microsoft.createdAt = microsoft.updatedAt = QDateTime::currentDateTimeUtc();
    state.accounts->insert(microsoft);
    Calendar outlook = shotCalendar(QStringLiteral("m-calendar"), microsoft.id, QStringLiteral("Calendar"),
                                    QStringLiteral("#0078D4"));
    outlook.url = QStringLiteral("AAMkAGI2TG93AAA=");
    state.calendars->insert(outlook);
}

// Invitations to the Google account's address in its primary calendar: two waiting for an answer
// (one all day, one with markup in its title and a long location), two answered.
void fillInvitations(AppState &state)
{
    // Has to stay equal to the username of the Google account in fillAccounts, as it is the
    // address under which the sample attendee is invited.
    const QString me = QStringLiteral("dana.weber@example.test");
    // Stores a one-hour timed event with a single attendee and returns it. Callers that want
    // something different change the returned event and call update(), which works because the id
    // is already set.
    const auto addInvitation = [&state, &me](const QString &id, const QString &title, const QDateTime &start,
                                             const QString &status) {
        Event event;
        event.id = QStringLiteral("shot-invite-") + id;
        event.uid = event.id;
        event.calendarId = QStringLiteral("g-primary");
        event.title = title;
        event.startTime = start.toUTC();
        event.endTime = event.startTime.addSecs(3600);
        event.organizerName = QStringLiteral("Priya Raman");
        event.organizerEmail = QStringLiteral("priya@example.test");
        Attendee own;
        own.eventId = event.id;
        own.email = me;
        own.status = status;
        event.attendees = {own};
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        state.events->insert(event);
        return event;
    };
    const QDate today = QDate::currentDate();
    Event review = addInvitation(QStringLiteral("review"), QStringLiteral("Quarterly <b>roadmap</b> review"),
                                 QDateTime(today.addDays(2), QTime(14, 0)), QStringLiteral("needs-action"));
    review.location = QStringLiteral("Building 4, room 2.17 (the one past the kitchen), or the video link in the notes");
    state.events->update(review);
    // The start is given in UTC so that toUTC() in the helper leaves it alone. Local midnight in a
    // zone one hour ahead of UTC would become 23:00 on the day before, moving the all-day event by
    // a day.
    Event offsite = addInvitation(QStringLiteral("offsite"), QStringLiteral("Team offsite"),
                                  QDateTime(today.addDays(9), QTime(0, 0), QTimeZone::utc()),
                                  QStringLiteral("needs-action"));
    offsite.isAllDay = true;
    // The end of an all-day event is the midnight after its last day, so a single day ends exactly
    // one day after it starts. This replaces the hour set by the helper.
    offsite.endTime = offsite.startTime.addDays(1);
    // Leaves the organizer with an address but no name.
    offsite.organizerName.clear();
    state.events->update(offsite);
    // Both answered invitations lie in the past, 3 and 12 days back, while the two waiting ones
    // lie 2 and 9 days ahead.
    addInvitation(QStringLiteral("retro"), QStringLiteral("Sprint retro"), QDateTime(today.addDays(-3), QTime(10, 30)),
                  QStringLiteral("accepted"));
    addInvitation(QStringLiteral("launch"), QStringLiteral("Launch party"), QDateTime(today.addDays(-12), QTime(18, 0)),
                  QStringLiteral("declined"));
}

// A self-signed certificate made by openssl for a name other than the host it is met at, as the
// client would describe it; fixed values when openssl is missing.
CalDavClient::UntrustedCertInfo selfSignedInfo(const QTemporaryDir &root)
{
    // The host is an IP address while the certificate is issued to a name, which is what the
    // mismatch error added at the end stands for. That error and the self-signed one apply to both
    // branches, so they are set after them.
    CalDavClient::UntrustedCertInfo info;
    info.host = QStringLiteral("192.168.1.20");
    info.port = 5232;
    const QString pem = root.filePath(QStringLiteral("shot.pem"));
    QProcess openssl;
    // The arguments keep openssl from asking anything: -nodes leaves the key without a passphrase
    // and -subj supplies the name it would otherwise prompt for. A prompt would hold up the run
    // until the timeout below. Key and certificate are written to the temporary folder and
    // disappear with it.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("365"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=radicale.home.example.test/O=Home Lab"), QStringLiteral("-keyout"),
                   root.filePath(QStringLiteral("shot.key")), QStringLiteral("-out"), pem});
    openssl.waitForFinished(30000);
    // A missing openssl, a failed run and a timeout need no separate checks. Without a readable
    // certificate at this path the list is empty, and the fixed values are used.
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(pem);
    if (!certificates.isEmpty()) {
        const QSslCertificate &leaf = certificates.first();
        info.subject = leaf.subjectInfo(QSslCertificate::CommonName).join(QStringLiteral(", "));
        info.issuer = leaf.issuerInfo(QSslCertificate::CommonName).join(QStringLiteral(", "));
        info.effectiveDate = leaf.effectiveDate();
        info.expiryDate = leaf.expiryDate();
        // A SHA-256 digest is 32 bytes, which gives 64 hexadecimal digits. The fixed value in the
        // other branch has the same length, so the dialog lays out the same either way.
        info.sha256 = QString::fromLatin1(leaf.digest(QCryptographicHash::Sha256).toHex().toUpper());
    } else {
        std::fprintf(stderr, "calendar-dialogshots: openssl gave no certificate, using fixed values\n");
        info.subject = info.issuer = QStringLiteral("radicale.home.example.test");
        info.effectiveDate = QDateTime::currentDateTimeUtc();
        info.expiryDate = info.effectiveDate.addYears(1);
        info.sha256 = QString(64, u'A');
    }
    info.errors = {QSslError(QSslError::SelfSignedCertificate).errorString(),
                   QSslError(QSslError::HostNameMismatch).errorString()};
    return info;
}

// Builds one entry of the list that a server search reports. The path is appended to a base that
// already ends in a slash, and the calendar is given as one for events only.
CalDavParse::DiscoveredCalendar discovered(const QString &name, const QString &path)
{
    CalDavParse::DiscoveredCalendar calendar;
    calendar.href = QStringLiteral("https://dav.example.test/calendars/dana/") + path;
    calendar.displayName = name;
    calendar.components = {QStringLiteral("VEVENT")};
    return calendar;
}

// Gives the filter dialogs the same stores that the fill functions write to, so rules and events
// added to the state beforehand are what the dialogs find.
FilterDialogParts filterParts(AppState &state)
{
    FilterDialogParts parts;
    parts.accounts = state.accounts;
    parts.calendars = state.calendars;
    parts.events = state.events;
    parts.filterRules = state.filterRules;
    return parts;
}

// The counterpart of filterParts for the calendar-group dialogs, with the views store in place of
// events and rules.
GroupDialogParts groupParts(AppState &state)
{
    GroupDialogParts parts;
    parts.accounts = state.accounts;
    parts.calendars = state.calendars;
    parts.views = state.views;
    return parts;
}

// Events for the filter preview and rules and groups for the two lists.
void fillRulesAndGroups(AppState &state)
{
    // Local midnight today; the sample events are placed by adding seconds and days to it and are
    // turned into UTC when stored.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Each event lasts half an hour and belongs to "team", which fillAccounts must have created.
    // An empty rule makes a single event.
    auto addEvent = [&state](const QString &id, const QString &title, const QDateTime &start, const QString &rule) {
        Event event;
        event.id = id;
        event.uid = id;
        event.calendarId = QStringLiteral("team");
        event.title = title;
        event.startTime = start.toUTC();
        event.endTime = event.startTime.addSecs(1800);
        event.recurrenceRule = rule;
        state.events->insert(event);
    };
    // 9 * 3600 + 15 * 60 is 33300 seconds after midnight, which is 09:15 unless the clocks change
    // that morning. The rule limits the daily repeat to Monday to Friday. This event is used
    // again: the specific-event filter shot fetches it by its id.
    addEvent(QStringLiteral("shot-standup"), QStringLiteral("Daily standup"), today.addSecs(9 * 3600 + 15 * 60),
             QStringLiteral("FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"));
    addEvent(QStringLiteral("shot-review"), QStringLiteral("Design review <draft>"), today.addDays(2).addSecs(14 * 3600),
             QString());
    addEvent(QStringLiteral("shot-lunch"), QStringLiteral("Lunch & learn"), today.addDays(3).addSecs(12 * 3600),
             QString());

    // Type and action are stored as plain words, and the conditions as JSON text that names its
    // kind once more in runtimeType. The two spellings need not agree: the all-day rule has type
    // "all_day" but runtimeType "allDay".
    auto addRule = [&state](const QString &id, const QString &name, const QString &type, const QString &action,
                            const QString &conditions, bool enabled) {
        FilterRule rule;
        rule.id = id;
        rule.name = name;
        rule.type = type;
        rule.action = action;
        rule.conditions = conditions;
        rule.enabled = enabled;
        rule.createdAt = QDateTime::currentDateTimeUtc();
        rule.updatedAt = rule.createdAt;
        state.filterRules->insert(rule);
    };
    addRule(QStringLiteral("shot-r1"), QStringLiteral("Standups"), QStringLiteral("pattern"), QStringLiteral("dim"),
            QStringLiteral(R"({"runtimeType":"pattern","titleContains":["standup"]})"), true);
    // The one disabled rule, so the filter list shows both states.
    addRule(QStringLiteral("shot-r2"), QStringLiteral("Early mornings"), QStringLiteral("time"), QStringLiteral("hide"),
            QStringLiteral(R"({"runtimeType":"time","timeRange":{"start":"06:00","end":"08:00"},"daysOfWeek":["mon","tue"]})"),
            false);
    addRule(QStringLiteral("shot-r3"), QStringLiteral("Holidays & <b>feasts</b>"), QStringLiteral("all_day"),
            QStringLiteral("hide"), QStringLiteral(R"({"runtimeType":"allDay"})"), true);
    // A rule of a type that none of the other form shots open. The "filter-foreign" shot fetches
    // it by id to show how the form deals with it.
    addRule(QStringLiteral("shot-r4"), QStringLiteral("Near the office"), QStringLiteral("location"),
            QStringLiteral("dim"), QStringLiteral(R"({"runtimeType":"location"})"), true);

    // The calendar ids are a JSON array in text form and must match ids from fillAccounts. The
    // sort order is the number of groups already stored, so each new group goes to the end: in an
    // empty store the three get 0, 1 and 2.
    auto addGroup = [&state](const QString &id, const QString &name, const QString &color, const QString &calendars) {
        CalendarView group;
        group.id = id;
        group.name = name;
        group.color = color;
        group.calendarIds = calendars;
        group.sortOrder = int(state.views->getAll().size());
        group.createdAt = QDateTime::currentDateTimeUtc();
        group.updatedAt = group.createdAt;
        state.views->insert(group);
    };
    addGroup(QStringLiteral("shot-g1"), QStringLiteral("Work"), QStringLiteral("#1A73E8"),
             QStringLiteral(R"(["team","on-call"])"));
    addGroup(QStringLiteral("shot-g2"), QStringLiteral("Weekend & <fun>"), QStringLiteral("#ffff99"),
             QStringLiteral(R"(["feed"])"));
    // Has neither a colour nor any calendars, which shows how the list draws a group with both
    // missing.
    addGroup(QStringLiteral("shot-g3"), QStringLiteral("Travel"), QString(), QStringLiteral("[]"));
}

// The event form reads these stores; nothing is saved from the shots.
EventFormParts eventParts(AppState &state)
{
    EventFormParts parts;
    parts.calendars = state.calendars;
    parts.accounts = state.accounts;
    parts.templates = state.templates;
    parts.preferences = state.preferences;
    parts.firstDayOfWeek = 1;
    parts.changes = state.changes;
    return parts;
}

// Must run before the first event form opens its template menu. The templates stay in the store,
// so the template list shot further down includes them too.
void fillTemplates(AppState &state)
{
    auto addTemplate = [&state](const QString &id, const QString &name, const QString &color, bool allDay) {
        EventTemplate eventTemplate;
        eventTemplate.id = id;
        eventTemplate.name = name;
        eventTemplate.title = name;
        eventTemplate.color = color;
        eventTemplate.isAllDay = allDay;
        // An all-day template has no length in minutes, so it gets 0; the timed ones get 45.
        eventTemplate.durationMinutes = allDay ? 0 : 45;
        state.templates->insert(eventTemplate);
    };
    addTemplate(QStringLiteral("shot-t1"), QStringLiteral("1:1 with manager"), QStringLiteral("#8E24AA"), false);
    addTemplate(QStringLiteral("shot-t2"), QStringLiteral("Focus & <deep> work"), QString(), false);
    addTemplate(QStringLiteral("shot-t3"), QStringLiteral("Day off"), QStringLiteral("#F6BF26"), true);
}

// A stored meeting with its reminders and attendees, one of them with the answer "declined".
Event meetingEvent()
{
    // The event is handed straight to the form and never inserted, so it appears in no list,
    // search or agenda. It is also the base for the all-day shot, which clears what doesn't fit
    // there.
    Event event;
    event.id = QStringLiteral("shot-meeting");
    event.uid = event.id;
    event.calendarId = QStringLiteral("team");
    event.title = QStringLiteral("Quarterly planning <draft>");
    event.location = QStringLiteral("Room 4.12 & video");
    event.description = QStringLiteral("Agenda:\n- Roadmap\n- Hiring\n- Budget");
    // A fixed date keeps the picture the same from day to day. The time is taken as local and then
    // converted, so a form that shows local time reads 14:00 in whatever zone the machine uses.
    // Adding 5400 seconds, or 90 minutes, makes the end 15:30.
    event.startTime = QDateTime(QDate(2026, 12, 16), QTime(14, 0)).toUTC();
    event.endTime = event.startTime.addSecs(5400);
    event.recurrenceRule = QStringLiteral("FREQ=MONTHLY;BYDAY=-1WE");
    event.color = QStringLiteral("#33B679");
    // Ten minutes, an hour and a half, and a whole day, so the form has to word minutes, hours and
    // days.
    for (int minutes : {10, 90, 1440}) {
        Reminder reminder;
        reminder.minutesBefore = minutes;
        event.reminders.append(reminder);
    }
    // The last person has no name, which leaves the form with only the address to show.
    const QList<std::pair<QString, QString>> people{{QStringLiteral("Ana Ruiz"), QStringLiteral("accepted")},
                                                   {QStringLiteral("Bo <Lee>"), QStringLiteral("declined")},
                                                   {QStringLiteral("Chidi"), QStringLiteral("tentative")},
                                                   {QString(), QStringLiteral("needs-action")}};
    for (const auto &[name, status] : people) {
        Attendee attendee;
        attendee.name = name;
        // The part before the @ is the first word of the name in lower case: "Ana Ruiz" gives
        // "ana" and "Bo <Lee>" gives "bo", so the brackets never reach the address. The empty name
        // falls back to "guest".
        attendee.email = (name.isEmpty() ? QStringLiteral("guest") : name.section(u' ', 0, 0).toLower())
            + QStringLiteral("@example.com");
        attendee.status = status;
        event.attendees.append(attendee);
    }
    return event;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last. The folder is removed only after the state and
    // the dialogs, which use files inside it, are gone.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    useThrowAwayFolders(root);
    // Sign-ins of the sample accounts stay in memory, out of the desktop's keyring.
    const auto vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    // Has to be in place before fillAccounts saves the Google sign-in. Each store the factory
    // makes shares the one vault, so tokens saved through one store can be read through another.
    // Capturing the shared pointer by value keeps the vault alive for as long as the factory is
    // held.
    VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault](const QString &serviceId) {
        return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
    });

    QApplication app(argc, argv);
    // Fonts can only be registered once the application object exists. An empty family means the
    // icon font did not load, and the theme then keeps the family it already has.
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    QFont font(Theme::uiFontFamily());
    font.setPointSize(Theme::fontBody());
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("theme"), QStringLiteral("light or dark."), QStringLiteral("mode"),
                      QStringLiteral("light")});
    parser.addOption({QStringLiteral("out-dir"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir")});
    // Adds the options shared through shotoptions.h. They must be known before process(), which
    // ends the program on an unknown option.
    addShotOptions(parser);
    parser.process(app);
    // The language is installed before the first widget is built, because most widgets fetch their
    // translated texts while they are constructed.
    installShotLanguage(app, parser);
    const QDir out(parser.value(QStringLiteral("out-dir")));
    // The folder is not created here. Exit code 2 stands for options that cannot be used, and 1
    // for a failure to set up the folder or the state.
    if (!out.exists()) {
        std::fprintf(stderr, "calendar-dialogshots: --out-dir must exist\n");
        return 2;
    }

    AppState state;
    if (!state.initialize())
        return 1;
    // Theme and font scale are set before any dialog exists, so each one is built with its final
    // colours and sizes.
    state.theme->setMode(parser.value(QStringLiteral("theme")));
    if (!applyShotFontScale(state, parser))
        return 2;
    // Goes ahead of the first shot, since nearly every block below reads these accounts and
    // calendars. Each block has its own scope, so its dialogs are destroyed before the next block
    // starts.
    fillAccounts(state);
    saveAccountShots(out);

    {
        ManageSourcesDialog accounts(windowPartsOf(state).accountDialogs, {});
        save(&accounts, out, QStringLiteral("accounts"));
        // The same list with the CalDAV account's warning status.
        auto work = state.accounts->getById(QStringLiteral("shot-caldav"));
        // The dialog stays open while the account changes, so the second picture depends on its
        // list following the store. The new state is not reset: the account form further down also
        // reads the account with its password missing.
        work->state = AccountState::PasswordMissing;
        state.accounts->update(*work);
        save(&accounts, out, QStringLiteral("accounts-password-needed"));
    }

    {
        OAuthProgressDialog progress(QStringLiteral("Google"), nullptr);
        save(&progress, out, QStringLiteral("oauth-progress"));
        // Looks up the text under the context of ManageSourcesDialog, so the picture follows the
        // chosen language without a translation of its own. The string must match the one
        // translated there exactly, otherwise the English text appears.
        progress.setStatusText(QCoreApplication::translate("ManageSourcesDialog", "Importing calendars from Google…"));
        save(&progress, out, QStringLiteral("oauth-progress-importing"));
        QMessageBox failure(QMessageBox::Warning, QStringLiteral("Microsoft sign-in failed"),
                            QStringLiteral("You signed in as dana@other.example.test, but this account belongs to "
                                           "dana@contoso.example.test."),
                            QMessageBox::Ok);
        // Plain text stops the message box from guessing whether its text is rich text.
        failure.setTextFormat(Qt::PlainText);
        save(&failure, out, QStringLiteral("sign-in-failed"));
    }

    {
        CalDavConnectionDialog connection(windowPartsOf(state).accountDialogs);
        // The fields are addressed by their order among the dialog's children: server address,
        // username, password, display name. A line edit added in front of them shifts each of
        // these. With fewer than four fields nothing is filled in.
        const QList<QLineEdit *> fields = connection.findChildren<QLineEdit *>();
        save(&connection, out, QStringLiteral("connection-empty"));
        if (fields.size() >= 4) {
            fields.at(0)->setText(QStringLiteral("https://dav.example.test/"));
            fields.at(1)->setText(QStringLiteral("dana@example.test"));
            fields.at(2)->setText(QStringLiteral("secret"));
            fields.at(3)->setText(QStringLiteral("Work"));
        }
        // Emitting the signal on the dialog's own discovery object runs the connected slots as a
        // finished search would, without contacting a server. The long third name tests how the
        // list copes with limited width.
        if (auto *discovery = connection.findChild<CalDavDiscovery *>()) {
            emit discovery->completed({discovered(QStringLiteral("Team & <launch> planning"), QStringLiteral("team/")),
                                       discovered(QStringLiteral("On-call rota"), QStringLiteral("on-call/")),
                                       discovered(QStringLiteral("A calendar with a rather long name that a server "
                                                                 "might well send"),
                                                  QStringLiteral("long/"))});
        }
        save(&connection, out, QStringLiteral("connection-calendars"));
    }

    {
        CalDavCertificateDialog review(selfSignedInfo(root));
        save(&review, out, QStringLiteral("certificate"));
    }

    {
        WeatherSettingsDialog weather(state.preferences, state.weather);
        save(&weather, out, QStringLiteral("weather"));
        if (auto *geocoder = weather.findChild<Weather::GeocodingClient *>()) {
            // The city goes into the first line edit found in the dialog. The four results share
            // its name and differ by state, each with its latitude and longitude, and are
            // delivered through the geocoder's signal in the same way as the calendar list above.
            if (auto *city = weather.findChild<QLineEdit *>())
                city->setText(QStringLiteral("Springfield"));
            emit geocoder->completed({{QStringLiteral("Springfield, Illinois, US"), 39.8, -89.64},
                                      {QStringLiteral("Springfield, Massachusetts, US"), 42.1, -72.59},
                                      {QStringLiteral("Springfield, Missouri, US"), 37.22, -93.29},
                                      {QStringLiteral("Springfield, Oregon, US"), 44.05, -123.02}});
        }
        save(&weather, out, QStringLiteral("weather-results"));
    }

    {
        AccountFormDialog form(windowPartsOf(state).accountDialogs, *state.accounts->getById(QStringLiteral("shot-caldav")));
        save(&form, out, QStringLiteral("account-form"));
    }
    {
        WebcalSubscriptionDialog subscription(windowPartsOf(state).accountDialogs);
        save(&subscription, out, QStringLiteral("subscription"));
    }
    {
        HolidayPickerDialog holidays(windowPartsOf(state).accountDialogs);
        save(&holidays, out, QStringLiteral("holidays"));
    }
    {
        WelcomeDialog welcome;
        save(&welcome, out, QStringLiteral("welcome"));
    }
    // Needed before the event form opens, or its template menu would have none of these entries.
    fillTemplates(state);
    {
        // An empty optional opens the form for a new event, and passing an event opens it for
        // editing. The task, filter and group forms below follow the same pattern.
        EventFormDialog added(eventParts(state), std::nullopt);
        save(&added, out, QStringLiteral("event-new"));
        // The template menu as the form opens it, below its button.
        formsPort().execMenu = [&out](QMenu *menu, const QPoint &at) -> QAction * {
            // popup() returns at once, where exec() would wait for a choice nobody makes. The menu
            // can therefore be grabbed while it is open, and returning null afterwards means that
            // no entry was picked.
            menu->popup(at);
            save(menu, out, QStringLiteral("event-templates"));
            menu->hide();
            return nullptr;
        };
        if (auto *templates = added.findChild<QPushButton *>(QStringLiteral("templateButton")))
            templates->click();
        // The hook is shared by the whole program and its lambda holds a reference to the output
        // folder, so it is taken out again as soon as its one picture is done.
        formsPort().execMenu = nullptr;
        EventFormDialog edit(eventParts(state), meetingEvent());
        save(&edit, out, QStringLiteral("event-edit"));
        Event allDay = meetingEvent();
        allDay.title = QStringLiteral("Offsite");
        allDay.isAllDay = true;
        // An all-day event runs from midnight to midnight in UTC, with the end day not included:
        // the 16th to the 18th covers the 16th and the 17th.
        allDay.startTime = QDateTime(QDate(2026, 12, 16), QTime(0, 0), Qt::UTC);
        allDay.endTime = QDateTime(QDate(2026, 12, 18), QTime(0, 0), Qt::UTC);
        allDay.reminders.clear();
        allDay.attendees.clear();
        allDay.recurrenceRule.clear();
        EventFormDialog offsite(eventParts(state), allDay);
        save(&offsite, out, QStringLiteral("event-all-day"));
    }
    {
        // Every third day, five times, from 16 December: the 16th, 19th, 22nd, 25th and 28th.
        RecurrenceEditDialog daily(QStringLiteral("FREQ=DAILY;INTERVAL=3;COUNT=5"), QDate(2026, 12, 16), 1);
        save(&daily, out, QStringLiteral("recurrence-daily"));
        RecurrenceEditDialog yearly(QStringLiteral("FREQ=YEARLY"), QDate(2026, 12, 16), 1);
        save(&yearly, out, QStringLiteral("recurrence-yearly"));
        // An empty rule shows what the editor offers when an event does not repeat yet.
        RecurrenceEditDialog weekly(QString(), QDate(2026, 12, 16), 1);
        save(&weekly, out, QStringLiteral("recurrence-weekly"));
        // The last Friday of every second month. Counted from December 2026 this gives 25
        // December, then 26 February 2027, and so on up to 31 December 2027, which is itself a
        // last Friday and still counts because UNTIL includes its own day.
        RecurrenceEditDialog monthly(QStringLiteral("FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR;UNTIL=20271231"),
                                     QDate(2026, 12, 16), 1);
        save(&monthly, out, QStringLiteral("recurrence-monthly"));
        // The last Sunday of every March. It combines a month with a weekday position, which is
        // the case the editor keeps as it is instead of offering it for change.
        RecurrenceEditDialog kept(QStringLiteral("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"), QDate(2026, 12, 16), 1);
        save(&kept, out, QStringLiteral("recurrence-kept"));
    }
    {
        TaskFormParts parts;
        parts.calendars = state.calendars;
        parts.accounts = state.accounts;
        parts.preferences = state.preferences;
        // The clock is fixed, so whatever dates the form derives from it are the same on each run.
        // The template and quick-add dialogs get the same moment, a Wednesday morning.
        parts.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); };
        TaskFormDialog newTask(parts, std::nullopt);
        save(&newTask, out, QStringLiteral("task-new"));

        Task task;
        task.id = QStringLiteral("shot-task");
        task.title = QStringLiteral("Renew passport & <book> photo");
        // The due date has a real time, 17:00 local, so dueIsDateOnly must be false for that time
        // to count. The start date is a bare day, given as midnight UTC. The 18th is a Friday and
        // so fits the weekly rule below.
        task.dueDate = QDateTime(QDate(2026, 12, 18), QTime(17, 0));
        task.dueIsDateOnly = false;
        task.startDate = QDateTime(QDate(2026, 12, 14), QTime(0, 0), QTimeZone::utc());
        task.priority = 1;
        task.categories = {QStringLiteral("Errands"), QStringLiteral("Travel")};
        task.recurrenceRule = QStringLiteral("FREQ=WEEKLY;BYDAY=FR;UNTIL=20270331");
        task.description = QStringLiteral("Forms are in the blue folder.");
        for (const int minutes : {30, 1440}) {
            Reminder reminder;
            reminder.minutesBefore = minutes;
            task.reminders.append(reminder);
        }
        TaskFormDialog editTask(parts, task);
        save(&editTask, out, QStringLiteral("task-edit"));

        TaskFormDialog newReminder(parts, std::nullopt);
        // The type is switched on a finished form, so this picture also shows that the fields
        // adapt after construction.
        newReminder.setItemType(TaskItemType::Reminder);
        save(&newReminder, out, QStringLiteral("task-reminder"));
    }
    {
        TemplateDialogParts parts;
        parts.templates = state.templates;
        parts.calendars = state.calendars;
        parts.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); };
        EventTemplate standup;
        standup.name = QStringLiteral("Standup");
        standup.title = QStringLiteral("Team standup");
        standup.color = QStringLiteral("#8e24aa");
        standup.durationMinutes = 15;
        standup.recurrenceRule = QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
        // Reminders of a template are plain numbers of minutes, not Reminder objects as in events
        // and tasks.
        standup.reminders = {5};
        EventTemplate doctor;
        doctor.name = QStringLiteral("Doctor visit");
        doctor.title = QStringLiteral("Dr. Ames & <check-up>");
        doctor.location = QStringLiteral("12 Harbour Road");
        doctor.durationMinutes = 45;
        doctor.reminders = {45, 1440};
        EventTemplate blank;
        blank.name = QStringLiteral("Focus block");
        blank.title = QStringLiteral("");
        // These templates are stored without an id set here, unlike those from fillTemplates, so
        // the loop below finds the one to edit by its name. It reads the stored copies and not the
        // local variables, so the editor opens on a template as the store returns it.
        for (const EventTemplate &eventTemplate : {standup, doctor, blank})
            state.templates->insert(eventTemplate);
        ManageTemplatesDialog list(parts);
        save(&list, out, QStringLiteral("templates-list"));
        TemplateEditorDialog newTemplate(parts, EventTemplate{});
        save(&newTemplate, out, QStringLiteral("template-new"));
        const QList<EventTemplate> stored = state.templates->getAll();
        for (const EventTemplate &eventTemplate : stored) {
            if (eventTemplate.name == QLatin1String("Doctor visit")) {
                TemplateEditorDialog editor(parts, eventTemplate);
                save(&editor, out, QStringLiteral("template-edit"));
            }
        }
    }
    {
        QuickAddParts parts;
        parts.changes = state.changes;
        parts.settings = state.viewSettings;
        // Gives words such as "Thursday" and "tomorrow" a fixed day to count from: Wednesday, 16
        // December 2026.
        parts.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); };
        QuickAddDialog quickAdd(parts);
        save(&quickAdd, out, QStringLiteral("quick-add-empty"));
        auto *field = quickAdd.findChild<QPlainTextEdit *>();
        field->setPlainText(QStringLiteral("lunch with <Sam> & Alex Thursday 1pm"));
        save(&quickAdd, out, QStringLiteral("quick-add-preview"));
        // 25:00 is no valid time of day, which brings up the dialog's answer to text it cannot
        // use.
        field->setPlainText(QStringLiteral("dentist fri 25:00"));
        save(&quickAdd, out, QStringLiteral("quick-add-refused"));
        field->setPlainText(QStringLiteral("remind me to water the plants\nevery morning before work tomorrow\n#home"));
        save(&quickAdd, out, QStringLiteral("quick-add-lines"));
        field->setPlainText(QStringLiteral("todo ") + QStringLiteral("pack the camping gear ").repeated(200));
        save(&quickAdd, out, QStringLiteral("quick-add-long"));
    }
    {
        RecurringEditScopeDialog scope(QStringLiteral("Team standup"), RecurringEditKind::Delete);
        save(&scope, out, QStringLiteral("delete-scope"));
    }
    {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Delete event?"),
                             QStringLiteral("Delete \"Lunch\"? You can undo with Ctrl+Z."),
                             QMessageBox::Yes | QMessageBox::No);
        save(&question, out, QStringLiteral("question"));
        QMessageBox warning(QMessageBox::Warning, QStringLiteral("Missing password"),
                            QStringLiteral("No saved password for this account."), QMessageBox::Ok | QMessageBox::Cancel);
        save(&warning, out, QStringLiteral("warning"));
    }
    {
        QFileDialog files(nullptr, QStringLiteral("Import"), QDir::tempPath());
        // A native file dialog is drawn by the platform, so grab() could not capture it. Qt's own
        // dialog is an ordinary widget that takes the application's font and colours.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.resize(700, 440);
        save(&files, out, QStringLiteral("file-dialog"));
    }

    // Runs after fillAccounts because its events and groups refer to those calendars, and before
    // the filter, group, search and agenda shots, which use what it stores.
    fillRulesAndGroups(state);
    {
        FilterFormDialog form(filterParts(state), std::nullopt);
        // The two words occur in the titles of two of the three sample events, "Daily standup" and
        // "Lunch & learn", which gives the preview something to match.
        if (auto *phrases = form.findChild<QLineEdit *>(QStringLiteral("filterPhrases")))
            phrases->setText(QStringLiteral("standup, lunch"));
        form.previewText();
        save(&form, out, QStringLiteral("filter-pattern"));
        // The buttons are found by object name, for example "filterType_all_day", and the file
        // name swaps the underscore for a hyphen: "filter-all-day". The same form is used
        // throughout, so a name that finds no button would leave it on the page shot before.
        for (const char *type : {"time", "all_day"}) {
            if (auto *button = form.findChild<QToolButton *>(QStringLiteral("filterType_") + QLatin1String(type)))
                button->click();
            form.previewText();
            save(&form, out, QStringLiteral("filter-") + QString::fromLatin1(type).replace(u'_', u'-'));
        }
        FilterFormDialog specific(filterParts(state), std::nullopt);
        specific.setSpecificEvent(*state.events->getById(QStringLiteral("shot-standup")));
        specific.previewText();
        save(&specific, out, QStringLiteral("filter-specific"));
        FilterFormDialog foreign(filterParts(state), *state.filterRules->getById(QStringLiteral("shot-r4")));
        save(&foreign, out, QStringLiteral("filter-foreign"));
        ManageFiltersDialog filters(filterParts(state));
        save(&filters, out, QStringLiteral("filters"));
    }
    {
        ViewFormDialog group(groupParts(state), *state.views->getById(QStringLiteral("shot-g1")));
        save(&group, out, QStringLiteral("group-form"));
        ViewFormDialog added(groupParts(state), std::nullopt);
        save(&added, out, QStringLiteral("group-new"));
        ManageViewsDialog groups(groupParts(state));
        save(&groups, out, QStringLiteral("groups"));
    }
    {
        SettingsDialogParts parts;
        parts.preferences = state.preferences;
        parts.theme = state.theme;
        parts.accounts = state.accounts;
        parts.calendars = state.calendars;
        // A fixed answer keeps the picture independent of the desktop's own autostart setting.
        parts.isOpenAtLoginEnabled = [] { return false; };
        SettingsDialog preferences(parts);
        save(&preferences, out, QStringLiteral("preferences"));
        if (auto *scroll = preferences.findChild<QScrollArea *>()) {
            // The scroll area shows only part of its page. Giving the inner widget its full
            // preferred height at the present width lets grab() draw all of it, including what the
            // dialog cuts off.
            scroll->widget()->resize(scroll->widget()->width(), scroll->widget()->sizeHint().height());
            save(scroll->widget(), out, QStringLiteral("preferences-all"));
        }
    }
    {
        // The search is given the database's name rather than its open connection. It is declared
        // before the dialog that points to it, so it also outlives that dialog.
        EventSearch search(state.database->connection().databaseName());
        SearchDialogParts parts;
        parts.search = &search;
        parts.events = state.events;
        parts.calendars = state.calendars;
        parts.settings = state.viewSettings;
        SearchDialog dialog(parts);
        auto *status = dialog.findChild<QLabel *>(QStringLiteral("searchStatus"));
        // Types the text, then keeps events running until the status line contains the expected
        // words, since the answer arrives later. After three seconds it gives up and the picture
        // shows whatever is there. The words are English, so a status line in another language
        // would not match and each search would take the full wait.
        const auto searchFor = [&dialog, status](const QString &text, const QString &until) {
            dialog.findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(text);
            QElapsedTimer waited;
            waited.start();
            while (!status->text().contains(until) && waited.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        };
        dialog.show();
        searchFor(QStringLiteral("e"), QStringLiteral("Keep"));
        save(&dialog, out, QStringLiteral("search-short"));
        searchFor(QStringLiteral("st"), QStringLiteral("result"));
        save(&dialog, out, QStringLiteral("search-results"));
    }
    {
        PdfExportParts parts;
        parts.occurrences = state.occurrences;
        PdfExportDialog exportDialog(parts);
        save(&exportDialog, out, QStringLiteral("export-pdf"));
        // The first page of this month's agenda, drawn as the PDF draws it, at 150 dpi.
        const int dpi = 150;
        // An A4 page of 210 by 297 mm in pixels. An inch is 25.4 mm, so the size is multiplied by
        // 10 and divided by 254 to stay in whole numbers: at 150 dpi this gives 1240 by 1753.
        // Multiplying before dividing keeps the rounding loss below one pixel.
        QImage page(QSize(210 * dpi * 10 / 254, 297 * dpi * 10 / 254), QImage::Format_RGB32);
        // The same conversion for dots per metre: 150 * 10000 / 254 gives 5905.
        page.setDotsPerMeterX(dpi * 10000 / 254);
        page.setDotsPerMeterY(dpi * 10000 / 254);
        // A new QImage holds undefined pixels, so the background has to be painted first.
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        int pages = 1;
        // The image has room for one page. The first time a new page is asked for, the callback
        // raises pages from 1 to 2 and answers false.
        PainterCanvas canvas(painter, dpi, [&pages] { return ++pages == 2 ? false : true; });
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // Going one month ahead and one day back gives the last day of the month whatever its
        // length: 1 February becomes 1 March and then 28 or 29 February.
        renderAgendaPdf(canvas, QStringLiteral("Velmora Calendar — Agenda"), first, first.addMonths(1).addDays(-1),
                        agendaEntries(*state.occurrences, first, first.addMonths(1).addDays(-1)));
        // Painting is ended before the image is written to its file. The save is done by hand
        // because save() above takes a widget, and it prints the same wording so the output reads
        // alike.
        painter.end();
        const QString path = out.filePath(QStringLiteral("agenda-page.png"));
        std::printf("%s %s\n", page.save(path) ? "wrote" : "FAILED", qPrintable(path));
    }
    {
        // The actions are created only to be read: the help takes its shortcuts from them, so the
        // picture shows the keys the actions really have. The palette's shortcut is passed in the
        // platform's own notation.
        WindowActions actions;
        KeyboardHelpDialog help(keyboardReference(actions),
                                actions.commandPalette->shortcut().toString(QKeySequence::NativeText));
        save(&help, out, QStringLiteral("keyboard-help"));
    }
    // Left until last so that these events cannot turn up in the search results or on the agenda
    // page drawn above.
    fillInvitations(state);
    {
        InvitationsDialogParts parts;
        parts.invitations = state.invitations;
        parts.events = state.events;
        parts.calendars = state.calendars;
        parts.settings = state.viewSettings;
        InvitationsDialog invitations(parts);
        save(&invitations, out, QStringLiteral("invitations"));
        // Index 1 is the second tab, the one with past invitations.
        invitations.findChild<QTabWidget *>()->setCurrentIndex(1);
        save(&invitations, out, QStringLiteral("invitations-past"));
    }
    return 0;
}

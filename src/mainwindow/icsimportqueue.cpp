#include "mainwindow/icsimportqueue.h"

#include "app/appstate.h"
#include "app/calendarlabel.h"
#include "app/clockformat.h"
#include "mainwindow/icsimportdialog.h"
#include "model/walltime.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

IcsImportQueue::IcsImportQueue(AppState *state, QWidget *window, std::function<void(const QString &, int)> showStatus)
    : QObject(window)
    , m_state(state)
    , m_window(window)
    , m_showStatus(std::move(showStatus))
    , m_stop(std::make_shared<std::atomic_bool>(false))
{
}

IcsImportQueue::~IcsImportQueue()
{
    // Quitting: the import ends after the chunk it is writing, leaving whole chunks behind.
    m_stop->store(true);
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

void IcsImportQueue::enqueue(const QString &path)
{
    if (path.isEmpty())
        return;
    m_waiting.append(path);
    if (m_phase == Phase::Idle)
        QTimer::singleShot(0, this, &IcsImportQueue::startNext);
}

void IcsImportQueue::startNext()
{
    if (m_phase != Phase::Idle || m_waiting.isEmpty())
        return;
    m_path = m_waiting.takeFirst();
    m_phase = Phase::Surveying;
    auto survey = std::make_shared<IcsFileSurvey>();
    m_survey = survey;
    const QString path = m_path;
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    runInThread([survey, path, stop] { *survey = surveyIcsFile(path, stop.get()); }, [this] { surveyed(); });
}

QString IcsImportQueue::openProblem(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return tr("Couldn't open \"%1\" for reading.").arg(path);
    return {};
}

void IcsImportQueue::surveyed()
{
    const IcsFileSurvey survey = *m_survey;
    if (survey.stopped)
        return;
    const QString fileName = QFileInfo(m_path).fileName();
    if (!survey.opened) {
        tell(true, tr("Couldn't open file"), tr("Couldn't open \"%1\" for reading.").arg(m_path));
        return;
    }
    if (survey.eventCount == 0 && survey.damagedEvents > 0) {
        if (survey.eventsLeftWithSeries > 0)
            tell(true, tr("Damaged file"), damageReport(survey, fileName) + QLatin1Char(' ') + tr("Nothing was imported."));
        else
            tell(true, tr("Damaged file"),
                 tr("\"%1\" is damaged at line %2: none of its events could be read, so nothing was imported.")
                     .arg(fileName, QString::number(survey.firstDamagedLine)));
        return;
    }
    if (survey.eventCount == 0) {
        QString text = tr("No events found in \"%1\".").arg(fileName);
        if (survey.taskCount > 0)
            text += QLatin1Char(' ') + taskReport(survey.taskCount, fileName);
        tell(false, tr("Nothing to import"), text);
        return;
    }
    chooseCalendar();
}

void IcsImportQueue::chooseCalendar()
{
    const QString fileName = QFileInfo(m_path).fileName();
    QHash<QString, QString> accountNames;
    const QList<Account> accounts = m_state->accounts->getAll();
    for (const Account &account : accounts)
        accountNames.insert(account.id, account.name);
    const QList<Calendar> choices = importCalendarChoices(m_state->calendars->getAll(), accountNames);
    if (choices.isEmpty()) {
        tell(false, tr("No calendars configured"),
             tr("Add a writable calendar first; then re-import \"%1\".").arg(fileName));
        return;
    }
    m_phase = Phase::Choosing;
    auto *dialog = new IcsImportDialog(fileName, m_survey->eventCount, choices, accountNames,
                                       preselectedImportCalendar(m_state->preferences, choices), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog, choices, accountNames](int result) {
        const QString calendarId = dialog->chosenCalendarId();
        m_chooser = nullptr;
        if (result != QDialog::Accepted || calendarId.isEmpty()) {
            finishCurrent();
            return;
        }
        QString label;
        for (const Calendar &calendar : choices) {
            if (calendar.id == calendarId)
                label = calendarDisplayLabel(accountNames, calendar);
        }
        startWriting(calendarId, label);
    });
    dialog->open();
}

void IcsImportQueue::startWriting(const QString &calendarId, const QString &calendarLabel)
{
    m_phase = Phase::Writing;
    if (m_showStatus)
        m_showStatus(tr("Importing %Ln event(s) into %1…", nullptr, m_survey->eventCount).arg(calendarLabel), 0);
    auto result = std::make_shared<IcsImportResult>();
    m_result = result;
    const QString databasePath = m_state->database->connection().databaseName();
    const QString path = m_path;
    const std::shared_ptr<const IcsFileSurvey> survey = m_survey;
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    runInThread(
        [=] { *result = importIcsFile(databasePath, path, calendarId, *survey, *stop); },
        [this, calendarId, calendarLabel] { written(calendarId, calendarLabel); });
}

void IcsImportQueue::written(const QString &calendarId, const QString &calendarLabel)
{
    const IcsImportResult result = *m_result;
    if (result.stopped)
        return;
    if (result.counts.imported > 0 || result.counts.updated > 0)
        m_state->events->announceWrittenElsewhere(calendarId);
    if (!result.opened) {
        if (m_showStatus)
            m_showStatus(QString(), 0);
        tell(true, tr("Couldn't open file"), tr("Couldn't open \"%1\" for reading.").arg(m_path));
        return;
    }
    const int imported = result.counts.imported;
    const int updated = result.counts.updated;
    const QLocale locale;
    QString report;
    if (imported == 0 && updated == 1)
        report = tr("Updated 1 existing event in %1.").arg(calendarLabel);
    else if (imported == 0 && updated > 1)
        report = tr("Updated %1 existing events in %2.").arg(locale.toString(updated), calendarLabel);
    else if (imported > 0 && updated > 0)
        report = tr("Imported %1 and updated %2 in %3.")
                     .arg(locale.toString(imported), locale.toString(updated), calendarLabel);
    else if (imported == 1)
        report = tr("Imported 1 event into %1.").arg(calendarLabel);
    else
        report = tr("Imported %1 events into %2.").arg(locale.toString(imported), calendarLabel);
    if (result.counts.failed > 0)
        report += QLatin1Char(' ') + tr("%Ln event(s) could not be saved.", nullptr, result.counts.failed);
    if (m_showStatus)
        m_showStatus(report, 5000);
    // What was not taken as the file writes it follows the counts in a message of its own.
    const QString fileName = QFileInfo(m_path).fileName();
    QStringList notes;
    if (m_survey->damagedEvents > 0)
        notes.append(damageReport(*m_survey, fileName));
    if (!result.counts.undefinedZones.isEmpty())
        notes.append(
            zoneReport(result.counts.undefinedZones, fileName, settingsTimeFormatPattern(m_state->viewSettings)));
    if (m_survey->taskCount > 0)
        notes.append(taskReport(m_survey->taskCount, fileName));
    if (notes.isEmpty()) {
        finishCurrent();
        return;
    }
    const bool warning = m_survey->damagedEvents > 0 || result.counts.undefinedZones.readAsLocal > 0;
    tell(warning, m_survey->damagedEvents > 0 ? tr("Damaged file") : tr("Import notes"),
         report + QStringLiteral("\n\n") + notes.join(QStringLiteral("\n\n")));
}

QString IcsImportQueue::zoneReport(const IcsUndefinedZones &zones, const QString &fileName, const QString &timePattern)
{
    const QLocale locale;
    // The sentence (%1 the file, %2 the zones, %3 the events) filled for one way of reading.
    const auto filled = [&](const QString &sentence, const QStringList &zoneNames,
                            const QList<IcsUndefinedZoneEvent> &events, int count) {
        QStringList quoted;
        for (const QString &zone : zoneNames)
            quoted.append(QLatin1Char('"') + zone + QLatin1Char('"'));
        QStringList listed;
        for (const IcsUndefinedZoneEvent &event : events) {
            const QString title = event.title.isEmpty() ? tr("(no title)") : event.title;
            const QString date = locale.toString(event.start.toLocalTime().date(), QLocale::ShortFormat);
            listed.append(
                tr("\"%1\" at %2").arg(title, date + u' ' + localWallTimeText(event.start, timePattern, locale)));
        }
        if (count > events.size())
            listed.append(tr("%n more", nullptr, int(count - events.size())));
        return sentence.arg(fileName, quoted.join(QStringLiteral(", ")), listed.join(QStringLiteral("; ")));
    };
    QStringList text;
    if (zones.readAsLocal > 0)
        text.append(filled(tr("%Ln event(s) name a time zone that \"%1\" does not define (%2); their times were read "
                              "as this computer's local time: %3.",
                              nullptr, zones.readAsLocal),
                           zones.localZones, zones.localEvents, zones.readAsLocal));
    if (zones.readInStoredZone > 0)
        text.append(filled(tr("%Ln existing event(s) name a time zone that \"%1\" does not define (%2); their times "
                              "were read in that zone as the calendar already defined it: %3.",
                              nullptr, zones.readInStoredZone),
                           zones.storedZones, zones.storedZoneEvents, zones.readInStoredZone));
    return text.join(QLatin1Char('\n'));
}

QString IcsImportQueue::taskReport(int tasks, const QString &fileName)
{
    return tr("%Ln task(s) in \"%1\" were not imported: only events are imported.", nullptr, tasks).arg(fileName);
}

QString IcsImportQueue::damageReport(const IcsFileSurvey &survey, const QString &fileName)
{
    QString text = tr("\"%1\" is damaged at line %2: %Ln event(s) could not be read and were left out.", nullptr,
                      survey.damagedEvents)
                       .arg(fileName, QString::number(survey.firstDamagedLine));
    if (survey.eventsLeftWithSeries > 0)
        text += QLatin1Char(' ')
            + tr("The rest of each damaged series was left out too, so that no series is imported in part: "
                 "%Ln event(s).",
                 nullptr, survey.eventsLeftWithSeries);
    // Each series left out by its summary and first date, so that it can be found in the file.
    constexpr qsizetype namedAtMost = 10;
    QStringList named;
    const QLocale locale;
    for (const IcsLeftOutSeries &series : survey.seriesLeftOut.first(qMin(namedAtMost, survey.seriesLeftOut.size()))) {
        const QString title = series.summary.isEmpty() ? tr("(no title)") : series.summary;
        named.append(series.firstDate.isValid()
                         ? tr("\"%1\" from %2").arg(title, locale.toString(series.firstDate, QLocale::ShortFormat))
                         : tr("\"%1\"").arg(title));
    }
    if (survey.seriesLeftOut.size() > namedAtMost)
        named.append(tr("%n more", nullptr, int(survey.seriesLeftOut.size() - namedAtMost)));
    if (!named.isEmpty())
        text += QLatin1Char('\n') + tr("Left out: %1.").arg(named.join(QStringLiteral("; ")));
    return text;
}

void IcsImportQueue::tell(bool warning, const QString &title, const QString &text)
{
    m_phase = Phase::Telling;
    auto *box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                                QMessageBox::Ok, m_window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_messageBox = box;
    connect(box, &QDialog::finished, this, [this] {
        m_messageBox = nullptr;
        finishCurrent();
    });
    box->open();
}

void IcsImportQueue::finishCurrent()
{
    const QString path = m_path;
    m_phase = Phase::Idle;
    m_path.clear();
    m_survey.reset();
    m_result.reset();
    emit importFinished(path);
    if (!m_waiting.isEmpty())
        QTimer::singleShot(0, this, &IcsImportQueue::startNext);
}

void IcsImportQueue::runInThread(std::function<void()> work, std::function<void()> done)
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_thread = QThread::create(std::move(work));
    connect(m_thread, &QThread::finished, this, [this, done = std::move(done)] {
        if (!m_stop->load())
            done();
    });
    m_thread->start();
}

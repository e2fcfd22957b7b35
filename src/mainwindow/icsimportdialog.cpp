#include "mainwindow/icsimportdialog.h"

#include "app/calendarlabel.h"
#include "app/defaultcalendar.h"
#include "theme/theme.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QList<Calendar> importCalendarChoices(const QList<Calendar> &calendars, const QHash<QString, QString> &accountNames)
{
    QList<Calendar> choices;
    for (const Calendar &calendar : calendars) {
        if (!calendar.isReadOnly && !calendar.deletedAt.isValid())
            choices.append(calendar);
    }
    std::stable_sort(choices.begin(), choices.end(), [&](const Calendar &a, const Calendar &b) {
        return QString::localeAwareCompare(calendarDisplayLabel(accountNames, a), calendarDisplayLabel(accountNames, b))
               < 0;
    });
    return choices;
}

QString preselectedImportCalendar(PreferencesRepository *preferences, const QList<Calendar> &choices)
{
    const QString stored = defaultCalendarId(preferences, false);
    if (!stored.isEmpty())
        return stored;
    for (const Calendar &calendar : choices) {
        if (calendar.isDefault)
            return calendar.id;
    }
    return choices.isEmpty() ? QString() : choices.first().id;
}

IcsImportDialog::IcsImportDialog(const QString &fileName, int eventCount, const QList<Calendar> &choices,
                                 const QHash<QString, QString> &accountNames, const QString &preselectedId,
                                 QWidget *parent)
    : QDialog(parent)
    , m_prompt(new QLabel(this))
    , m_calendars(new QComboBox(this))
{
    setWindowTitle(tr("Import events"));
    setModal(true);
    setMinimumWidth(480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->setText(eventCount == 1 ? tr("Import 1 event from \"%1\" into:").arg(fileName)
                                      : tr("Import %1 events from \"%2\" into:").arg(QLocale().toString(eventCount), fileName));
    layout->addWidget(m_prompt);

    for (const Calendar &calendar : choices)
        m_calendars->addItem(Theme::colorDotIcon(calendar.color), calendarDisplayLabel(accountNames, calendar),
                             calendar.id);
    const int preselected = m_calendars->findData(preselectedId);
    if (preselected >= 0)
        m_calendars->setCurrentIndex(preselected);
    layout->addWidget(m_calendars);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *importButton = buttons->button(QDialogButtonBox::Ok);
    importButton->setText(tr("Import"));
    importButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString IcsImportDialog::chosenCalendarId() const
{
    return m_calendars->currentIndex() < 0 ? QString() : m_calendars->currentData().toString();
}

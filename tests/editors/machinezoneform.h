#pragma once

// The base of the tests that enter a series in the event form on a machine whose zone has one of
// the names machines give it (a canonical IANA id, a link, a POSIX rule, UTC), one zone per test
// binary as the TZ variable sets it, and sync it with Radicale.
#include "app/seriesstores.h"
#include "editors/eventformdialog.h"
#include "editors/recurrenceeditdialog.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "storage/preferencesrepository.h"
#include "storage/templaterepository.h"
#include "support/modalscript.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <memory>

class MachineZoneFormTest : public SeriesStoresTest
{
protected:
    MachineZoneFormTest() : SeriesStoresTest(QStringLiteral("mia"), QStringLiteral("clock wise"), QStringLiteral("home")) {}

    // For init().
    void openAll()
    {
        openStores();
        if (QTest::currentTestFailed())
            return;
        m_templates = std::make_unique<TemplateRepository>(m_database->database());
        m_preferences = std::make_unique<PreferencesRepository>(m_database->database());
        if (!startRadicale())
            return;
        addCalendar();
    }

    // For cleanup().
    void closeAll()
    {
        m_preferences.reset();
        m_templates.reset();
        closeStores();
    }

    // A daily 10:00 series of 60 from 1 March 2026 entered in the form, across the clock changes
    // of the zones east and west of UTC: it keeps the zone `storedZone` and shows every occurrence
    // at 10:00 on the machine's clock; the server gets its start on that zone's clock with the
    // zone's description, which alone gives every occurrence at 10:00 as well.
    void enterSeriesAndSync(const QString &storedZone)
    {
        if (!m_radicale)
            return;
        const QDate first(2026, 3, 1);
        EventFormDialog form(parts(), std::nullopt);
        form.setStart(QDateTime(first, QTime(10, 0)), 30);
        child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Standup"));
        ModalScript script;
        script.then([] {
            auto *editor = ModalScript::modal<RecurrenceEditDialog>();
            if (!editor)
                return false;
            child<QComboBox>(*editor, "frequencyCombo")->setCurrentIndex(0);
            child<QRadioButton>(*editor, "endAfter")->setChecked(true);
            child<QSpinBox>(*editor, "countSpin")->setValue(60);
            editor->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        script.start();
        child<QPushButton>(form, "repeatButton")->click();
        QVERIFY(script.finished());
        form.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));

        QStringList expected;
        for (int day = 0; day < 60; ++day)
            expected.append(first.addDays(day).toString(Qt::ISODate) + QStringLiteral(" 10:00"));
        const auto shown = [first](const QList<Event> &rows) {
            QStringList starts;
            const QDateTime from(first, QTime(0, 0));
            for (const Event &occurrence : expandRecurrences(rows, from, from.addDays(90)))
                starts.append(occurrence.startTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
            starts.sort();
            return starts;
        };
        const QList<Event> stored = m_events->getForCalendar(QStringLiteral("home"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().timezone, storedZone);
        QCOMPARE(shown(stored), expected);

        QVERIFY(sync());
        QCOMPARE(shown(m_events->getForCalendar(QStringLiteral("home"))), expected);
        const QString text = fetch(m_events->getById(stored.first().id)->href);
        QCOMPARE(shown(parseIcsEvents(text)), expected);
        if (storedZone == QLatin1String("UTC")) {
            QVERIFY2(text.contains(QStringLiteral("\r\nDTSTART:20260301T100000Z\r\n")), qPrintable(text));
            return;
        }
        // The zone renamed to one no database knows: only the text's VTIMEZONE says what it is.
        QString ownZoneOnly = text;
        ownZoneOnly.replace(QStringLiteral("\r\n "), QString());
        const QString id = QRegularExpression::escape(storedZone);
        ownZoneOnly.replace(QRegularExpression(QStringLiteral("TZID=\"?%1\"?([:;])").arg(id)), QStringLiteral("TZID=Their Zone\\1"));
        ownZoneOnly.replace(QRegularExpression(QStringLiteral("\nTZID:\"?%1\"?\r").arg(id)), QStringLiteral("\nTZID:Their Zone\r"));
        QVERIFY2(ownZoneOnly.contains(QStringLiteral("\r\nDTSTART;TZID=Their Zone:20260301T100000\r\n")), qPrintable(text));
        QVERIFY2(ownZoneOnly.contains(QStringLiteral("\r\nTZID:Their Zone\r\n")), qPrintable(text));
        QCOMPARE(shown(parseIcsEvents(ownZoneOnly)), expected);
    }

private:
    template<typename T>
    static T *child(QWidget &parent, const char *name)
    {
        T *widget = parent.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    EventFormParts parts()
    {
        EventFormParts parts;
        parts.calendars = m_calendars.get();
        parts.accounts = m_accounts.get();
        parts.templates = m_templates.get();
        parts.preferences = m_preferences.get();
        parts.now = [] { return QDateTime(QDate(2026, 2, 20), QTime(10, 7)); };
        parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            qWarning() << "message:" << title << text;
        };
        parts.changes = m_changes.get();
        return parts;
    }

    QString fetch(const QString &href)
    {
        QNetworkRequest request(m_radicale->baseUrl().resolved(QUrl(href)));
        request.setRawHeader("Authorization", QByteArrayLiteral("Basic ") + QByteArrayLiteral("mia:clock wise").toBase64());
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, 10000))
            return QString();
        return QString::fromUtf8(reply->readAll());
    }

    std::unique_ptr<TemplateRepository> m_templates;
    std::unique_ptr<PreferencesRepository> m_preferences;
    QNetworkAccessManager m_network;
};

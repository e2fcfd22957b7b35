#include "app/englishplurals.h"
#include "editors/recurrenceeditdialog.h"
#include "support/catalogue.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QToolButton>

namespace {

template <typename T> T *child(RecurrenceEditDialog &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// A touch the user makes without meaning a different rule: the interval goes up and back.
void touch(RecurrenceEditDialog &dialog)
{
    auto *interval = child<QSpinBox>(dialog, "intervalSpin");
    const int value = interval->value();
    interval->setValue(value == 999 ? 998 : value + 1);
    interval->setValue(value);
}

const QDate kWednesday(2026, 12, 16);

} // namespace

class TestRecurrenceEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::installTranslator(&m_plurals); }
    void writesRules_data();
    void writesRules();
    void keepsWhatItLoads_data();
    void keepsWhatItLoads();
    void endDateIsTheLastOccurrence_data();
    void endDateIsTheLastOccurrence();
    void replaceUnlocksAKeptRule();
    void weekdayCodes();
    void unitFollowsFrequencyAndInterval();
    void intervalReadsInEachLanguage_data();
    void intervalReadsInEachLanguage();

private:
    EnglishPluralTranslator m_plurals;
};

void TestRecurrenceEditDialog::writesRules_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("weekdays");
    QTest::addColumn<int>("monthDay"); // > 0: "on day of the month"
    QTest::addColumn<int>("ordinal"); // != 0: "on the nth weekday" with `nthWeekday`
    QTest::addColumn<int>("nthWeekday");
    QTest::addColumn<int>("count"); // > 0: "after"
    QTest::addColumn<QDate>("until"); // valid: "on"
    QTest::addColumn<QString>("rule");

    const QList<int> keep { -1 };
    QTest::newRow("defaults") << -1 << 1 << keep << 0 << 0 << 0 << 0 << QDate() << "FREQ=WEEKLY;BYDAY=WE";
    QTest::newRow("daily every 3, after 5")
        << 0 << 3 << keep << 0 << 0 << 0 << 5 << QDate() << "FREQ=DAILY;INTERVAL=3;COUNT=5";
    QTest::newRow("weekly every 2, Mon Thu, after 10") << 1 << 2 << QList<int> { 1, 4 } << 0 << 0 << 0 << 10 << QDate()
                                                       << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;COUNT=10";
    QTest::newRow("weekly without days") << 1 << 1 << QList<int> {} << 0 << 0 << 0 << 0 << QDate() << "FREQ=WEEKLY";
    QTest::newRow("monthly on the 15th") << 2 << 1 << keep << 15 << 0 << 0 << 0 << QDate()
                                         << "FREQ=MONTHLY;BYMONTHDAY=15";
    QTest::newRow("monthly last Friday until 31 Dec")
        << 2 << 1 << keep << 0 << -1 << 5 << 0 << QDate(2026, 12, 31) << "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20261231";
    QTest::newRow("yearly") << 3 << 1 << keep << 0 << 0 << 0 << 0 << QDate() << "FREQ=YEARLY";
}

void TestRecurrenceEditDialog::writesRules()
{
    QFETCH(int, frequency);
    QFETCH(int, interval);
    QFETCH(QList<int>, weekdays);
    QFETCH(int, monthDay);
    QFETCH(int, ordinal);
    QFETCH(int, nthWeekday);
    QFETCH(int, count);
    QFETCH(QDate, until);
    QFETCH(QString, rule);

    RecurrenceEditDialog dialog(QString(), kWednesday, 7);
    QVERIFY(!dialog.isReadOnly());
    if (frequency >= 0)
        child<QComboBox>(dialog, "frequencyCombo")->setCurrentIndex(frequency);
    child<QSpinBox>(dialog, "intervalSpin")->setValue(interval);
    if (weekdays != QList<int> { -1 }) {
        for (int day = 1; day <= 7; ++day)
            child<QToolButton>(dialog, QStringLiteral("weekday%1").arg(day).toLatin1().constData())
                ->setChecked(weekdays.contains(day));
    }
    if (monthDay > 0) {
        child<QRadioButton>(dialog, "monthlyByDay")->click();
        child<QSpinBox>(dialog, "monthDaySpin")->setValue(monthDay);
    }
    if (ordinal != 0) {
        child<QRadioButton>(dialog, "monthlyByWeekday")->click();
        auto *ordinals = child<QComboBox>(dialog, "ordinalCombo");
        ordinals->setCurrentIndex(ordinals->findData(ordinal));
        child<QComboBox>(dialog, "weekdayCombo")->setCurrentIndex(nthWeekday - 1);
    }
    if (count > 0) {
        child<QRadioButton>(dialog, "endAfter")->click();
        child<QSpinBox>(dialog, "countSpin")->setValue(count);
    }
    if (until.isValid()) {
        child<QRadioButton>(dialog, "endOn")->click();
        child<QDateEdit>(dialog, "untilEdit")->setDate(until);
    }
    QCOMPARE(dialog.rrule(), rule);
}

void TestRecurrenceEditDialog::keepsWhatItLoads_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("editable");
    // What the controls write once the user touched them; empty for kept rules.
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("lower-case keys") << "freq=DAILY;interval=2" << true << "FREQ=DAILY;INTERVAL=2";
    QTest::newRow("lower-case frequency") << "FREQ=daily" << true << "FREQ=DAILY";
    QTest::newRow("weekly days") << "FREQ=WEEKLY;BYDAY=FR,MO" << true << "FREQ=WEEKLY;BYDAY=MO,FR";
    QTest::newRow("nth weekday") << "FREQ=MONTHLY;BYDAY=2TU" << true << "FREQ=MONTHLY;BYDAY=2TU";
    QTest::newRow("last weekday, count") << "FREQ=MONTHLY;BYDAY=-1FR;COUNT=12" << true
                                         << "FREQ=MONTHLY;BYDAY=-1FR;COUNT=12";
    QTest::newRow("until as UTC time") << "FREQ=DAILY;UNTIL=20270101T235959Z" << true
                                       << "FREQ=DAILY;UNTIL=20270101T235959Z";
    QTest::newRow("monthly day") << "FREQ=MONTHLY;BYMONTHDAY=31" << true << "FREQ=MONTHLY;BYMONTHDAY=31";

    QTest::newRow("several monthly weekdays") << "FREQ=MONTHLY;BYDAY=MO,WE" << false << QString();
    QTest::newRow("yearly last Sunday of March") << "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU" << false << QString();
    QTest::newRow("week start") << "FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=SU,MO" << false << QString();
    QTest::newRow("set position") << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1" << false << QString();
    QTest::newRow("daily weekdays") << "FREQ=DAILY;BYDAY=MO" << false << QString();
    QTest::newRow("several month days") << "FREQ=MONTHLY;BYMONTHDAY=1,15" << false << QString();
    QTest::newRow("last month day") << "FREQ=MONTHLY;BYMONTHDAY=-1" << false << QString();
    QTest::newRow("fifth Sunday") << "FREQ=MONTHLY;BYDAY=5SU" << false << QString();
    QTest::newRow("weekly with ordinals") << "FREQ=WEEKLY;BYDAY=1MO,XX,FR" << false << QString();
    QTest::newRow("huge interval") << "FREQ=DAILY;INTERVAL=5000" << false << QString();
    QTest::newRow("count zero") << "FREQ=DAILY;COUNT=0;UNTIL=20270101" << false << QString();
    QTest::newRow("unknown frequency") << "FREQ=HOURLY" << false << QString();
    QTest::newRow("unknown part") << "FREQ=DAILY;X-NAME=1" << false << QString();
}

void TestRecurrenceEditDialog::keepsWhatItLoads()
{
    QFETCH(QString, rule);
    QFETCH(bool, editable);
    QFETCH(QString, rewritten);

    RecurrenceEditDialog dialog(rule, kWednesday, 1);
    QCOMPARE(dialog.isReadOnly(), !editable);
    QCOMPARE(dialog.rrule(), rule);
    QCOMPARE(child<QComboBox>(dialog, "frequencyCombo")->isEnabled(), editable);
    if (editable) {
        touch(dialog);
        QCOMPARE(dialog.rrule(), rewritten);
    }
}

void TestRecurrenceEditDialog::endDateIsTheLastOccurrence_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("firstStart"); // wall time in `zone`
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDate>("shown");

    const QString lateUtc = QStringLiteral("FREQ=DAILY;UNTIL=20270101T235959Z");
    // 1 January 23:59:59 UTC is already 2 January in Berlin and Auckland.
    QTest::newRow("Berlin, morning") << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 28), QTime(9, 0))
                                     << lateUtc << QDate(2027, 1, 1);
    QTest::newRow("Berlin, just before midnight")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 28), QTime(23, 30)) << lateUtc << QDate(2027, 1, 1);
    QTest::newRow("Auckland, morning") << QByteArray("Pacific/Auckland")
                                       << QDateTime(QDate(2026, 12, 28), QTime(9, 0)) << lateUtc << QDate(2027, 1, 2);
    QTest::newRow("Auckland, evening") << QByteArray("Pacific/Auckland")
                                       << QDateTime(QDate(2026, 12, 28), QTime(18, 0)) << lateUtc << QDate(2027, 1, 1);
    QTest::newRow("Los Angeles, morning") << QByteArray("America/Los_Angeles")
                                          << QDateTime(QDate(2026, 12, 28), QTime(9, 0)) << lateUtc << QDate(2027, 1, 1);
    // 1 January 17:00 in Los Angeles is 2 January 01:00 UTC, after the end.
    QTest::newRow("Los Angeles, evening") << QByteArray("America/Los_Angeles")
                                          << QDateTime(QDate(2026, 12, 28), QTime(17, 0)) << lateUtc
                                          << QDate(2026, 12, 31);
    QTest::newRow("Berlin, weekly on Mondays")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 7), QTime(10, 0))
        << "FREQ=WEEKLY;BYDAY=MO;UNTIL=20270101T235959Z" << QDate(2026, 12, 28);
    QTest::newRow("Los Angeles, end as a date") << QByteArray("America/Los_Angeles")
                                                << QDateTime(QDate(2026, 12, 28), QTime(17, 0))
                                                << "FREQ=DAILY;UNTIL=20270101" << QDate(2027, 1, 1);
}

// The end date shows the day of the last occurrence in the series' zone, and a rule whose end
// date the user leaves alone keeps its UNTIL as written, so its occurrences stay the same.
void TestRecurrenceEditDialog::endDateIsTheLastOccurrence()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, firstStart);
    QFETCH(QString, rule);
    QFETCH(QDate, shown);

    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    const QDateTime start(firstStart.date(), firstStart.time(), timeZone);
    RecurrenceEditDialog dialog(rule, start.date(), 1);
    dialog.setSeriesStart(start);
    auto *untilEdit = child<QDateEdit>(dialog, "untilEdit");
    QVERIFY(child<QRadioButton>(dialog, "endOn")->isChecked());
    QCOMPARE(untilEdit->date(), shown);

    touch(dialog);
    QCOMPARE(dialog.rrule(), rule);
    child<QRadioButton>(dialog, "endNever")->click();
    child<QRadioButton>(dialog, "endOn")->click();
    QCOMPARE(dialog.rrule(), rule);
    child<QComboBox>(dialog, "frequencyCombo")->setCurrentIndex(3);
    QCOMPARE(dialog.rrule(), QStringLiteral("FREQ=YEARLY;") + rule.section(u';', -1));

    // A day the user picks is written as that day.
    child<QComboBox>(dialog, "frequencyCombo")->setCurrentIndex(0);
    untilEdit->setDate(shown.addDays(1));
    QCOMPARE(dialog.rrule(), QStringLiteral("FREQ=DAILY;UNTIL=") + shown.addDays(1).toString(QStringLiteral("yyyyMMdd")));
    untilEdit->setDate(shown);
    QCOMPARE(dialog.rrule(), QStringLiteral("FREQ=DAILY;") + rule.section(u';', -1));
}

void TestRecurrenceEditDialog::replaceUnlocksAKeptRule()
{
    RecurrenceEditDialog dialog(QStringLiteral("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;COUNT=4"), kWednesday, 1);
    QVERIFY(dialog.isReadOnly());
    child<QPushButton>(dialog, "replaceRuleButton")->click();
    QVERIFY(!dialog.isReadOnly());
    QVERIFY(child<QComboBox>(dialog, "frequencyCombo")->isEnabled());
    // The controls keep what they can show; the parts they cannot are gone from the new rule.
    QCOMPARE(dialog.rrule(), QStringLiteral("FREQ=YEARLY;COUNT=4"));
}

void TestRecurrenceEditDialog::weekdayCodes()
{
    QCOMPARE(RecurrenceEditDialog::weekdayCode(1), QStringLiteral("MO"));
    QCOMPARE(RecurrenceEditDialog::weekdayCode(7), QStringLiteral("SU"));
    QCOMPARE(RecurrenceEditDialog::weekdayCode(0), QString());
    QCOMPARE(RecurrenceEditDialog::weekdayFromCode(QStringLiteral("-1MO")), 1);
    QCOMPARE(RecurrenceEditDialog::weekdayFromCode(QStringLiteral("2SA")), 6);
    QCOMPARE(RecurrenceEditDialog::weekdayFromCode(QStringLiteral("mo")), 0);
}

void TestRecurrenceEditDialog::unitFollowsFrequencyAndInterval()
{
    RecurrenceEditDialog fresh(QString(), kWednesday, 1);
    QCOMPARE(child<QLabel>(fresh, "intervalUnit")->text(), QStringLiteral("week"));
    RecurrenceEditDialog loaded(QStringLiteral("FREQ=MONTHLY;INTERVAL=3"), kWednesday, 1);
    QCOMPARE(child<QLabel>(loaded, "intervalUnit")->text(), QStringLiteral("months"));
    child<QSpinBox>(loaded, "intervalSpin")->setValue(1);
    QCOMPARE(child<QLabel>(loaded, "intervalUnit")->text(), QStringLiteral("month"));
}

void TestRecurrenceEditDialog::intervalReadsInEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("row");      // the words around the number box, with its number
    QTest::addColumn<QString>("summary");  // the line under the controls, up to its first " · "

    struct Unit
    {
        const char *frequency;
        QStringList rows;  // for 1, 2 and 21
        QStringList summaries;
    };
    const QList<QPair<QString, QList<Unit>>> languages = {
        {QStringLiteral("en"),
         {{"DAILY", {"Every 1 day", "Every 2 days", "Every 21 days"}, {"Repeats daily", "Every 2 days", "Every 21 days"}},
          {"WEEKLY", {"Every 1 week", "Every 2 weeks", "Every 21 weeks"}, {"Repeats weekly", "Every 2 weeks", "Every 21 weeks"}},
          {"MONTHLY", {"Every 1 month", "Every 2 months", "Every 21 months"},
           {"Repeats monthly", "Every 2 months", "Every 21 months"}},
          {"YEARLY", {"Every 1 year", "Every 2 years", "Every 21 years"}, {"Repeats yearly", "Every 2 years", "Every 21 years"}}}},
        {QStringLiteral("de"),
         {{"DAILY", {"Jeden 1 Tag", "Alle 2 Tage", "Alle 21 Tage"}, {"Wiederholt sich täglich", "Alle 2 Tage", "Alle 21 Tage"}},
          {"WEEKLY", {"Jede 1 Woche", "Alle 2 Wochen", "Alle 21 Wochen"},
           {"Wiederholt sich wöchentlich", "Alle 2 Wochen", "Alle 21 Wochen"}},
          {"MONTHLY", {"Jeden 1 Monat", "Alle 2 Monate", "Alle 21 Monate"},
           {"Wiederholt sich monatlich", "Alle 2 Monate", "Alle 21 Monate"}},
          {"YEARLY", {"Jedes 1 Jahr", "Alle 2 Jahre", "Alle 21 Jahre"},
           {"Wiederholt sich jährlich", "Alle 2 Jahre", "Alle 21 Jahre"}}}},
        {QStringLiteral("es"),
         {{"DAILY", {"Cada 1 día", "Cada 2 días", "Cada 21 días"}, {"Se repite cada día", "Cada 2 días", "Cada 21 días"}},
          {"WEEKLY", {"Cada 1 semana", "Cada 2 semanas", "Cada 21 semanas"},
           {"Se repite cada semana", "Cada 2 semanas", "Cada 21 semanas"}},
          {"MONTHLY", {"Cada 1 mes", "Cada 2 meses", "Cada 21 meses"}, {"Se repite cada mes", "Cada 2 meses", "Cada 21 meses"}},
          {"YEARLY", {"Cada 1 año", "Cada 2 años", "Cada 21 años"}, {"Se repite cada año", "Cada 2 años", "Cada 21 años"}}}},
        {QStringLiteral("fr"),
         {{"DAILY", {"Chaque 1 jour", "Tous les 2 jours", "Tous les 21 jours"},
           {"Se répète chaque jour", "Tous les 2 jours", "Tous les 21 jours"}},
          {"WEEKLY", {"Chaque 1 semaine", "Toutes les 2 semaines", "Toutes les 21 semaines"},
           {"Se répète chaque semaine", "Toutes les 2 semaines", "Toutes les 21 semaines"}},
          {"MONTHLY", {"Chaque 1 mois", "Tous les 2 mois", "Tous les 21 mois"},
           {"Se répète chaque mois", "Tous les 2 mois", "Tous les 21 mois"}},
          {"YEARLY", {"Chaque 1 année", "Tous les 2 ans", "Tous les 21 ans"},
           {"Se répète chaque année", "Tous les 2 ans", "Tous les 21 ans"}}}},
        {QStringLiteral("ja"),
         {{"DAILY", {"1 日ごと", "2 日ごと", "21 日ごと"}, {"毎日繰り返し", "2日ごと", "21日ごと"}},
          {"WEEKLY", {"1 週間ごと", "2 週間ごと", "21 週間ごと"}, {"毎週繰り返し", "2週間ごと", "21週間ごと"}},
          {"MONTHLY", {"1 か月ごと", "2 か月ごと", "21 か月ごと"}, {"毎月繰り返し", "2か月ごと", "21か月ごと"}},
          {"YEARLY", {"1 年ごと", "2 年ごと", "21 年ごと"}, {"毎年繰り返し", "2年ごと", "21年ごと"}}}},
    };
    const QList<int> intervals = {1, 2, 21};
    for (const auto &[language, units] : languages) {
        for (const Unit &unit : units) {
            for (int i = 0; i < intervals.size(); ++i) {
                QTest::addRow("%s %s %d", qPrintable(language), unit.frequency, intervals.at(i))
                    << language << QString::fromLatin1(unit.frequency) << intervals.at(i) << unit.rows.at(i)
                    << unit.summaries.at(i);
            }
        }
    }
}

// The interval row reads as a sentence of the language in the number's plural form.
void TestRecurrenceEditDialog::intervalReadsInEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, frequency);
    QFETCH(int, interval);
    QFETCH(QString, row);
    QFETCH(QString, summary);
    const CatalogueScope catalogue(language);
    QVERIFY(catalogue.ready());

    // Opened on one rule, then changed to the interval: the row follows both ways.
    RecurrenceEditDialog dialog(QStringLiteral("FREQ=%1;INTERVAL=%2").arg(frequency).arg(interval == 1 ? 5 : 1),
                                kWednesday, 1);
    child<QSpinBox>(dialog, "intervalSpin")->setValue(interval);
    QStringList words;
    for (const QString &word : {child<QLabel>(dialog, "intervalPrefix")->text(),
                                child<QSpinBox>(dialog, "intervalSpin")->text(),
                                child<QLabel>(dialog, "intervalUnit")->text()}) {
        if (!word.isEmpty())
            words.append(word);
    }
    QCOMPARE(words.join(u' '), row);
    QCOMPARE(child<QLabel>(dialog, "recurrenceSummary")->text().section(QStringLiteral(" \u00B7 "), 0, 0), summary);
}

CALENDAR_TEST_MAIN(TestRecurrenceEditDialog)
#include "tst_recurrenceeditdialog.moc"

/*
 * Drives a DateTimePicker the way a user does and checks its value, its list of times and its
 * dateTimeChanged signal. A test sets a start value with setDateTime(), then changes the date
 * field, types a time or picks an entry, and reads the outcome back through dateTime() and the
 * combo box. Where an end depends on a start, two pickers are joined with setReference(); the
 * start is declared first, so it outlives the end that refers to it. The tests share no picker,
 * but the pop-up test changes the style sheet and font of the whole application and has to put
 * them back.
 */
#include "support/systemzone.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "views/datetimepicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

namespace {

// Types a time into the picker's list and commits it as leaving the field does.
void typeTime(DateTimePicker &picker, const QString &text)
{
    // setEditText() only replaces the text, and QLineEdit sends editingFinished on Return or loss
    // of focus, neither of which happens here, so the signal is sent by hand.
    picker.timeCombo()->setEditText(text);
    emit picker.timeCombo()->lineEdit()->editingFinished();
}

// Gives the entries in list order with their full text, including a duration such as "  (15 min)",
// so a caller that wants only the time has to cut it off.
QStringList items(const DateTimePicker &picker)
{
    QStringList result;
    for (int row = 0; row < picker.timeCombo()->count(); ++row)
        result.append(picker.timeCombo()->itemText(row));
    return result;
}

} // namespace

class TestDateTimePicker : public QObject
{
    Q_OBJECT

private slots:
    // The date pop-up shows its six weeks whole, under the application's style sheet and font.
    void datePopupShowsEveryRow_data()
    {
        QTest::addColumn<bool>("styled");
        // 0 leaves the application's font as it is.
        QTest::addColumn<int>("pointSize");
        QTest::newRow("plain") << false << 0;
        QTest::newRow("style sheet") << true << 0;
        QTest::newRow("style sheet, largest font") << true << 18;
    }

    void datePopupShowsEveryRow()
    {
        QFETCH(bool, styled);
        QFETCH(int, pointSize);
        const QFont appFont = QApplication::font();
        // The guard also runs when a failing QVERIFY leaves the function early. Without it the
        // style sheet and the large font would stay on for the tests after this one.
        const auto restore = qScopeGuard([appFont] {
            qApp->setStyleSheet(QString());
            QApplication::setFont(appFont);
        });
        if (pointSize > 0) {
            QFont font = appFont;
            font.setPointSize(pointSize);
            QApplication::setFont(font);
        }
        // Font and style sheet are set before the picker is built, so it is laid out under them
        // from the start.
        if (styled)
            qApp->setStyleSheet(Theme::stylesheet());
        DateTimePicker picker(Qt::Monday);
        picker.setDateTime(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        picker.resize(400, 40);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto *edit = picker.findChild<QDateEdit *>();
        // Aims at the arrow, 8 px in from the right edge at half height. A click on the text would
        // only place the cursor.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 8, edit->height() / 2));
        QCalendarWidget *calendar = edit->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        // QCalendarWidget draws its days in an inner QTableView, which can be reached only as a
        // child.
        auto *days = calendar->findChild<QTableView *>();
        QVERIFY(days);
        // A table lower than its size hint would have to scroll or cut off its last weeks. The
        // message prints both heights.
        QVERIFY2(days->height() >= days->sizeHint().height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(days->height()).arg(days->sizeHint().height())));
        // The calendar is not a window itself, so the window around it is what has to be closed.
        calendar->window()->close();
    }

    void startsTodayAtNine()
    {
        DateTimePicker picker(Qt::Monday);
        QCOMPARE(picker.dateTime(), QDateTime(QDate::currentDate(), QTime(9, 0)));
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("9:00 AM"));
        // 24 hours of four quarter hours each make 96 entries.
        QCOMPARE(picker.timeCombo()->count(), 96);
        picker.setAllDay(true);
        // All-day reports midnight but does not discard the 9:00, which comes back below once
        // all-day is switched off.
        QCOMPARE(picker.dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        // The picker has not been shown, so isVisible() would be false either way. isHidden()
        // tells whether the list itself was hidden.
        QVERIFY(picker.timeCombo()->isHidden());
        picker.setAllDay(false);
        QVERIFY(!picker.timeCombo()->isHidden());
        QCOMPARE(picker.dateTime().time(), QTime(9, 0));
    }

    void typedTimes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("expected");  // invalid: unchanged, no signal

        QTest::newRow("24-hour") << QStringLiteral("14:30") << QTime(14, 30);
        QTest::newRow("2pm") << QStringLiteral("2pm") << QTime(14, 0);
        QTest::newRow("2 PM") << QStringLiteral("2 PM") << QTime(14, 0);
        // An hour without AM or PM is read on the 24-hour clock: "9" is 9:00 in the morning.
        QTest::newRow("bare hour") << QStringLiteral("9") << QTime(9, 0);
        // The field is editable, so the text of a whole entry can come back as typed text. The
        // duration after the time must not make it unreadable.
        QTest::newRow("list entry with duration") << QStringLiteral("11:15 AM  (1 hr 15 min)") << QTime(11, 15);
        QTest::newRow("25:00") << QStringLiteral("25:00") << QTime();
        QTest::newRow("letters") << QStringLiteral("abc") << QTime();
        QTest::newRow("empty") << QString() << QTime();
    }

    void typedTimes()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, expected);

        DateTimePicker picker(Qt::Monday);
        // 8:00 is not among the expected times, so each valid row is a real change and must send
        // the signal.
        picker.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        QSignalSpy spy(&picker, &DateTimePicker::dateTimeChanged);
        typeTime(picker, typed);
        // Text that cannot be read leaves the value alone, and the field goes back to the time it
        // stood for.
        if (!expected.isValid()) {
            QCOMPARE(spy.count(), 0);
            QCOMPARE(picker.dateTime(), QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
            QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("8:00 AM"));
            return;
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 3, 10), expected));
        // The field is rewritten in the list's own form: "14:30" becomes "2:30 PM".
        QCOMPARE(picker.timeCombo()->currentText(), expected.toString(QStringLiteral("h:mm AP")));
    }

    void endListsDurationsFromTheStart()
    {
        DateTimePicker start(Qt::Monday);
        DateTimePicker end(Qt::Monday);
        start.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        end.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        end.setReference(&start);

        const QStringList sameDay = items(end);
        // On the start's own day the list begins at the start: 14 hours are left from 10:00, and
        // 14 * 4 = 56.
        QCOMPARE(sameDay.size(), 56);  // 10:00 AM to 11:45 PM
        // The start's own time has no duration. The others have two spaces before the bracket,
        // which listFollowsTheDateShown relies on to cut it off.
        QCOMPARE(sameDay.mid(0, 6), (QStringList{QStringLiteral("10:00 AM"), QStringLiteral("10:15 AM  (15 min)"),
                                                 QStringLiteral("10:30 AM  (30 min)"), QStringLiteral("10:45 AM  (45 min)"),
                                                 QStringLiteral("11:00 AM  (1 hr)"),
                                                 QStringLiteral("11:15 AM  (1 hr 15 min)")}));
        // The field shows the time alone, although the entry chosen is "11:00 AM  (1 hr)".
        QCOMPARE(end.timeCombo()->currentText(), QStringLiteral("11:00 AM"));

        // On a later day the whole day can be chosen again, and durations run across midnight:
        // from 10:00 to 12:00 AM is 14 hours.
        end.dateEdit()->setDate(QDate(2026, 3, 11));
        const QStringList nextDay = items(end);
        QCOMPARE(nextDay.size(), 96);
        QCOMPARE(nextDay.first(), QStringLiteral("12:00 AM  (14 hr)"));

        // An all-day start counts from its midnight.
        start.setAllDay(true);
        // Taking the reference off and setting it again builds the list from the start as it is
        // now: midnight to midnight is 24 hours.
        end.setReference(nullptr);
        end.setReference(&start);
        QCOMPARE(items(end).first(), QStringLiteral("12:00 AM  (24 hr)"));
    }

    void endNeverBeforeStart()
    {
        DateTimePicker start(Qt::Monday);
        DateTimePicker end(Qt::Monday);
        start.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        end.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        end.setReference(&start);

        QSignalSpy spy(&end, &DateTimePicker::dateTimeChanged);
        typeTime(end, QStringLiteral("9:00 AM"));
        // The typed 9:00 is raised to the start's 10:00 before anything is told, so there is one
        // signal and not a second for the correction.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(end.dateTime(), QDateTime(QDate(2026, 3, 10), QTime(10, 0)));

        // The start moves past the end: the end's date and time follow.
        start.dateEdit()->setDate(QDate(2026, 3, 12));
        QCOMPARE(end.date(), QDate(2026, 3, 12));
        // The date field itself refuses days before the start's.
        QCOMPARE(end.dateEdit()->minimumDate(), QDate(2026, 3, 12));
        QCOMPARE(end.dateTime(), QDateTime(QDate(2026, 3, 12), QTime(10, 0)));

        end.setReference(nullptr);
        // Without a reference the lower limit is lifted, the list is whole again and no entry has
        // a duration, the one place where a bracket appears.
        QCOMPARE(end.dateEdit()->minimumDate(), QDate(100, 1, 1));
        QCOMPARE(items(end).size(), 96);
        QVERIFY(!items(end).join(QString()).contains(u'('));
    }

    // The list is that of the date shown, built again when the date changes: on the day the
    // clock goes back it lists each pass of the repeated times, named as the field names them,
    // and the entry of a later pass is taken as that pass.
    void listFollowsTheDateShown_data()
    {
        QTest::addColumn<bool>("withReference");
        QTest::newRow("start") << false;
        QTest::newRow("end") << true;
    }

    void listFollowsTheDateShown()
    {
        QFETCH(bool, withReference);
        // Declared before the pickers, so it is destroyed after them and they work in this zone
        // for their whole life.
        const SystemZone inZone("America/New_York");
        const QDate changeDay(2027, 11, 7);
        DateTimePicker start(Qt::Monday);
        DateTimePicker picker(Qt::Monday);
        // The reference lies at midnight of the day before, so that even with it the first list
        // holds all 96 times.
        start.setDateTime(QDateTime(changeDay.addDays(-1), QTime(0, 0)));
        picker.setDateTime(QDateTime(changeDay.addDays(-1), QTime(9, 0)));
        if (withReference)
            picker.setReference(&start);
        QCOMPARE(items(picker).size(), 96);

        picker.dateEdit()->setDate(changeDay);
        // Cuts at the two spaces and bracket: "1:00 AM EDT  (25 hr)" gives "1:00 AM EDT", and an
        // entry without a duration is returned whole. Both data rows can so be compared with the
        // same texts.
        const auto timeOf = [](const QString &entry) { return entry.section(QStringLiteral("  ("), 0, 0); };
        QStringList times;
        for (const QString &entry : items(picker))
            times.append(timeOf(entry));
        // The day has 25 hours, and 25 * 4 = 100.
        QCOMPARE(times.size(), 100);
        const QStringList repeated{
            QStringLiteral("12:45 AM"),    QStringLiteral("1:00 AM EDT"), QStringLiteral("1:15 AM EDT"),
            QStringLiteral("1:30 AM EDT"), QStringLiteral("1:45 AM EDT"), QStringLiteral("1:00 AM EST"),
            QStringLiteral("1:15 AM EST"), QStringLiteral("1:30 AM EST"), QStringLiteral("1:45 AM EST"),
            QStringLiteral("2:00 AM")};
        // Entry 3 is 12:45 AM. The hour from 1:00 follows twice, first in EDT and then in EST, and
        // only these eight entries name the zone.
        QCOMPARE(times.mid(3, 10), repeated);
        QCOMPARE(timeOf(picker.timeCombo()->itemText(picker.timeCombo()->currentIndex())), QStringLiteral("9:00 AM"));

        const int later = int(times.indexOf(QStringLiteral("1:30 AM EST")));
        // setCurrentIndex() does not send activated(), which QComboBox keeps for a choice made by
        // the user, so it is sent by hand after the index is set.
        picker.timeCombo()->setCurrentIndex(later);
        emit picker.timeCombo()->activated(later);
        // Compared in UTC, because both passes read 1:30 locally: the EST one is 6:30 UTC, the EDT
        // one would be 5:30.
        QCOMPARE(picker.dateTime().toUTC(), QDateTime(changeDay, QTime(6, 30), Qt::UTC));
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("1:30 AM EST"));
        QCOMPARE(picker.timeCombo()->currentIndex(), later);

        // The day after, each time once again, without a pass.
        picker.dateEdit()->setDate(changeDay.addDays(1));
        QCOMPARE(items(picker).size(), 96);
        QVERIFY(!items(picker).join(u'|').contains(QStringLiteral("EST")));
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("1:30 AM"));
    }

    // A time off the quarter hours is listed where it falls, and the list opens on it; once
    // another time is taken, it is not listed any more.
    void listHoldsTheTimeShown()
    {
        DateTimePicker picker(Qt::Monday);
        picker.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(9, 10)));
        QCOMPARE(items(picker).size(), 97);
        // 9:00 AM is entry 9 * 4 = 36, so 9:10 comes in as entry 37 and makes the list 97 long.
        QCOMPARE(items(picker).mid(36, 3),
                 (QStringList{QStringLiteral("9:00 AM"), QStringLiteral("9:10 AM"), QStringLiteral("9:15 AM")}));
        QCOMPARE(picker.timeCombo()->currentIndex(), 37);
        typeTime(picker, QStringLiteral("10:00 AM"));
        QCOMPARE(items(picker).size(), 96);
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("10:00 AM"));
        QCOMPARE(picker.timeCombo()->itemText(picker.timeCombo()->currentIndex()), QStringLiteral("10:00 AM"));
    }

    void setDateTimeIsSilent()
    {
        DateTimePicker picker(Qt::Sunday);
        QSignalSpy spy(&picker, &DateTimePicker::dateTimeChanged);
        picker.setDateTime(QDateTime(QDate(2026, 1, 2), QTime(13, 45)));
        // An invalid value is ignored: the 13:45 set before stays, and no signal is sent.
        picker.setDateTime(QDateTime());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(picker.dateTime(), QDateTime(QDate(2026, 1, 2), QTime(13, 45)));
        QCOMPARE(picker.timeCombo()->currentText(), QStringLiteral("1:45 PM"));
    }

    void popupFitsItsLongestEntry()
    {
        DateTimePicker start(Qt::Monday);
        DateTimePicker end(Qt::Monday);
        // A start at midnight gives the longest durations a single day has, up to "11:45 PM  (23
        // hr 45 min)".
        start.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        end.setDateTime(QDateTime(QDate(2026, 3, 10), QTime(18, 0)));
        end.setReference(&start);
        end.resize(220, 30);
        end.show();
        end.timeCombo()->showPopup();
        QAbstractItemView *list = end.timeCombo()->view();
        // Measured in the list's own font, which need not be that of the field.
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (const QString &text : items(end))
            widest = std::max(widest, metrics.horizontalAdvance(text));
        // The list's parent is the pop-up's frame, whose width decides how much of an entry can be
        // seen.
        QVERIFY(list->parentWidget()->width() >= widest + 48);
        end.timeCombo()->hidePopup();
    }
};

CALENDAR_TEST_MAIN(TestDateTimePicker)
#include "tst_datetimepicker.moc"

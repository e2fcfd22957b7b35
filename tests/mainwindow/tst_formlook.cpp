/*
 * Builds forms, dialogs and panes on an application state opened for each case, shows them and
 * measures the result: left and right edges, heights and colours. The data functions choose a
 * form, language, font size or pair of themes, and the test body turns that choice into a widget
 * before running one common set of checks. The private helpers fill the dialogs' parameter structs
 * from the state, so init() has to come first. Positions are read only after the window is exposed
 * and its layout has been settled.
 */
#include "../app/statefixture.h"
#include "app/appstate.h"
#include "dialogs/caldavcertificatedialog.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/filterformdialog.h"
#include "dialogs/keyboardhelpdialog.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/settingsdialog.h"
#include "editors/eventformdialog.h"
#include "editors/recurrenceeditdialog.h"
#include "editors/taskformdialog.h"
#include "editors/templateeditordialog.h"
#include "mainwindow/keyboardreference.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/taskspane.h"
#include "mainwindow/windowactions.h"
#include "mainwindow/windowparts.h"
#include "storage/calendarrepository.h"
#include "support/catalogue.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/datetimepicker.h"
#include "views/viewarea.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <memory>

// How the forms and dialogs look: the fields of a form line up in every language, Preferences
// fits its dialog, and the colours widgets take from the theme follow a theme switch at once.
class TestFormLook : public QObject
{
    Q_OBJECT

    enum class Form {
        Preferences,
        TaskForm,
        KeyboardReference,
        EventFormDates,
        // These two build the same filter form and differ only in the pair of fields that is
        // compared.
        FilterFormTimes,
        FilterFormNameAndAction,
        TemplateEditor
    };
    // Forms measured against the screen. TaskForm and ReminderForm are one dialog with two item
    // types, and the two filter values are one dialog with a different type button pressed.
    enum class Tall {
        TaskForm,
        ReminderForm,
        EditedTaskForm,
        FilterFormTimes,
        FilterFormAllDay,
        EventForm,
        TemplateEditor,
        KeyboardReference,
        Preferences,
        CertificateReview,
        CalDavConnection
    };
    // Each value names one widget and one way of reading its colour. ChipBorder and ChipArrow look
    // at the same button, once through its style sheet and once through its icon.
    enum class Probe { StatusFilterPill, ChipBorder, ChipArrow, TasksFilterIcon, TaskFormSeparator, WeekdayToggle, AccountsCard };

private slots:
    void init()
    {
        state = fixture.open();
        QVERIFY(fixture.initialized);
        // Pins the theme before a case builds anything, so the outcome does not depend on a stored
        // choice or the desktop's colour scheme.
        state->theme->applyTheme(QStringLiteral("light"));
    }

    void cleanup()
    {
        // Both resets go through state, so they come before the fixture lets go of it; the pointer
        // is cleared so that it does not dangle. The dialogs are locals of the cases and are
        // already destroyed by now.
        state->theme->setFontScale(100, false);
        state->theme->applyTheme(QStringLiteral("light"));
        state = nullptr;
        fixture.state.reset();
    }

    // The fields of one form start at one x, also in German, whose labels and dates are wider.
    void fieldsLineUp_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("language");
        // Two languages times seven forms make 14 rows, named like "task form de".
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("de")}) {
            const QByteArray tag = language.toLatin1();
            QTest::newRow("Preferences " + tag) << Form::Preferences << language;
            QTest::newRow("task form " + tag) << Form::TaskForm << language;
            QTest::newRow("keyboard reference " + tag) << Form::KeyboardReference << language;
            QTest::newRow("event form dates " + tag) << Form::EventFormDates << language;
            QTest::newRow("filter form times " + tag) << Form::FilterFormTimes << language;
            QTest::newRow("filter form name and action " + tag) << Form::FilterFormNameAndAction << language;
            QTest::newRow("template editor " + tag) << Form::TemplateEditor << language;
        }
    }

    void fieldsLineUp()
    {
        QFETCH(Form, form);
        QFETCH(QString, language);
        // The locale is switched as well, because it decides how wide dates and times are. The
        // scope is declared before the dialog, so the dialog is both built and destroyed while the
        // language is in force.
        const CatalogueScope speaking(language, CatalogueScope::Locale::Too);

        std::unique_ptr<QWidget> dialog;
        QList<QWidget *> fields;
        WindowActions actions;
        switch (form) {
        case Form::Preferences:
            dialog = std::make_unique<SettingsDialog>(settingsParts());
            break;
        case Form::TaskForm:
            dialog = std::make_unique<TaskFormDialog>(TaskFormParts{}, std::nullopt);
            fields = {dialog->findChild<QWidget *>(QStringLiteral("startPicker")),
                      dialog->findChild<QWidget *>(QStringLiteral("duePicker"))};
            break;
        case Form::KeyboardReference:
            dialog = std::make_unique<KeyboardHelpDialog>(keyboardReference(actions), QStringLiteral("Ctrl+K"));
            break;
        case Form::EventFormDates: {
            Event event;
            event.id = QStringLiteral("e");
            event.title = QStringLiteral("Planning");
            event.startTime = QDateTime(QDate(2026, 12, 16), QTime(14, 0));
            event.endTime = QDateTime(QDate(2026, 12, 16), QTime(15, 30));
            dialog = std::make_unique<EventFormDialog>(eventParts(), event);
            // The end's times carry their durations; the start's do not.
            for (DateTimePicker *picker : dialog->findChildren<DateTimePicker *>())
                fields.append(picker->timeCombo());
            break;
        }
        case Form::FilterFormTimes:
        case Form::FilterFormNameAndAction: {
            dialog = std::make_unique<FilterFormDialog>(filterParts(), std::nullopt);
            // Pressed for both values, so the name and action fields are also compared on a form
            // with the time type chosen.
            if (auto *timeType = dialog->findChild<QToolButton *>(QStringLiteral("filterType_time")))
                timeType->click();
            const QStringList names = form == Form::FilterFormTimes
                ? QStringList{QStringLiteral("filterExactTime"), QStringLiteral("filterRangeStart")}
                : QStringList{QStringLiteral("filterName"), QStringLiteral("filterAction")};
            // A name without a matching child appends null. The list is then not empty, so the
            // null checks below fail instead of the fallback to the form layouts hiding the
            // missing field.
            for (const QString &name : names)
                fields.append(dialog->findChild<QWidget *>(name));
            break;
        }
        case Form::TemplateEditor: {
            EventTemplate eventTemplate;
            eventTemplate.reminders = {15, 60};
            dialog = std::make_unique<TemplateEditorDialog>(templateParts(), eventTemplate);
            // The reminders sit in the field column, their rows and add button at its left edge.
            for (const char *name : {"nameEdit", "remindersField", "reminderRow", "addReminderButton"})
                fields.append(dialog->findChild<QWidget *>(QLatin1String(name)));
            break;
        }
        }
        // Preferences and the keyboard reference name no fields, so each form row with a widget on
        // both sides is taken. A row that spans both columns has no label item and is skipped; it
        // starts at the label's edge and would break the comparison.
        if (fields.isEmpty()) {
            for (QFormLayout *layout : dialog->findChildren<QFormLayout *>()) {
                for (int row = 0; row < layout->rowCount(); ++row) {
                    QLayoutItem *label = layout->itemAt(row, QFormLayout::LabelRole);
                    QLayoutItem *field = layout->itemAt(row, QFormLayout::FieldRole);
                    if (label && label->widget() && field && field->widget())
                        fields.append(field->widget());
                }
            }
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // As narrow as the form goes, where the fields have the least room.
        dialog->resize(dialog->minimumSizeHint().width(), dialog->height());
        // show() and resize() can leave layout requests in the queue. Delivering them here makes
        // mapTo() read the final positions instead of those from before the resize.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A single field lines up with itself, so fewer than two would prove nothing.
        QVERIFY(fields.size() >= 2);
        QVERIFY(fields.first());
        // Measured from the dialog's left edge, because fields may have different parents and
        // their own x() values would not be comparable.
        const int firstX = fields.first()->mapTo(dialog.get(), QPoint(0, 0)).x();
        for (QWidget *field : std::as_const(fields)) {
            QVERIFY(field);
            QCOMPARE(field->mapTo(dialog.get(), QPoint(0, 0)).x(), firstX);
        }
    }

    // Preferences fits its dialog on a laptop: no horizontal scroll bar, every drop-down whole,
    // also in German and with a calendar whose name is long.
    void preferencesFitsItsDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("German") << QStringLiteral("de");
    }

    void preferencesFitsItsDialog()
    {
        QFETCH(QString, language);
        const CatalogueScope speaking(language, CatalogueScope::Locale::Too);
        // Renamed before the dialog is built, so that the drop-downs are filled with the long
        // name. By default a combo box asks for the width of its contents, which is what could
        // push the page past the viewport.
        Calendar calendar = state->calendars->getAll().first();
        calendar.name = QStringLiteral("A calendar with a rather long name that a server might well send");
        QVERIFY(state->calendars->update(calendar));

        SettingsDialog dialog(settingsParts());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() <= 640);
        auto *scroll = dialog.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        const int viewportWidth = scroll->viewport()->width();
        for (QComboBox *combo : dialog.findChildren<QComboBox *>()) {
            const QRect shown(combo->mapTo(scroll->viewport(), QPoint(0, 0)), combo->size());
            // QRect::right() is left plus width minus 1. A combo at x 200 that is 300 wide ends at
            // 499, which just fits a viewport 500 wide, hence the strict comparison.
            QVERIFY2(shown.right() < viewportWidth, qPrintable(combo->currentText()));
        }
    }

    // Preferences fits in German at every font size it offers, up to the largest scale kept:
    // opened at that size, or switched to it while open. The dialog may grow within the screen.
    void preferencesFitsAtEveryFontScale_data()
    {
        QTest::addColumn<int>("openedAt");
        QTest::addColumn<int>("switchedTo");
        // A 0 in the second column means that the dialog stays at the size it opened with. Only
        // the row after the loop switches, from 100 to 150.
        for (const int scale : {85, 100, 115, 130, 150, 200})
            QTest::addRow("opened at %d %%", scale) << scale << 0;
        QTest::newRow("switched to X-Large") << 100 << 150;
    }

    void preferencesFitsAtEveryFontScale()
    {
        QFETCH(int, openedAt);
        QFETCH(int, switchedTo);
        const CatalogueScope speaking(QStringLiteral("de"), CatalogueScope::Locale::Too);
        // Set before the dialog is constructed, so the rows without a switch test a dialog that is
        // laid out at this size from the start.
        state->theme->setFontScale(openedAt, false);

        SettingsDialog dialog(settingsParts());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (switchedTo > 0) {
            QComboBox *sizes = nullptr;
            for (QComboBox *combo : dialog.findChildren<QComboBox *>()) {
                // The font size drop-down is recognised by its item data, which does not change
                // with the language. Should several combos hold both values, the last one is used.
                if (combo->findData(85) >= 0 && combo->findData(150) >= 0)
                    sizes = combo;
            }
            QVERIFY(sizes);
            // Chosen through the drop-down rather than set on the theme, so the dialog's own
            // handling is tested too. Were the value not offered, findData() would give -1 and the
            // scale would stay at 100, failing the next check.
            sizes->setCurrentIndex(sizes->findData(switchedTo));
            QCOMPARE(state->theme->fontScale(), switchedTo);
        }
        auto *scroll = dialog.findChild<QScrollArea *>();
        QVERIFY(scroll);
        // A switch applies the font at once; the page and the dialog follow it in the event loop.
        QTRY_VERIFY(scroll->viewport()->width() >= scroll->widget()->minimumSizeHint().width());
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(dialog.width() <= screen.width());
        // With 700 pixels available the limit is 640, the same height the tall forms are held to.
        QVERIFY(dialog.height() <= screen.height() - 60);
    }

    // The forms that are taller than a laptop's screen fit the screen they open on, frame
    // included: the OK button is inside the dialog, the last field can be scrolled to, and no
    // field reaches past the right edge, also at the largest font size.
    void tallFormsFitTheScreen_data()
    {
        QTest::addColumn<Tall>("form");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("fontScale");
        QTest::addColumn<QString>("lastField");
        // The last column names the field that must be reachable at the form's end. An empty name
        // ends the test after the checks of the dialog's size and its button.
        const QList<std::tuple<const char *, Tall, const char *>> forms = {
            {"task form", Tall::TaskForm, "notesEdit"},
            {"reminder form", Tall::ReminderForm, "notesEdit"},
            {"edited task form", Tall::EditedTaskForm, "notesEdit"},
            {"filter form, time conditions", Tall::FilterFormTimes, "filterCalendars"},
            {"filter form, all-day events", Tall::FilterFormAllDay, "filterCalendars"},
            {"event form", Tall::EventForm, "addAttendeeButton"},
            {"template editor with many reminders", Tall::TemplateEditor, "addReminderButton"},
            {"keyboard reference", Tall::KeyboardReference, ""},
            {"Preferences", Tall::Preferences, "syncStatus"},
            {"certificate review", Tall::CertificateReview, "certificateWarning"},
            {"CalDAV connection", Tall::CalDavConnection, ""},
        };
        // Up to the largest size Preferences offers; the forms whose width is set, at the
        // largest size kept too.
        const QList<std::pair<QString, int>> looks = {
            {QStringLiteral("en"), 100}, {QStringLiteral("de"), 100}, {QStringLiteral("de"), 150}};
        // Three looks times eleven forms give 33 rows; the two added after the loop make 35.
        for (const auto &[language, scale] : looks) {
            for (const auto &[name, form, last] : forms) {
                QTest::addRow("%s, %s %d %%", name, qPrintable(language), scale)
                    << form << language << scale << QString::fromLatin1(last);
            }
        }
        QTest::newRow("event form, de 200 %") << Tall::EventForm << QStringLiteral("de") << 200
                                              << QStringLiteral("addAttendeeButton");
        QTest::newRow("template editor with many reminders, de 200 %")
            << Tall::TemplateEditor << QStringLiteral("de") << 200 << QStringLiteral("addReminderButton");
    }

    void tallFormsFitTheScreen()
    {
        QFETCH(Tall, form);
        QFETCH(QString, language);
        QFETCH(int, fontScale);
        QFETCH(QString, lastField);
        const CatalogueScope speaking(language, CatalogueScope::Locale::Too);
        state->theme->setFontScale(fontScale, false);
        // The limits below are worked out for this screen. On one with another height the case
        // stops here instead of giving a result that means nothing.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().height(), 700);

        std::unique_ptr<QDialog> dialog;
        WindowActions actions;
        switch (form) {
        case Tall::TaskForm:
        case Tall::ReminderForm: {
            // Kept as its concrete type until setItemType() has been called, which a QDialog
            // pointer does not offer, and only then moved into the common pointer.
            auto taskForm = std::make_unique<TaskFormDialog>(taskParts(), std::nullopt);
            if (form == Tall::ReminderForm)
                taskForm->setItemType(TaskItemType::Reminder);
            dialog = std::move(taskForm);
            break;
        }
        case Tall::EditedTaskForm: {
            Task task;
            task.id = QStringLiteral("t");
            task.title = QStringLiteral("Renew passport");
            task.dueDate = QDateTime(QDate(2026, 12, 18), QTime(17, 0));
            // Five reminders, from 10 minutes to 2880 minutes (two days) before the due time, so
            // that the form is measured with a filled reminder list.
            for (const int minutes : {10, 30, 60, 1440, 2880}) {
                Reminder reminder;
                reminder.minutesBefore = minutes;
                task.reminders.append(reminder);
            }
            dialog = std::make_unique<TaskFormDialog>(taskParts(), task);
            break;
        }
        case Tall::FilterFormTimes:
        case Tall::FilterFormAllDay: {
            dialog = std::make_unique<FilterFormDialog>(filterParts(), std::nullopt);
            const QString type = form == Tall::FilterFormTimes ? QStringLiteral("time") : QStringLiteral("all_day");
            auto *typeButton = dialog->findChild<QToolButton *>(QStringLiteral("filterType_") + type);
            // Without this check a missing button would be a null dereference on the next line.
            // The click has to come before show(), so that the form opens with the conditions to
            // be measured.
            QVERIFY(typeButton);
            typeButton->click();
            break;
        }
        case Tall::EventForm: {
            Event event;
            event.id = QStringLiteral("e");
            event.title = QStringLiteral("Planning");
            event.startTime = QDateTime(QDate(2026, 12, 16), QTime(14, 0));
            event.endTime = QDateTime(QDate(2026, 12, 16), QTime(15, 30));
            for (const int minutes : {10, 30, 60}) {
                Reminder reminder;
                reminder.minutesBefore = minutes;
                event.reminders.append(reminder);
            }
            dialog = std::make_unique<EventFormDialog>(eventParts(), event);
            break;
        }
        case Tall::TemplateEditor: {
            EventTemplate eventTemplate;
            // Size first, then value: twelve reminders of 30 minutes each. Written with braces it
            // would be a list of the two values 12 and 30.
            eventTemplate.reminders = QList<int>(12, 30);
            dialog = std::make_unique<TemplateEditorDialog>(templateParts(), eventTemplate);
            break;
        }
        case Tall::KeyboardReference:
            dialog = std::make_unique<KeyboardHelpDialog>(keyboardReference(actions), QStringLiteral("Ctrl+K"));
            break;
        case Tall::Preferences:
            dialog = std::make_unique<SettingsDialog>(settingsParts());
            break;
        case Tall::CertificateReview: {
            CalDavClient::UntrustedCertInfo info;
            info.host = QStringLiteral("192.168.1.20");
            info.port = 5232;
            // Equal subject and issuer are the mark of a self-signed certificate, in keeping with
            // the first error below.
            info.subject = info.issuer = QStringLiteral("radicale.home.example.test");
            info.effectiveDate = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
            info.expiryDate = info.effectiveDate.addYears(1);
            info.sha256 = QStringLiteral("3BC794CD1F0227BDFF91DA3371AF277EA96F69408101")
                + QStringLiteral("06ACDB118228F0D05B4B");
            info.errors = {QStringLiteral("The certificate is self-signed, and untrusted"),
                           QStringLiteral("The host name did not match any of the valid hosts for this certificate")};
            dialog = std::make_unique<CalDavCertificateDialog>(info, nullptr);
            break;
        }
        case Tall::CalDavConnection:
            dialog = std::make_unique<CalDavConnectionDialog>(windowPartsOf(*state).accountDialogs);
            break;
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Unlike in fieldsLineUp(), no resize comes before this: the forms are measured at the
        // size they open with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        // height() leaves out the window frame, so 640 of the 700 pixels leave 60 for the title
        // bar and borders.
        QVERIFY2(dialog->height() <= 640, qPrintable(QString::number(dialog->height())));
        QVERIFY2(dialog->width() <= 1024, qPrintable(QString::number(dialog->width())));
        // The button that accepts the form, or Close where that is the only one.
        QAbstractButton *ok = nullptr;
        // Found by role rather than by text, which changes with the language. A standard Close
        // button has the reject role, so it needs its own condition. If several buttons match, the
        // last one counts.
        for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>()) {
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole
                    || box->standardButton(button) == QDialogButtonBox::Close)
                    ok = button;
            }
        }
        QVERIFY(ok);
        QVERIFY(ok->isVisible());
        // isVisible() is also true for a button that lies beyond the dialog's edge, so its
        // rectangle is mapped to the dialog and tested as well.
        const QRect okShown(ok->mapTo(dialog.get(), QPoint(0, 0)), ok->size());
        QVERIFY(dialog->rect().contains(okShown));

        if (lastField.isEmpty())
            return;
        auto *last = dialog->findChild<QWidget *>(lastField);
        QVERIFY(last);
        // Climbs from the field to the nearest scroll area, since the content of a QScrollArea has
        // the viewport as its parent and not the area itself. If there is none, scroll stays null
        // and the field must lie wholly inside the dialog.
        auto *scroll = qobject_cast<QScrollArea *>(last->parentWidget());
        for (QWidget *up = last->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        // Where the form scrolls anyway, the field keeps its preferred height.
        const int preferred =
            last->hasHeightForWidth() ? last->heightForWidth(last->width()) : last->sizeHint().height();
        // A wrapping widget gives its height for a width, others through their size hint. The
        // maximum caps the demand: a field that prefers 190 pixels but is limited to 80 has to be
        // at least 80 high.
        QVERIFY(last->height() >= std::min(preferred, last->maximumHeight()));
        if (scroll) {
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
            for (QFormLayout *fields : scroll->widget()->findChildren<QFormLayout *>()) {
                for (int row = 0; row < fields->rowCount(); ++row) {
                    QLayoutItem *field = fields->itemAt(row, QFormLayout::FieldRole);
                    // A hidden field counts as empty too. Its geometry is not kept up to date by
                    // the layout, so the row is skipped.
                    if (!field || field->isEmpty())
                        continue;
                    // An item's geometry is relative to the widget that owns the layout, so it is
                    // shifted by that widget's place in the viewport. This also covers fields that
                    // are layouts, which have no mapTo() of their own.
                    const QRect shown = field->geometry().translated(
                        fields->parentWidget()->mapTo(scroll->viewport(), QPoint(0, 0)));
                    QVERIFY2(shown.right() < scroll->viewport()->width(), qPrintable(QString::number(row)));
                }
            }
            // With zero margins the page scrolls no further than the field needs. Only an overlap
            // is asked for afterwards, because a field taller than the viewport can never be
            // wholly inside it.
            scroll->ensureWidgetVisible(last, 0, 0);
            const QRect lastShown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
            QVERIFY(scroll->viewport()->rect().intersects(lastShown));
            QVERIFY(lastShown.right() <= scroll->viewport()->width());
        } else {
            const QRect lastShown(last->mapTo(dialog.get(), QPoint(0, 0)), last->size());
            QVERIFY(dialog->rect().contains(lastShown));
        }
    }

    // A theme switch (the user's choice or the desktop's colour scheme) recolours what is open
    // at once: every colour a widget took from the theme is the new theme's.
    void coloursFollowAThemeSwitch_data()
    {
        QTest::addColumn<Probe>("probe");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QList<std::pair<const char *, Probe>> probes = {
            {"status bar filter pill", Probe::StatusFilterPill},
            {"days span chip border", Probe::ChipBorder},
            {"days span chip arrow", Probe::ChipArrow},
            {"tasks filter icon", Probe::TasksFilterIcon},
            {"task form separator", Probe::TaskFormSeparator},
            {"repeat weekday toggle", Probe::WeekdayToggle},
            {"accounts card", Probe::AccountsCard},
        };
        // Seven probes in both directions make 14 rows. A widget that keeps the colours it was
        // built with passes the check before the switch and fails the one after it.
        for (const auto &[name, probe] : probes) {
            QTest::addRow("%s, light to dark", name) << probe << QStringLiteral("light") << QStringLiteral("dark");
            QTest::addRow("%s, dark to light", name) << probe << QStringLiteral("dark") << QStringLiteral("light");
        }
    }

    void coloursFollowAThemeSwitch()
    {
        QFETCH(Probe, probe);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Applied before the widget is built, so that the later switch reaches a widget already
        // open under the other theme.
        state->theme->applyTheme(from);

        std::unique_ptr<QWidget> top;
        QWidget *target = nullptr;
        std::function<bool()> showsTheme;
        // Takes the colour as a function, so the theme is asked again at each check: the same
        // lambda expects the light border before a switch to dark and the dark border after it.
        // target is held by reference, so the lambda must not outlive this function.
        const auto sheetHas = [&target](const std::function<QColor()> &color) {
            return [&target, color] { return target->styleSheet().contains(color().name()); };
        };
        // The cast holds because the probes that use this look up their target as a QToolButton; a
        // probe for another kind of widget needs a different check.
        const auto iconIs = [&target](const std::function<QColor()> &color) {
            return [&target, color] {
                return strongestColour(static_cast<QToolButton *>(target)->icon()) == color().rgb();
            };
        };
        switch (probe) {
        case Probe::StatusFilterPill:
            top = std::make_unique<MainWindow>(state);
            target = top->findChild<QToolButton *>(QStringLiteral("filterPill"));
            showsTheme = iconIs(Theme::textMuted);
            break;
        case Probe::ChipBorder:
        case Probe::ChipArrow:
            top = std::make_unique<ViewArea>(windowPartsOf(*state).viewArea);
            target = top->findChild<QToolButton *>(QStringLiteral("horizonChip"));
            if (probe == Probe::ChipBorder)
                showsTheme = sheetHas(Theme::border);
            else
                showsTheme = iconIs(Theme::textPrimary);
            break;
        case Probe::TasksFilterIcon:
            top = std::make_unique<TasksPane>(windowPartsOf(*state).taskPane);
            target = top->findChild<QToolButton *>(QStringLiteral("tasksFilterButton"));
            showsTheme = iconIs(Theme::textPrimary);
            break;
        case Probe::TaskFormSeparator:
            top = std::make_unique<TaskFormDialog>(TaskFormParts{}, std::nullopt);
            // Found by its shape, as no object name is used here. If the form has several
            // horizontal lines, the last one is probed.
            for (QFrame *frame : top->findChildren<QFrame *>()) {
                if (frame->frameShape() == QFrame::HLine)
                    target = frame;
            }
            showsTheme = sheetHas(Theme::border);
            break;
        case Probe::WeekdayToggle:
            top = std::make_unique<RecurrenceEditDialog>(QStringLiteral("FREQ=WEEKLY"), QDate(2026, 12, 16), 1);
            target = top->findChild<QToolButton *>(QStringLiteral("weekday1"));
            // The sheet has to hold both colours, so a switch that renews only one of them fails.
            showsTheme = [sheetHas] { return sheetHas(Theme::border)() && sheetHas(Theme::accent)(); };
            break;
        case Probe::AccountsCard:
            top = std::make_unique<ManageSourcesDialog>(windowPartsOf(*state).accountDialogs, nullptr);
            target = top->findChild<QFrame *>(QStringLiteral("accountsCard"));
            showsTheme = sheetHas(Theme::surface);
            break;
        }
        QVERIFY(target);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
        // Checked before the switch as well: a probe that reads the wrong widget or colour fails
        // here and is not mistaken for a missed recolouring.
        QVERIFY(showsTheme());

        state->theme->applyTheme(to);
        // Checked without waiting, so a recolouring that is only posted to the event loop fails.
        QVERIFY(showsTheme());
    }

private:
    // The colour of the icon's most opaque pixel: the colour its glyph is drawn in.
    static QRgb strongestColour(const QIcon &icon)
    {
        // Edge pixels of a glyph are partly transparent, so the highest alpha marks its solid
        // part. Only a higher alpha replaces the choice: with 90, 255 and 255 the second pixel is
        // kept. An icon without pixels gives black.
        const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        QRgb strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > qAlpha(strongest))
                    strongest = image.pixel(x, y);
            }
        }
        // qRgb() sets the alpha to 255, as QColor::rgb() does, so iconIs compares the colours
        // alone even if no pixel is fully opaque.
        return qRgb(qRed(strongest), qGreen(strongest), qBlue(strongest));
    }

    // Copies the pointers state holds at the time of the call, so it can be used only between
    // init() and cleanup(), like the other helpers below.
    SettingsDialogParts settingsParts() const
    {
        SettingsDialogParts parts;
        parts.preferences = state->preferences;
        parts.theme = state->theme;
        parts.accounts = state->accounts;
        parts.calendars = state->calendars;
        // A fixed answer, so the dialog does not depend on the login settings of the machine that
        // runs the test.
        parts.isOpenAtLoginEnabled = [] { return false; };
        return parts;
    }

    FilterDialogParts filterParts() const
    {
        FilterDialogParts parts;
        parts.accounts = state->accounts;
        parts.calendars = state->calendars;
        parts.events = state->events;
        parts.filterRules = state->filterRules;
        return parts;
    }

    TaskFormParts taskParts() const
    {
        TaskFormParts parts;
        parts.calendars = state->calendars;
        parts.accounts = state->accounts;
        parts.preferences = state->preferences;
        // A fixed clock keeps the form the same on every run. The edited task is due on 18
        // December at 17:00, so even its 2880-minute reminder, on 16 December at 17:00, lies after
        // this time.
        parts.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); };
        return parts;
    }

    TemplateDialogParts templateParts() const
    {
        TemplateDialogParts parts;
        parts.templates = state->templates;
        parts.calendars = state->calendars;
        return parts;
    }

    EventFormParts eventParts() const
    {
        EventFormParts parts;
        parts.calendars = state->calendars;
        parts.accounts = state->accounts;
        parts.templates = state->templates;
        parts.preferences = state->preferences;
        // A constant rather than a value from the locale, so the English and German rows pass the
        // same first day.
        parts.firstDayOfWeek = 1;
        parts.changes = state->changes;
        return parts;
    }

    // init() opens the state through this fixture and cleanup() releases it, so the pointer below
    // is valid only within a case and is null outside one.
    StateFixture fixture;
    AppState *state = nullptr;
};

// A small laptop screen: 1024 x 700 pixels.
CALENDAR_TEST_MAIN_ON_SCREEN(TestFormLook, 1024, 700)
#include "tst_formlook.moc"

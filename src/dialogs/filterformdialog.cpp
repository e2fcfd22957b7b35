/*
 * Turns form fields into a filter rule, previews its effect on the coming 30 days and writes it to
 * the rule store. A change to what the rule matches or does restarts a short timer; when that
 * fires, the fields become a temporary rule that runs over a cached list of expanded occurrences,
 * read again after the event or calendar store reports a change. Saving builds its conditions and
 * calendar scope with the same methods, so preview and saved rule read the fields alike. An edit
 * is laid part by part over the row as stored at that moment, and a rule gone by then is inserted
 * anew. Type changes pass through one method that keeps buttons, pages and dialog size in step.
 */
#include "dialogs/filterformdialog.h"

#include "dialogs/calendarchecklist.h"
#include "dialogs/dialogmessages.h"
#include "editors/formpatch.h"

#include "model/filterrules.h"
#include "model/localday.h"
#include "model/recurrence.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "theme/formscrollarea.h"
#include "theme/screenfit.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The values of FilterRule::type. The runtimeType inside the conditions is a separate spelling: an
// all-day rule has the type "all_day" but the runtimeType "allDay".
const QString typePattern = QStringLiteral("pattern");
const QString typeTime = QStringLiteral("time");
const QString typeSpecific = QStringLiteral("specific");
const QString typeAllDay = QStringLiteral("all_day");

// Sets the order of the type buttons and decides which types the form can edit. It has to stay
// below the four constants, because it copies them while the file's globals are initialized in
// order of definition.
const QStringList typeKeys = {typePattern, typeTime, typeSpecific, typeAllDay};
// The order matters twice: dayLabel uses the index into this list, and conditionsObject writes the
// ticked days in this order.
const QStringList dayKeys = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                             QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
                             QStringLiteral("sun")};

// The preview waits this long after the last change of a burst.
constexpr int previewDelayMs = 100;
// The preview texts in computePreview spell out "30 days", so a new value here needs new texts
// there.
constexpr int previewDays = 30;
constexpr int previewExamples = 3;

// A type outside typeKeys would get the all-day label, so the button loop asks for the members of
// typeKeys alone.
QString typeLabel(const QString &type)
{
    if (type == typePattern)
        return FilterFormDialog::tr("Pattern Match");
    if (type == typeTime)
        return FilterFormDialog::tr("Time-Based");
    if (type == typeSpecific)
        return FilterFormDialog::tr("Specific Event");
    return FilterFormDialog::tr("All-Day Events");
}

// Falls back to the all-day text as typeLabel does; selectType checks typeKeys before it calls
// this.
QString typeDescription(const QString &type)
{
    if (type == typePattern)
        return FilterFormDialog::tr("Filter events matching text patterns");
    if (type == typeTime)
        return FilterFormDialog::tr("Filter events at specific times");
    if (type == typeSpecific)
        return FilterFormDialog::tr("Filter a specific recurring event");
    return FilterFormDialog::tr("Filter all-day events");
}

// The day must be one of dayKeys: "wed" has index 2 and gives "Wed", while an unknown day would
// give the index -1, outside the array.
QString dayLabel(const QString &day)
{
    // QT_TRANSLATE_NOOP just marks the texts for extraction. The translation happens in the tr()
    // call below, so the context named here must stay the class name.
    static const char *const labels[] = {QT_TRANSLATE_NOOP("FilterFormDialog", "Mon"),
                                         QT_TRANSLATE_NOOP("FilterFormDialog", "Tue"),
                                         QT_TRANSLATE_NOOP("FilterFormDialog", "Wed"),
                                         QT_TRANSLATE_NOOP("FilterFormDialog", "Thu"),
                                         QT_TRANSLATE_NOOP("FilterFormDialog", "Fri"),
                                         QT_TRANSLATE_NOOP("FilterFormDialog", "Sat"),
                                         QT_TRANSLATE_NOOP("FilterFormDialog", "Sun")};
    return FilterFormDialog::tr(labels[dayKeys.indexOf(day)]);
}

// "HH:mm" on the 24-hour clock, whatever clock the user prefers.
QString formatFilterTime(const QTime &time)
{
    // 3:05 PM becomes "15:05", the pattern parseFilterTime reads back.
    return time.toString(QStringLiteral("HH:mm"));
}

// Gives no value for empty or malformed text such as "25:00", which lets loadRule leave the
// matching check box unticked instead of showing a made-up time.
std::optional<QTime> parseFilterTime(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Empty text, broken JSON and JSON that is not an object (an array, say) all give an empty object,
// which conditionsObject then treats like the start of a new rule.
QJsonObject parseObject(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A stacked widget as tall as the page it shows.
class CurrentPageStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

    // The default hint makes room for the largest page, which would leave a gap under the shorter
    // ones. Before the first page is added there is no current widget, so the default stands.
    QSize sizeHint() const override
    {
        const QWidget *page = currentWidget();
        return page ? page->sizeHint() : QStackedWidget::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        const QWidget *page = currentWidget();
        return page ? page->minimumSizeHint() : QStackedWidget::minimumSizeHint();
    }
};

QToolButton *makeToggleButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Lets the buttons of a row share its spare width while their texts stay the lower limit.
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    button->setMinimumHeight(28);
    return button;
}

QLabel *mutedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Event titles are put into some of these labels; as plain text, HTML in a title is shown
    // literally instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    return label;
}

QFont boldFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setWeight(QFont::Bold);
    return font;
}

QFormLayout *makeForm()
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);
    return form;
}

} // namespace

// Works for a new rule when `rule` is empty and for an edit otherwise. The order of the steps
// matters: scope and timer first, then the widgets, then the loaded values, and the first preview
// once the fields hold them.
FilterFormDialog::FilterFormDialog(const FilterDialogParts &parts, const std::optional<FilterRule> &rule,
                                   QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_rule(rule)
{
    setWindowTitle(m_rule ? tr("Edit Filter") : tr("Add Filter"));
    setModal(true);
    // Has to be known before buildUi, because buildCalendarList ticks the stored calendars and
    // lists the hidden ones among them.
    if (m_rule)
        m_storedScope = CalendarCheckList::parseIds(m_rule->calendarIds);

    // Created before the fields are filled, since both loadRule and selectType end up in
    // updatePreview, which starts this timer.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(previewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &FilterFormDialog::computePreview);

    buildUi();
    // Both branches go through selectType, so m_currentType and the visible page are set before
    // the first preview reads them.
    if (m_rule)
        loadRule();
    else
        selectType(typePattern);

    // The events change under an open form only through these notices; the next preview reads
    // them again.
    auto markStale = [this] {
        // Just marks the cache and starts the timer, so a sync that sends many notices in quick
        // succession costs one read rather than one per notice.
        m_previewStale = true;
        updatePreview();
    };
    if (m_parts.events)
        connect(m_parts.events, &EventRepository::eventsChanged, this, markStale);
    if (m_parts.calendars)
        connect(m_parts.calendars, &CalendarRepository::calendarsChanged, this, markStale);

    // Runs at once so that the label has its text before the dialog is sized, and stops the timer
    // that loading the fields has started.
    computePreview();
    resizeWithinScreen(this, 620);
    m_nameEdit->setFocus();
}

FilterFormDialog::~FilterFormDialog() = default;

// Creates the widgets first and connects the preview last, because those connections reach into
// the type pages and the calendar list. The name, enabled and suppress fields are left
// unconnected: buildPreviewRule does not read them.
void FilterFormDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *header = new QLabel(m_rule ? tr("Edit filter") : tr("New filter"), this);
    QFont headerFont = header->font();
    headerFont.setPointSize(Theme::fontXl());
    headerFont.setWeight(QFont::Bold);
    header->setFont(headerFont);
    layout->addWidget(header);

    layout->addWidget(mutedLabel(tr("Filters hide or dim events that match — they don't delete anything, and you can "
                                    "toggle the whole set off from the filters pill in the status bar."),
                                 this));

    // The body scrolls where the screen is shorter than the form; the preview and the buttons
    // stay below it.
    auto *scroll = new FormScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    auto *bodyWidget = new QWidget(scroll);
    bodyWidget->setAutoFillBackground(false);
    auto *body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(0, 8, 0, 8);
    body->setSpacing(12);

    auto *nameForm = makeForm();
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("filterName"));
    m_nameEdit->setPlaceholderText(tr("Hide standups, Dim birthdays…"));
    auto *nameLabel = new QLabel(tr("&Name"), this);
    nameLabel->setBuddy(m_nameEdit);
    nameForm->addRow(nameLabel, m_nameEdit);
    body->addLayout(nameForm);

    auto *typeSection = new QVBoxLayout;
    typeSection->setContentsMargins(0, 0, 0, 0);
    typeSection->setSpacing(4);
    auto *typeTitle = new QLabel(tr("Type"), this);
    typeTitle->setFont(boldFont(typeTitle));
    typeSection->addWidget(typeTitle);
    buildTypeSelector(typeSection);
    m_typeDescription = mutedLabel(QString(), this);
    typeSection->addWidget(m_typeDescription);
    // Stays hidden until selectType finds that the loaded rule has a type outside typeKeys.
    m_foreignNote = mutedLabel(tr("This filter was made elsewhere; its conditions are kept as they are."), this);
    m_foreignNote->setObjectName(QStringLiteral("filterForeignNote"));
    m_foreignNote->hide();
    typeSection->addWidget(m_foreignNote);
    body->addLayout(typeSection);

    m_pages = new CurrentPageStack(this);
    buildTypePages();
    body->addWidget(m_pages);

    auto *actionForm = makeForm();
    m_actionCombo = new QComboBox(this);
    m_actionCombo->setObjectName(QStringLiteral("filterAction"));
    // The data strings are what the rule stores. loadRule selects by position, index 0 for "hide"
    // and 1 for "dim", so the two items must keep their order.
    m_actionCombo->addItem(tr("Hide completely"), QStringLiteral("hide"));
    m_actionCombo->addItem(tr("Dim (still visible, faded)"), QStringLiteral("dim"));
    auto *actionLabel = new QLabel(tr("&Action"), this);
    actionLabel->setBuddy(m_actionCombo);
    actionForm->addRow(actionLabel, m_actionCombo);
    m_suppressBox = new QCheckBox(tr("Suppress reminders for matched events"), this);
    m_suppressBox->setObjectName(QStringLiteral("filterSuppress"));
    // Matches the combo's starting item, "hide". A later change of the action or loadRule shows
    // the box when it applies.
    m_suppressBox->hide();
    actionForm->addRow(QString(), m_suppressBox);
    m_enabledBox = new QCheckBox(tr("Enabled"), this);
    m_enabledBox->setObjectName(QStringLiteral("filterEnabled"));
    m_enabledBox->setChecked(true);
    actionForm->addRow(QString(), m_enabledBox);
    body->addLayout(actionForm);
    // The name and action forms stand apart; their labels share one width so their fields
    // start at one x.
    const int labelWidth = std::max(nameLabel->sizeHint().width(), actionLabel->sizeHint().width());
    nameLabel->setMinimumWidth(labelWidth);
    actionLabel->setMinimumWidth(labelWidth);

    m_calendarSection = new QWidget(this);
    auto *calendarLayout = new QVBoxLayout(m_calendarSection);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->setSpacing(4);
    auto *calendarTitle = new QLabel(tr("Apply to calendars"), m_calendarSection);
    calendarTitle->setFont(boldFont(calendarTitle));
    calendarLayout->addWidget(calendarTitle);
    calendarLayout->addWidget(mutedLabel(tr("Leave empty to apply to every calendar."), m_calendarSection));
    // Needs m_calendarSection as the list's parent, and must run before the itemChanged connection
    // at the end.
    buildCalendarList();
    calendarLayout->addWidget(m_calendarList);
    body->addWidget(m_calendarSection);
    body->addStretch(1);
    scroll->setWidget(bodyWidget);
    layout->addWidget(scroll, 1);

    m_previewLabel = mutedLabel(QString(), this);
    m_previewLabel->setObjectName(QStringLiteral("filterPreview"));
    layout->addWidget(m_previewLabel);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    ThemeFollower::setTextColor(line, Theme::border);
    layout->addWidget(line);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(m_rule ? tr("Save changes") : tr("Create filter"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // OK leads to save(), which calls accept() once the row is written. A refused input or a
    // failed write leaves the form open with what the user entered.
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterFormDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_actionCombo, &QComboBox::currentIndexChanged, this, [this] {
        updateSuppressVisibility();
        updatePreview();
    });
    // These signals also fire while loadRule fills the fields; each one just restarts the timer,
    // so loading does not compute a preview per field.
    connect(m_phrasesEdit, &QLineEdit::textChanged, this, &FilterFormDialog::updatePreview);
    for (QCheckBox *box : {m_caseSensitive, m_exactTimeBox, m_rangeBox, m_recurringOnly, m_allDayRecurringOnly})
        connect(box, &QCheckBox::toggled, this, &FilterFormDialog::updatePreview);
    for (QToolButton *button : std::as_const(m_dayButtons))
        connect(button, &QToolButton::toggled, this, &FilterFormDialog::updatePreview);
    for (QTimeEdit *edit : {m_exactTime, m_rangeStart, m_rangeEnd})
        connect(edit, &QTimeEdit::timeChanged, this, &FilterFormDialog::updatePreview);
    // itemChanged covers a changed check mark. The list was filled before this connection, so
    // filling it triggers nothing.
    connect(m_calendarList, &QListWidget::itemChanged, this, &FilterFormDialog::updatePreview);
}

// Adds one checkable button per known type. A rule with a type outside typeKeys has no button
// here, so none is checked while that type is current.
void FilterFormDialog::buildTypeSelector(QLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_typeGroup = new QButtonGroup(this);
    // Checking one button unchecks the previous one. That one's toggled(false) is ignored below,
    // so a click runs selectType once, for the new type.
    m_typeGroup->setExclusive(true);
    for (const QString &type : typeKeys) {
        QToolButton *button = makeToggleButton(typeLabel(type), this);
        button->setObjectName(QStringLiteral("filterType_") + type);
        row->addWidget(button, 1);
        m_typeGroup->addButton(button);
        m_typeButtons.insert(type, button);
        // selectType uses the description, the pages and the calendar section, so no button may be
        // checked until buildUi has created them.
        connect(button, &QToolButton::toggled, this, [this, type](bool checked) {
            if (checked)
                selectType(type);
        });
    }
    // The layout passed in must be a box layout, as the QVBoxLayout from buildUi is; QLayout
    // itself has no addLayout.
    static_cast<QBoxLayout *>(layout)->addLayout(row);
}

// Builds one page per known type into m_pages, which must exist by now. The fields of every page
// live as long as the dialog, so entries survive a switch to another type and back.
void FilterFormDialog::buildTypePages()
{
    // Records the index under which the stack took the page, so selectType finds pages by type and
    // their order here does not matter.
    auto addPage = [this](const QString &type, int spacing) {
        auto *page = new QWidget(m_pages);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->setSpacing(spacing);
        m_pageIndex.insert(type, m_pages->addWidget(page));
        return pageLayout;
    };

    QVBoxLayout *pattern = addPage(typePattern, 4);
    pattern->addWidget(new QLabel(tr("Title contains"), this));
    m_phrasesEdit = new QLineEdit(this);
    m_phrasesEdit->setObjectName(QStringLiteral("filterPhrases"));
    m_phrasesEdit->setPlaceholderText(tr("e.g. standup, lunch, 1:1 — comma separated"));
    pattern->addWidget(m_phrasesEdit);
    m_caseSensitive = new QCheckBox(tr("Case sensitive"), this);
    m_caseSensitive->setObjectName(QStringLiteral("filterCaseSensitive"));
    pattern->addWidget(m_caseSensitive);

    QVBoxLayout *time = addPage(typeTime, 8);
    auto makeTimeEdit = [this](const QString &name) {
        auto *edit = new QTimeEdit(this);
        edit->setObjectName(name);
        edit->setDisplayFormat(m_parts.timeFormat);
        // A time field follows its check box through the toggled connections below, which also
        // enable it when loadRule ticks the box.
        edit->setEnabled(false);
        return edit;
    };
    auto *exactRow = new QHBoxLayout;
    m_exactTimeBox = new QCheckBox(tr("Exact start time"), this);
    m_exactTimeBox->setObjectName(QStringLiteral("filterExactTimeBox"));
    m_exactTime = makeTimeEdit(QStringLiteral("filterExactTime"));
    exactRow->addWidget(m_exactTimeBox);
    exactRow->addWidget(m_exactTime, 1);
    connect(m_exactTimeBox, &QCheckBox::toggled, m_exactTime, &QWidget::setEnabled);
    time->addLayout(exactRow);
    auto *rangeRow = new QHBoxLayout;
    m_rangeBox = new QCheckBox(tr("Time range"), this);
    m_rangeBox->setObjectName(QStringLiteral("filterRangeBox"));
    m_rangeStart = makeTimeEdit(QStringLiteral("filterRangeStart"));
    m_rangeEnd = makeTimeEdit(QStringLiteral("filterRangeEnd"));
    rangeRow->addWidget(m_rangeBox);
    rangeRow->addWidget(m_rangeStart, 1);
    rangeRow->addWidget(new QLabel(tr("to"), this));
    rangeRow->addWidget(m_rangeEnd, 1);
    connect(m_rangeBox, &QCheckBox::toggled, m_rangeStart, &QWidget::setEnabled);
    connect(m_rangeBox, &QCheckBox::toggled, m_rangeEnd, &QWidget::setEnabled);
    time->addLayout(rangeRow);
    // Both check boxes take the wider one's width, so the two time fields start at one x.
    const int checkWidth = std::max(m_exactTimeBox->sizeHint().width(), m_rangeBox->sizeHint().width());
    m_exactTimeBox->setMinimumWidth(checkWidth);
    m_rangeBox->setMinimumWidth(checkWidth);
    time->addWidget(new QLabel(tr("Days of week (empty = every day)"), this));
    auto *daysRow = new QHBoxLayout;
    daysRow->setSpacing(4);
    for (const QString &day : dayKeys) {
        QToolButton *button = makeToggleButton(dayLabel(day), this);
        button->setObjectName(QStringLiteral("filterDay_") + day);
        daysRow->addWidget(button, 1);
        m_dayButtons.insert(day, button);
    }
    time->addLayout(daysRow);
    m_recurringOnly = new QCheckBox(tr("Recurring events only"), this);
    m_recurringOnly->setObjectName(QStringLiteral("filterRecurringOnly"));
    time->addWidget(m_recurringOnly);

    QVBoxLayout *specific = addPage(typeSpecific, 4);
    specific->addWidget(new QLabel(tr("Filtering this specific event:"), this));
    // This hint stays until setSpecificEvent or loadRule puts an event title or a notice in its
    // place.
    m_specificLabel = mutedLabel(tr("(Right-click an event and choose \"Create Filter from Event\" to create a "
                                    "specific-event filter.)"),
                                 this);
    m_specificLabel->setObjectName(QStringLiteral("filterSpecificEvent"));
    specific->addWidget(m_specificLabel);

    QVBoxLayout *allDay = addPage(typeAllDay, 4);
    allDay->addWidget(new QLabel(tr("Matches every all-day event in the selected calendars."), this));
    m_allDayRecurringOnly = new QCheckBox(tr("Only recurring all-day events"), this);
    m_allDayRecurringOnly->setObjectName(QStringLiteral("filterAllDayRecurringOnly"));
    allDay->addWidget(m_allDayRecurringOnly);

    // Spare height collects below the last row, which keeps the fields of a page together at its
    // top.
    for (QVBoxLayout *pageLayout : {pattern, time, specific, allDay})
        pageLayout->addStretch(1);
}

// Fills the list with one checkable row per calendar on offer, ticked where the stored scope names
// it. A new rule has no stored scope, so it starts with no calendar ticked.
void FilterFormDialog::buildCalendarList()
{
    m_calendarList = new QListWidget(m_calendarSection);
    m_calendarList->setObjectName(QStringLiteral("filterCalendars"));
    m_calendarList->setMinimumHeight(72);
    m_calendarList->setMaximumHeight(160);
    ThemeFollower::setStyleSheet(m_calendarList, Theme::listIndicatorStylesheet);
    // The list is created even without these stores and then stays empty, because buildUi connects
    // to it and scopeText reads it.
    if (!m_parts.calendars || !m_parts.accounts)
        return;

    // The visible calendars, and the hidden ones the stored scope names, so that the user sees
    // (and can untick) every calendar the rule covers.
    const QSet<QString> stored(m_storedScope.cbegin(), m_storedScope.cend());
    QList<Calendar> listed;
    QSet<QString> hidden;
    // With a stored scope of "a" and "b", where "a" is visible and "b" and "c" are hidden, the
    // list gets "a" and "b", with "b" passed on as hidden; "c" is left out.
    for (const Calendar &calendar : m_parts.calendars->getAll()) {
        if (calendar.isVisible) {
            listed.append(calendar);
        } else if (stored.contains(calendar.id)) {
            listed.append(calendar);
            hidden.insert(calendar.id);
        }
    }
    CalendarCheckList::fill(m_calendarList, listed, *m_parts.accounts, stored, hidden);
}

// Switches the form to a type; needs the finished UI. Called from code while the button is
// unchecked, it checks the button, whose signal calls it again, and the inner call does the work.
// A type without a button goes straight through.
void FilterFormDialog::selectType(const QString &type)
{
    m_currentType = type;
    QToolButton *button = m_typeButtons.value(type);
    if (button && !button->isChecked()) {
        button->setChecked(true);  // re-enters with the button checked
        return;
    }
    // A foreign type has no description of its own; the note below speaks for it.
    if (typeKeys.contains(type))
        m_typeDescription->setText(typeDescription(type));
    // Shown while the loaded foreign type is current. Choosing one of the four buttons hides it,
    // and from then on the conditions are built from the form's fields; no button leads back to
    // the foreign type.
    m_foreignNote->setVisible(m_rule && !typeKeys.contains(m_rule->type) && type == m_rule->type);
    // A type without its own page shows the pattern page, read-only: its conditions are kept,
    // so nothing typed there would be saved.
    const bool knownType = typeKeys.contains(type);
    m_phrasesEdit->setReadOnly(!knownType);
    m_caseSensitive->setEnabled(knownType);

    m_pages->setCurrentIndex(m_pageIndex.value(type, m_pageIndex.value(typePattern)));
    // A page set to Ignored has no say in the size of the stack, so a tall page that is not on
    // show cannot hold the dialog open. The current page gets its normal policy back.
    for (int index = 0; index < m_pages->count(); ++index)
        m_pages->widget(index)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pages->currentWidget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A page not shown before has not had its style sheet applied yet, so its fields would
    // report the smaller size they have without it and be squeezed once it applies.
    m_pages->currentWidget()->ensurePolished();
    // The stack's hints depend on the current page, so the layouts around it have to ask for them
    // again.
    m_pages->updateGeometry();

    // A specific-event rule names its calendar in eventCalendarId and scopeText stores an empty
    // list for it, so the choice would have no effect.
    m_calendarSection->setVisible(type != typeSpecific);
    // A minimum height left from a taller page would keep the dialog from shrinking to a shorter
    // one.
    setMinimumHeight(0);
    // Adding the stack to the body's layout made the body its parent, so this is the layout inside
    // the scroll area. It is brought up to date before the dialog's own, whose sizeHint is read
    // next.
    m_pages->parentWidget()->layout()->activate();
    layout()->activate();
    // Takes the wider of the present and the wanted width: at 620 with a hint of 540 the dialog
    // stays at 620, so switching types does not undo a width the user chose.
    resizeWithinScreen(this, std::max(width(), sizeHint().width()));
    updatePreview();
}

// Changes the visibility alone. The tick survives a change from dim to hide and back, and
// applyForm ignores it while the action is not "dim".
void FilterFormDialog::updateSuppressVisibility()
{
    m_suppressBox->setVisible(m_actionCombo->currentData().toString() == u"dim");
}

// Turns the form into a filter for this one event, identified by its uid and calendar together. An
// event without a uid leaves the form as it was. The title is offered as the filter's name just
// when that field is empty, so typed text is not overwritten.
void FilterFormDialog::setSpecificEvent(const Event &event)
{
    if (event.uid.isEmpty())
        return;
    m_targetUid = event.uid;
    m_targetCalendarId = event.calendarId;
    selectType(typeSpecific);
    m_specificLabel->setText(event.title.isEmpty() ? tr("(Untitled event)") : event.title);
    if (m_nameEdit->text().isEmpty() && !event.title.isEmpty())
        m_nameEdit->setText(event.title);
}

// Copies m_rule, which must be set, into the fields. The type comes first because it decides which
// page and conditions apply. A foreign type gets the shared fields filled and its conditions left
// unread.
void FilterFormDialog::loadRule()
{
    const FilterRule &rule = *m_rule;
    m_nameEdit->setText(rule.name);
    selectType(rule.type);

    const QJsonObject conditions = parseObject(rule.conditions);
    if (rule.type == typePattern) {
        QStringList phrases;
        for (const QJsonValue &value : conditions.value(QStringLiteral("titleContains")).toArray())
            phrases.append(value.toString());
        m_phrasesEdit->setText(phrases.join(QStringLiteral(", ")));
        m_caseSensitive->setChecked(conditions.value(QStringLiteral("caseSensitive")).toBool(false));
    } else if (rule.type == typeTime) {
        if (const auto exact = parseFilterTime(conditions.value(QStringLiteral("timeExact")).toString())) {
            m_exactTimeBox->setChecked(true);
            m_exactTime->setTime(*exact);
        }
        const QJsonObject range = conditions.value(QStringLiteral("timeRange")).toObject();
        const auto start = parseFilterTime(range.value(QStringLiteral("start")).toString());
        const auto end = parseFilterTime(range.value(QStringLiteral("end")).toString());
        // A range needs both ends; with one missing or malformed the box stays unticked and the
        // two fields stay disabled.
        if (start && end) {
            m_rangeBox->setChecked(true);
            m_rangeStart->setTime(*start);
            m_rangeEnd->setTime(*end);
        }
        for (const QJsonValue &value : conditions.value(QStringLiteral("daysOfWeek")).toArray()) {
            // A day name outside dayKeys has no button, so the lookup gives null and the name is
            // passed over.
            if (QToolButton *button = m_dayButtons.value(value.toString()))
                button->setChecked(true);
        }
        m_recurringOnly->setChecked(conditions.value(QStringLiteral("recurringOnly")).toBool(false));
    } else if (rule.type == typeSpecific) {
        // The target comes from the rule itself, not from the event looked up below, so saving
        // keeps it even when that event cannot be found.
        m_targetUid = rule.eventUid;
        m_targetCalendarId = rule.eventCalendarId;
        std::optional<Event> event;
        if (!m_targetUid.isEmpty() && !m_targetCalendarId.isEmpty() && m_parts.events)
            event = m_parts.events->getByUid(m_targetUid, m_targetCalendarId);
        const bool exists = event && !event->deletedAt && !event->title.isEmpty();
        m_specificLabel->setText(exists ? event->title : tr("(Event no longer exists)"));
    } else if (rule.type == typeAllDay) {
        m_allDayRecurringOnly->setChecked(conditions.value(QStringLiteral("recurringOnly")).toBool(false));
    }

    m_actionCombo->setCurrentIndex(rule.action == u"dim" ? 1 : 0);
    m_suppressBox->setChecked(rule.suppressReminders);
    // Called directly because setting the index to the value it already has emits no signal.
    updateSuppressVisibility();
    m_enabledBox->setChecked(rule.enabled);
}

// Splits the field at commas and drops blank parts: " standup, ,1:1 " gives "standup" and "1:1".
// An empty result makes save() refuse a pattern filter.
QStringList FilterFormDialog::phrases() const
{
    QStringList result;
    for (const QString &part : m_phrasesEdit->text().split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

// Tells whether the stored conditions may serve as the base for the form's. Always false for a new
// rule; true again once the user has switched to another type and come back.
bool FilterFormDialog::keepsLoadedType() const
{
    return m_rule && m_currentType == m_rule->type;
}

// Writes the current type's fields over `base` and leaves its other keys alone: a base with a
// locationContains entry keeps it when the title phrases change. The last branch takes whatever is
// not one of the first three types, so conditionsText keeps foreign types away from here.
QJsonObject FilterFormDialog::conditionsObject(const QJsonObject &base) const
{
    QJsonObject object = base;
    if (m_currentType == typePattern) {
        // A rule built from nothing gets these lists empty. The form has no fields for them, so an
        // existing rule keeps its own.
        if (object.isEmpty()) {
            object.insert(QStringLiteral("titleExact"), QJsonArray());
            object.insert(QStringLiteral("descriptionContains"), QJsonArray());
            object.insert(QStringLiteral("locationContains"), QJsonArray());
        }
        object.insert(QStringLiteral("runtimeType"), QStringLiteral("pattern"));
        object.insert(QStringLiteral("titleContains"), QJsonArray::fromStringList(phrases()));
        object.insert(QStringLiteral("caseSensitive"), m_caseSensitive->isChecked());
    } else if (m_currentType == typeTime) {
        object.insert(QStringLiteral("runtimeType"), QStringLiteral("time"));
        // An unticked box has to remove the key, since `base` may still hold the time stored
        // earlier. The range below works the same way.
        if (m_exactTimeBox->isChecked())
            object.insert(QStringLiteral("timeExact"), formatFilterTime(m_exactTime->time()));
        else
            object.remove(QStringLiteral("timeExact"));
        if (m_rangeBox->isChecked()) {
            object.insert(QStringLiteral("timeRange"),
                          QJsonObject{{QStringLiteral("start"), formatFilterTime(m_rangeStart->time())},
                                      {QStringLiteral("end"), formatFilterTime(m_rangeEnd->time())}});
        } else {
            object.remove(QStringLiteral("timeRange"));
        }
        // Walks dayKeys instead of the order of the clicks, so ticking Friday and then Monday
        // still gives "mon", "fri". No ticked day gives an empty list.
        QJsonArray days;
        for (const QString &day : dayKeys) {
            if (m_dayButtons.value(day)->isChecked())
                days.append(day);
        }
        object.insert(QStringLiteral("daysOfWeek"), days);
        object.insert(QStringLiteral("recurringOnly"), m_recurringOnly->isChecked());
    } else if (m_currentType == typeSpecific) {
        object.insert(QStringLiteral("runtimeType"), QStringLiteral("specific"));
    } else {
        object.insert(QStringLiteral("runtimeType"), QStringLiteral("allDay"));
        object.insert(QStringLiteral("recurringOnly"), m_allDayRecurringOnly->isChecked());
    }
    return object;
}

// Picks the base for the conditions. A new rule, or one switched to another type, starts from an
// empty object, so keys of the old type do not carry over. With the loaded type unchanged, the
// fields are merged into `storedConditions`.
QString FilterFormDialog::conditionsText(const QString &storedConditions) const
{
    if (!keepsLoadedType())
        return QString::fromUtf8(QJsonDocument(conditionsObject(QJsonObject())).toJson(QJsonDocument::Compact));
    // A type this form does not know: its conditions are not the form's to rewrite.
    if (!typeKeys.contains(m_currentType))
        return storedConditions;
    return QString::fromUtf8(
        QJsonDocument(conditionsObject(parseObject(storedConditions))).toJson(QJsonDocument::Compact));
}

// The calendar ids as a JSON array. A specific-event rule gets an empty one, because its calendar
// is stored in eventCalendarId; for the rest, the ticks are combined with the scope the rule was
// loaded with.
QString FilterFormDialog::scopeText() const
{
    if (m_currentType == typeSpecific)
        return QStringLiteral("[]");
    return CalendarCheckList::toJson(CalendarCheckList::scope(m_calendarList, m_storedScope));
}

// The one clock for both the preview window and the timestamps of a save, so a replaced `now`
// moves them together.
QDateTime FilterFormDialog::currentTime() const
{
    return m_parts.now ? m_parts.now() : QDateTime::currentDateTime();
}

// Builds a rule from the fields for the preview alone; it is not stored. It counts as enabled
// whatever the check box says, so a filter that is switched off still shows what it would match.
FilterRule FilterFormDialog::buildPreviewRule() const
{
    FilterRule rule;
    rule.id = QStringLiteral("__preview");
    rule.type = m_currentType;
    rule.enabled = true;
    rule.calendarIds = scopeText();
    rule.conditions = conditionsText(m_rule ? m_rule->conditions : QString());
    rule.action = m_actionCombo->currentData().toString();
    rule.priority = 100;
    if (m_currentType == typeSpecific) {
        rule.eventUid = m_targetUid;
        rule.eventCalendarId = m_targetCalendarId;
    }
    return rule;
}

// Starting a running timer begins its wait again: changes at 0, 60 and 120 ms lead to one preview
// at about 220 ms.
void FilterFormDialog::updatePreview()
{
    if (!m_previewLabel)
        return;
    m_previewTimer->start();
}

// Refills the cache with occurrences that do not depend on the fields, so typing in the form
// reuses them without a new read. With neither a reader nor an event store the list is empty.
void FilterFormDialog::readPreviewOccurrences()
{
    // The date is taken in local time, because the UTC date can differ: 23:30 UTC on the 1st is
    // already the 2nd at UTC+2.
    const LocalDays days = localDays(currentTime().toLocalTime().date(), previewDays);
    const QDateTime &from = days.start;
    const QDateTime &to = days.end;
    QList<Event> events;
    if (m_parts.readEvents)
        events = m_parts.readEvents(from, to);
    else if (m_parts.events)
        events = m_parts.events->getInRange(from, to, {});
    // Recurring events are expanded before the rule is applied, so it is tested against their
    // occurrences, and the total in the preview text counts those.
    m_previewOccurrences = expandRecurrences(events, from, to);
    m_previewStale = false;
}

// Reads the occurrences again if they are stale, applies the one temporary rule and puts the count
// with up to three titles into the label.
void FilterFormDialog::computePreview()
{
    // The constructor and previewText call this directly, so a pending timer would repeat the same
    // work.
    m_previewTimer->stop();
    if (m_previewStale)
        readPreviewOccurrences();
    if (m_previewOccurrences.isEmpty()) {
        m_previewLabel->setText(tr("No events in the next 30 days to preview against."));
        return;
    }

    const FilterRule rule = buildPreviewRule();
    const FilteredEvents result = applyFilterRules(m_previewOccurrences, {rule});
    const auto matched = result.hiddenCount + result.dimmedIds.size();
    const QString verb = rule.action == u"hide" ? tr("hide") : tr("dim");

    // An occurrence is an example when its series was dimmed, or hidden with no occurrence kept.
    QStringList examples;
    if (matched > 0) {
        // The result has no list of what was hidden, so it is worked out from what was kept. If
        // two occurrences share the id "s" and one of them is hidden, "s" is still in this set and
        // neither becomes an example.
        QSet<QString> keptIds;
        if (result.hiddenCount > 0) {
            keptIds.reserve(result.events.size());
            for (const Event &event : result.events)
                keptIds.insert(event.id);
        }
        for (const Event &occurrence : std::as_const(m_previewOccurrences)) {
            if (result.dimmedIds.contains(occurrence.id) || (result.hiddenCount > 0 && !keptIds.contains(occurrence.id)))
                examples.append(occurrence.title.isEmpty() ? tr("(Untitled)") : occurrence.title);
            // Checked after each occurrence, so the loop ends as soon as the third title is in.
            if (examples.size() == previewExamples)
                break;
        }
    }

    QString text = tr("Would %1 %2 of %3 events in the next 30 days.")
                       .arg(verb, QString::number(matched), QString::number(m_previewOccurrences.size()));
    // The counts are already filled in, and the titles go through an arg() call of their own, so a
    // "%1" inside a title stays as it is.
    if (!examples.isEmpty())
        text += QStringLiteral("  ") + tr("e.g. %1").arg(examples.join(QStringLiteral(", ")));
    m_previewLabel->setText(text);
}

// Returns the text for the fields as they are now, without waiting for the timer; with nothing
// pending or stale, the label is already current.
QString FilterFormDialog::previewText()
{
    if (m_previewTimer->isActive() || m_previewStale)
        computePreview();
    return m_previewLabel->text();
}

namespace {

// Equal text settles it without parsing. Otherwise the parsed values are compared, so spacing and
// the order of object keys do not count as a change, while the order of array elements does.
bool sameJson(const QString &a, const QString &b)
{
    return a == b || QJsonDocument::fromJson(a.toUtf8()) == QJsonDocument::fromJson(b.toUtf8());
}

// The parts of a rule the form edits, as a save compares and writes them.
QList<FormPart<FilterRule>> filterPatchParts()
{
    using R = FilterRule;
    // Each entry holds a label, a comparison and a copy. Names are compared trimmed because
    // applyForm trims them: a rule stored as " Lunch " and saved untouched does not count as
    // renamed.
    return {
        {FilterFormDialog::tr("Name"), [](const R &a, const R &b) { return a.name.trimmed() == b.name.trimmed(); },
         [](R &to, const R &from) { to.name = from.name; }},
        {FilterFormDialog::tr("Enabled"), [](const R &a, const R &b) { return a.enabled == b.enabled; },
         [](R &to, const R &from) { to.enabled = from.enabled; }},
        {FilterFormDialog::tr("Conditions"),
         [](const R &a, const R &b) {
             // Type, conditions and target event form one part because they depend on each other;
             // copied singly, they could leave a rule of type "time" with the conditions of a
             // pattern.
             return a.type == b.type && sameJson(a.conditions, b.conditions) && a.eventUid == b.eventUid
                 && a.eventCalendarId == b.eventCalendarId;
         },
         [](R &to, const R &from) {
             to.type = from.type;
             to.conditions = from.conditions;
             to.eventUid = from.eventUid;
             to.eventCalendarId = from.eventCalendarId;
         }},
        {FilterFormDialog::tr("Action"),
         [](const R &a, const R &b) { return a.action == b.action && a.suppressReminders == b.suppressReminders; },
         [](R &to, const R &from) {
             // Copied together because applyForm allows suppressed reminders just for "dim"; the
             // flag alone could end up on a rule that hides.
             to.action = from.action;
             to.suppressReminders = from.suppressReminders;
         }},
        {FilterFormDialog::tr("Calendars"), [](const R &a, const R &b) { return sameJson(a.calendarIds, b.calendarIds); },
         [](R &to, const R &from) { to.calendarIds = from.calendarIds; }},
    };
}

} // namespace

// Lays the form's fields over `row` and returns it. What the form has no field for, such as id,
// createdAt and priority, passes through unchanged. `baseConditions` is kept apart from the row
// because save() may need the conditions of another version of the rule.
FilterRule FilterFormDialog::applyForm(FilterRule row, const QString &baseConditions) const
{
    row.conditions = conditionsText(baseConditions);
    row.name = m_nameEdit->text().trimmed();
    row.type = m_currentType;
    row.action = m_actionCombo->currentData().toString();
    row.enabled = m_enabledBox->isChecked();
    row.calendarIds = scopeText();
    // A tick hidden by a switch to "hide" is still set in the box, so the action is tested as
    // well.
    row.suppressReminders = row.action == u"dim" && m_suppressBox->isChecked();
    // The target is cleared for the other types, so a rule changed from a specific event to a
    // pattern does not keep pointing at that event.
    row.eventUid = m_currentType == typeSpecific ? m_targetUid : QString();
    row.eventCalendarId = m_currentType == typeSpecific ? m_targetCalendarId : QString();
    return row;
}

// Checks the input, then updates the stored row or inserts a new one, and closes the form on
// success. Needs m_parts.filterRules to be set. Each early return leaves the form open.
void FilterFormDialog::save()
{
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        DialogMessages::warning(this, tr("Name required"), tr("Please enter a name for the filter."));
        m_nameEdit->setFocus();
        return;
    }
    // Tested for the pattern type alone: a foreign type shows the same page, but its conditions do
    // not come from this field.
    if (m_currentType == typePattern && phrases().isEmpty()) {
        DialogMessages::warning(this, tr("No patterns"), tr("Add at least one phrase to \"Title contains\"."));
        m_phrasesEdit->setFocus();
        return;
    }
    if (m_currentType == typeSpecific && (m_targetUid.isEmpty() || m_targetCalendarId.isEmpty())) {
        DialogMessages::warning(this, tr("No event selected"),
                                tr("Specific-event filters need to be created from an event's right-click menu — "
                                   "that's how the rule learns which event to match."));
        return;
    }

    // An edit lands on the row as it is stored now; one deleted meanwhile comes back as a new rule.
    const QDateTime now = currentTime().toUTC();
    std::optional<FilterRule> stored;
    if (m_rule)
        stored = m_parts.filterRules->getById(m_rule->id);
    // False for a new rule, for one whose row is gone and for one whose row is marked as deleted;
    // these three are inserted.
    const bool updating = stored && !stored->deletedAt;
    FilterRule row;
    if (updating) {
        // Only the parts the user changed, over the rule as stored now; a part changed elsewhere
        // meanwhile too (a sync, the list's switch) is the user's choice.
        const bool sameStoredType = stored->type == m_rule->type;
        // What the form makes of the rule as it was opened. Compared with m_rule, it shows what
        // the user changed.
        const FilterRule mine = applyForm(*m_rule, m_rule->conditions);
        // The same input over the row as stored now, so condition keys added elsewhere meanwhile
        // are kept. If the type was changed elsewhere, the stored conditions belong to that other
        // type, and those of the opened rule serve as the base.
        const FilterRule mineOverStored = applyForm(*stored, sameStoredType ? stored->conditions : m_rule->conditions);
        const std::optional<QList<FormPart<FilterRule>>> patch =
            partsToWrite(this, filterPatchParts(), *m_rule, mine, stored, mineOverStored);
        // No patch means the save does not go ahead; nothing has been written at this point.
        if (!patch)
            return;
        // Starting from the stored row keeps what was changed elsewhere: if the user renamed the
        // filter while its action was changed by a sync, the new name is copied and the new action
        // stays.
        row = *stored;
        copyParts(*patch, row, mineOverStored);
    } else {
        // Starting from the opened rule keeps values without a field in the form, such as its
        // priority.
        if (m_rule)
            row = *m_rule;
        // A new id, because the deleted row may still be in the store under the old one.
        row.id = newId();
        row.createdAt = now;
        row.deletedAt.reset();
        row = applyForm(row, m_rule ? m_rule->conditions : QString());
    }
    // Set for updates and inserts alike, together with the new updatedAt, so neither path leaves
    // an older status on the changed row.
    row.syncStatus = SyncStatus::Pending;
    row.updatedAt = now;

    const bool written = updating ? m_parts.filterRules->update(row) : m_parts.filterRules->insert(row);
    if (!written) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save the filter."));
        return;
    }
    accept();
}

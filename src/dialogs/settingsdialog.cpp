/*
 * Builds a preferences page, fills it from the stored settings and, on OK, writes back the keys
 * whose text has to change. Theme, accent and font scale take another path: they go to the
 * ThemeManager as soon as they are picked, and rejecting the dialog puts the opening ones back.
 * The constructor creates the widgets, reads the values, takes one snapshot of the stored texts
 * and one of the shown texts, and only then connects the theme and font combos. On OK these
 * snapshots are compared with the widgets and with a fresh read of the store, which tells the
 * user's changes from those stored meanwhile. The entry that opens the program at login is kept
 * outside the preferences and handled last.
 */
#include "dialogs/settingsdialog.h"

#include "account/client.h"
#include "app/calendarlabel.h"
#include "app/shellintegration.h"
#include "dialogs/dialogmessages.h"
#include "editors/formpatch.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"
#include "theme/screenfit.h"
#include "theme/wheelguard.h"
#include "theme/theme.h"
#include "theme/thememanager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The keys tie four places together: readValues() reads them, shownTexts() and savedKeys() list
// them, and preferenceParts() groups them. A new setting needs its key in all four.
const QString weekStartKey = QStringLiteral("ui/weekStartDay");
const QString workdayStartKey = QStringLiteral("ui/workdayStart");
const QString workdayEndKey = QStringLiteral("ui/workdayEnd");
const QString weekNumbersKey = QStringLiteral("ui/showWeekNumbers");
const QString defaultCalendarKey = QStringLiteral("ui/defaultCalendarId");
const QString defaultTaskCalendarKey = QStringLiteral("ui/defaultTaskCalendarId");
const QString timeFormatKey = QStringLiteral("ui/timeFormat");
const QString weatherEnabledKey = QStringLiteral("weather/enabled");
const QString closeToTrayKey = QStringLiteral("ui/closeToTray");
const QString startMinimizedKey = QStringLiteral("ui/startMinimized");
const QString taskDropKey = QStringLiteral("ui/taskDropAction");
const QString syncFiltersKey = QStringLiteral("config/sync/filters");
const QString syncViewsKey = QStringLiteral("config/sync/views");
const QString syncTemplatesKey = QStringLiteral("config/sync/templates");
const QString syncAccountsKey = QStringLiteral("config/sync/accounts");
const QString syncSettingsKey = QStringLiteral("config/sync/settings");
// Takes the place of a calendar id in both default-calendar combos and is stored like one, so no
// calendar may have this text as its id.
const QString lastUsedCalendar = QStringLiteral("__last_used__");

// Used both for filling the hour boxes and as the texts of absent keys, so that the two agree when
// nothing is stored.
constexpr int defaultWorkdayStart = 8;
constexpr int defaultWorkdayEnd = 18;
// Percentages, paired by index with the five size names in buildAppearance(); both lists and the
// loop's count there have to change together.
constexpr int fontScales[] = {85, 100, 115, 130, 150};

// The one form in which check boxes are compared and stored. Shown texts and absent texts both go
// through it, so an untouched box with no stored value compares as equal.
QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A key OK writes and the text it stands for while it is absent.
struct SavedKey
{
    // A reference, not a copy: it may only be bound to the key constants above, which live as long
    // as the program. A temporary would leave it dangling.
    const QString &key;
    QString absentText;
};

// Every key OK writes, in the order it writes them.
const QList<SavedKey> &savedKeys()
{
    // Each absent text has to match the fallback that readValues() gives for the same key. If this
    // list said "8" for the workday start and the box fell back to 9, save() would take the stored
    // value for one the dialog could not show and write "9" though the user changed nothing.
    static const QList<SavedKey> keys = {
        {weekStartKey, QStringLiteral("0")},
        {workdayStartKey, QString::number(defaultWorkdayStart)},
        {workdayEndKey, QString::number(defaultWorkdayEnd)},
        {weekNumbersKey, boolText(false)},
        {defaultCalendarKey, QString()},
        {defaultTaskCalendarKey, QString()},
        {timeFormatKey, QStringLiteral("12")},
        {weatherEnabledKey, boolText(false)},
        {syncFiltersKey, boolText(true)},
        {syncViewsKey, boolText(true)},
        {syncTemplatesKey, boolText(true)},
        {syncAccountsKey, boolText(true)},
        {syncSettingsKey, boolText(true)},
        {closeToTrayKey, boolText(true)},
        {startMinimizedKey, boolText(false)},
        {taskDropKey, QStringLiteral("ask")},
    };
    return keys;
}

// The settings as texts by key, as the dialog writes them.
using PreferenceTexts = QHash<QString, QString>;

// A part of the preferences as the dialog names it: the keys of one control (both workday
// hours together, as the end follows the start).
FormPart<PreferenceTexts> preferencePart(const QString &label, const QStringList &keys)
{
    // Both functions hold their own copy of the key list, as the part is used after this call has
    // returned. The first tells whether two sets of texts agree on all the keys, the second copies
    // them. Hours of 8 to 18 against 9 to 18 therefore differ as one part, and copying takes start
    // and end together.
    return {label,
            [keys](const PreferenceTexts &a, const PreferenceTexts &b) {
                return std::all_of(keys.cbegin(), keys.cend(),
                                   [&](const QString &key) { return a.value(key) == b.value(key); });
            },
            [keys](PreferenceTexts &to, const PreferenceTexts &from) {
                for (const QString &key : keys)
                    to.insert(key, from.value(key));
            }};
}

// Every key of savedKeys() has to be in one of these parts. save() starts from the stored texts
// and takes over only the parts it is told to write, so a key missing here would never reach the
// store. The labels are the texts of the controls, so that both are translated alike.
QList<FormPart<PreferenceTexts>> preferenceParts()
{
    // The task-drop row's label ends with a colon of its own.
    QString taskDrop = SettingsDialog::tr("Drop a task onto the calendar:").trimmed();
    // A translation may end with the full-width colon U+FF1A or put a space before its colon,
    // which is why the text is trimmed again after each cut: "Tâche :" becomes "Tâche". Each round
    // shortens the text, so the loop ends.
    while (taskDrop.endsWith(u':') || taskDrop.endsWith(QChar(0xFF1A)))
        taskDrop = taskDrop.chopped(1).trimmed();
    return {
        preferencePart(SettingsDialog::tr("Week starts on"), {weekStartKey}),
        preferencePart(SettingsDialog::tr("Workday hours"), {workdayStartKey, workdayEndKey}),
        preferencePart(SettingsDialog::tr("Show week numbers in mini-cal"), {weekNumbersKey}),
        preferencePart(SettingsDialog::tr("Default for new events"), {defaultCalendarKey}),
        preferencePart(SettingsDialog::tr("Default for new tasks"), {defaultTaskCalendarKey}),
        preferencePart(SettingsDialog::tr("Time format"), {timeFormatKey}),
        preferencePart(SettingsDialog::tr("Show weather in calendar headers"), {weatherEnabledKey}),
        preferencePart(SettingsDialog::tr("Filters"), {syncFiltersKey}),
        preferencePart(SettingsDialog::tr("Calendar groups"), {syncViewsKey}),
        preferencePart(SettingsDialog::tr("Event templates"), {syncTemplatesKey}),
        preferencePart(SettingsDialog::tr("Account credentials (CalDAV servers and tokens)"), {syncAccountsKey}),
        preferencePart(SettingsDialog::tr("App preferences (theme, time format, etc.)"), {syncSettingsKey}),
        preferencePart(SettingsDialog::tr("Close to tray"), {closeToTrayKey}),
        preferencePart(SettingsDialog::tr("Start minimized to tray"), {startMinimizedKey}),
        preferencePart(taskDrop, {taskDropKey}),
    };
}

// The form has no parent yet; the page layout it is added to takes it over.
QFormLayout *sectionForm()
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);
    return form;
}

// Stacks the check boxes of a section. It has no parent until it is added to the form as a row
// across both columns.
QVBoxLayout *sectionColumn()
{
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    return column;
}

// Selects the item that carries `data`, or the first item when none does, so the order in which a
// combo is filled decides its fallback. A stored week start of 9 shows "System default", for
// example; save() notices that the shown text then differs from the stored one.
void selectData(QComboBox *combo, const QVariant &data)
{
    const int index = combo->findData(data);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// The theme colour a widget of the dialog is drawn in, by its "themeRole" property; read again
// whenever the theme changes.
const char themeRoleProperty[] = "themeRole";

// Gives the widget the current theme's colour for its role. The style sheet set here replaces the
// one the widget had, so a widget with a role must not carry a style sheet of its own. "accent"
// and "link" share a colour; "link" also aligns the button's text to the left.
void applyThemeRole(QWidget *widget)
{
    const QString role = widget->property(themeRoleProperty).toString();
    QColor color;
    QString style;
    if (role == QLatin1String("accent") || role == QLatin1String("link")) {
        color = Theme::accent();
        style = role == QLatin1String("accent") ? QStringLiteral("color: %1;")
                                                : QStringLiteral("QPushButton { color: %1; text-align: left; }");
    } else if (role == QLatin1String("separator")) {
        color = Theme::border();
        style = QStringLiteral("color: %1;");
    } else if (role == QLatin1String("muted")) {
        color = Theme::textMuted();
        style = QStringLiteral("color: %1;");
    } else {
        // A widget without a known role keeps its palette and style sheet.
        return;
    }
    // Labels and frames draw with WindowText, buttons with ButtonText; setting both lets one
    // function serve all of them.
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole colorRole : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(colorRole, color);
    widget->setPalette(palette);
    widget->setStyleSheet(style.arg(color.name()));
}

// The role stays on the widget as a property, which is how changeEvent() finds it again after a
// theme change. It has to be set before the colour is applied, as applyThemeRole() reads it from
// there.
void setThemeRole(QWidget *widget, const char *role)
{
    widget->setProperty(themeRoleProperty, QString::fromLatin1(role));
    applyThemeRole(widget);
}

// A whole hour of the day in the clock the dialog's time format names: "8:00 AM" or "8:00";
// 24, the end of the day, is "12:00 AM" or "24:00". Typed hours are read in either clock.
class HourSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    void setTwelveHour(bool twelveHour)
    {
        // Set first, because setSuffix() below has the text written by textFromValue(), which
        // reads this flag.
        m_twelveHour = twelveHour;
        // Writes the text anew and forgets the size kept for the old one.
        setSuffix(QString());
    }

protected:
    QString textFromValue(int value) const override
    {
        if (!m_twelveHour)
            return QStringLiteral("%1:00").arg(value);
        // QTime has no hour 24, so the end of the day is written as midnight: 24 % 24 is 0, which
        // gives "12:00 AM". A value of 0 gives the same text, but the end box starts at 1 and the
        // start box ends at 23, so within one box the text stands for one value.
        return locale().toString(QTime(value % 24, 0), QStringLiteral("h:mm AP"));
    }

    // Text that names no whole hour leaves the value as it was: with 9 in the box, "9:30" stays 9.
    int valueFromText(const QString &text) const override { return hourOf(text).value_or(value()); }

    // Never answers Invalid, since the box would then refuse the keystroke and a half-typed "10:"
    // could not be entered. Such text is Intermediate until it can be read.
    QValidator::State validate(QString &text, int &) const override
    {
        return hourOf(text) ? QValidator::Acceptable : QValidator::Intermediate;
    }

private:
    // Tries the formats in turn and takes the first that gives a full hour within the box's range.
    // "8 PM" is read by "h AP" as 20, "13:00" fails the AM/PM formats and is read by "H:mm" as 13,
    // and a bare "8" is read by "H". "8:30" matches a format but has minutes, so it gives no hour.
    std::optional<int> hourOf(const QString &text) const
    {
        const QString typed = text.trimmed();
        for (const QString &format : {QStringLiteral("h:mm AP"), QStringLiteral("h AP"), QStringLiteral("h:mmAP"),
                                      QStringLiteral("hAP"), QStringLiteral("H:mm"), QStringLiteral("H")}) {
            // The same locale writes the text in textFromValue(), so the box can read its own AM
            // and PM texts back.
            const QTime time = locale().toTime(typed, format);
            if (!time.isValid() || time.minute() != 0)
                continue;
            // Midnight typed into a box that reaches 24 is the end of the day.
            const int hour = time.hour() == 0 && maximum() == 24 ? 24 : time.hour();
            if (hour >= minimum() && hour <= maximum())
                return hour;
        }
        // "24:00" is no valid QTime, so no format above reads it, yet textFromValue() writes it
        // for 24 in the 24-hour clock. Without this line the box could not read its own text.
        if (typed == QLatin1String("24:00") && maximum() == 24)
            return 24;
        // No hour: validate() then reports unfinished text and valueFromText() keeps the value.
        return std::nullopt;
    }

    bool m_twelveHour = false;
};

} // namespace

// The preferences, accounts and calendars in `parts` are used without a test and have to be set.
// The theme, the account client and the functions may be missing. The steps below depend on their
// order: widgets, values, snapshots, then the connections that apply changes.
SettingsDialog::SettingsDialog(const SettingsDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Preferences"));
    setModal(true);
    setMinimumSize(560, 600);

    // The opening appearance is noted before anything can change it; restoreAppearance() goes back
    // to these three values.
    m_openingMode = m_parts.theme ? m_parts.theme->mode() : QStringLiteral("system");
    m_openingAccent = Theme::accentOverride();
    m_openingFontScale = m_parts.theme ? m_parts.theme->fontScale() : Theme::fontScale();
    // A stored accent that is no colour shows the theme's own; it stays stored until the user
    // picks or clears one.
    const QColor openingAccent = QColor::fromString(m_openingAccent);
    // The name is normalised, so "red" becomes "#ff0000". The opening text itself is kept apart in
    // m_openingAccent.
    m_workingAccent = openingAccent.isValid() ? openingAccent.name() : QString();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scrollFormsWithTheWheel(scroll);
    auto *content = new QWidget(scroll);
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(16, 16, 16, 16);
    // One form for every section, so that all labels share one column and all fields start at
    // one x; headers, separators and check-box lists span both columns.
    QFormLayout *sections = sectionForm();
    // These calls create empty or unset controls in the order in which the sections appear.
    // readValues() fills them and needs all of them to exist.
    buildAppearance(sections);
    buildCalendar(sections);
    buildTime(sections);
    buildWeather(sections);
    buildStartup(sections);
    buildTasks(sections);
    buildSync(sections);
    // Also moves the controls, created as children of the dialog, under `content`; the search for
    // combo boxes below finds them only after this.
    page->addLayout(sections);
    page->addStretch(1);
    // A long item (a calendar's name, a translated choice) is elided in the closed box instead of
    // widening the page past the dialog.
    for (QComboBox *combo : content->findChildren<QComboBox *>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(16, 12, 16, 12);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, footer);
    footerLayout->addWidget(buttons);
    outer->addWidget(footer);
    // Goes to save() rather than accept(): the dialog closes only once everything has been stored.
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signal comes for Cancel, Escape and closing the window alike, so each of them undoes the
    // appearance shown so far.
    connect(this, &QDialog::rejected, this, &SettingsDialog::restoreAppearance);

    readValues();
    refreshAccentButton();
    // The two snapshots differ where the dialog cannot show what is stored: a week start stored as
    // "9" is "9" here and "0" in the shown texts. save() needs both to tell such a value from a
    // change by the user.
    m_openingStored = storedTexts();
    m_openingShown = shownTexts();

    // Connected only now: reading the values writes nothing.
    connect(m_themeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_parts.theme)
            m_parts.theme->setMode(m_themeCombo->currentData().toString());
    });
    // Like the theme, the font scale takes effect at once and has no entry in savedKeys(). OK
    // leaves it as it is, and rejecting the dialog takes it back.
    connect(m_fontSizeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_parts.theme)
            m_parts.theme->setFontScale(m_fontSizeCombo->currentData().toInt(), true);
    });
    // Within the screen's free area, frame included, also on a small laptop screen.
    QSize size(640, 720);
    if (const QScreen *shown = openingScreen(this)) {
        size = size.boundedTo(QSize(shown->availableGeometry().width(), usableWindowHeight(shown)));
        // The minimum has to give way too. With a usable height of 560, the fixed minimum of 600
        // would otherwise keep the dialog taller than the screen allows.
        setMinimumSize(minimumSize().boundedTo(size));
    }
    resize(size.expandedTo(minimumSize()));
    widenForContent();
    // A larger font picked here widens the page: the dialog grows with it, within the screen,
    // once the page has taken the new font (queued behind the font and style changes).
    if (m_parts.theme)
        connect(m_parts.theme, &ThemeManager::fontScaleChanged, this, &SettingsDialog::widenForContent,
                Qt::QueuedConnection);
}

// Only ever makes the dialog wider: after a change back to a smaller font the width stays, and the
// height is never touched.
void SettingsDialog::widenForContent()
{
    // The scroll bar's width is counted even while the bar is hidden, so that the page still fits
    // when it appears. A page of 700, no frame and a bar of 15 need 715: a dialog 640 wide grows
    // to 715, or to 700 on a screen that has no more.
    const int needed = m_scroll->widget()->minimumSizeHint().width() + 2 * m_scroll->frameWidth()
        + m_scroll->verticalScrollBar()->sizeHint().width();
    if (needed <= width())
        return;
    const QScreen *shown = openingScreen(this);
    resize(shown ? std::min(needed, shown->availableGeometry().width()) : needed, height());
}

SettingsDialog::~SettingsDialog() = default;

QLabel *SettingsDialog::sectionHeader(const QString &title)
{
    auto *label = new QLabel(title);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    // A font sized in pixels reports a point size of -1; it only becomes bold.
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + 1);
    label->setFont(font);
    setThemeRole(label, "accent");
    return label;
}

// A plain line is drawn in the widget's foreground colour, so the role's colour is the colour of
// the line.
QFrame *SettingsDialog::sectionSeparator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    setThemeRole(line, "separator");
    return line;
}

void SettingsDialog::buildAppearance(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Appearance")));

    m_themeCombo = new QComboBox(this);
    // The item data are the mode names handed to ThemeManager::setMode(). "System" comes first and
    // is thus shown for a mode that no item names.
    m_themeCombo->addItem(tr("System"), QStringLiteral("system"));
    m_themeCombo->addItem(tr("Light"), QStringLiteral("light"));
    m_themeCombo->addItem(tr("Dark"), QStringLiteral("dark"));
    form->addRow(tr("&Theme"), m_themeCombo);

    auto *accentRow = new QHBoxLayout;
    accentRow->setSpacing(8);
    m_accentButton = new QToolButton(this);
    m_accentButton->setObjectName(QStringLiteral("accentSwatch"));
    m_accentButton->setFixedSize(28, 28);
    m_accentButton->setCursor(Qt::PointingHandCursor);
    connect(m_accentButton, &QToolButton::clicked, this, &SettingsDialog::pickAccentColor);
    m_defaultAccentButton = new QPushButton(tr("Use default"), this);
    m_defaultAccentButton->setFlat(true);
    m_defaultAccentButton->setCursor(Qt::PointingHandCursor);
    // A push button in a dialog is auto-default and would take Enter over from OK while it has the
    // focus.
    m_defaultAccentButton->setAutoDefault(false);
    setThemeRole(m_defaultAccentButton, "accent");
    connect(m_defaultAccentButton, &QPushButton::clicked, this, &SettingsDialog::useDefaultAccent);
    accentRow->addWidget(m_accentButton);
    accentRow->addWidget(m_defaultAccentButton);
    accentRow->addStretch(1);
    form->addRow(tr("Accent color"), accentRow);

    m_fontSizeCombo = new QComboBox(this);
    const QString sizeNames[] = {tr("Small"), tr("Default"), tr("Medium"), tr("Large"), tr("X-Large")};
    for (int i = 0; i < 5; ++i)
        m_fontSizeCombo->addItem(sizeNames[i], fontScales[i]);
    form->addRow(tr("&Font size"), m_fontSizeCombo);

    form->addRow(sectionSeparator());
}

void SettingsDialog::buildCalendar(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Calendar")));

    m_weekStartCombo = new QComboBox(this);
    // The index is the stored number: 0 leaves the choice to the system, 1 to 7 are Monday to
    // Sunday as in Qt::DayOfWeek.
    const QString dayNames[] = {tr("System default"), tr("Monday"), tr("Tuesday"), tr("Wednesday"),
                                tr("Thursday"),       tr("Friday"), tr("Saturday"), tr("Sunday")};
    for (int day = 0; day <= 7; ++day)
        m_weekStartCombo->addItem(dayNames[day], day);
    form->addRow(tr("Week starts on"), m_weekStartCombo);

    auto *hoursRow = new QHBoxLayout;
    hoursRow->setContentsMargins(0, 0, 0, 0);
    // The ranges are shifted by an hour, so every start has a possible end: a start of 23 still
    // leaves 24. The boxes do not limit each other while the user types; shownTexts() puts the end
    // after the start. A maximum of 24 is also how a box knows that midnight means the end of the
    // day.
    m_workdayStartBox = new HourSpinBox(this);
    m_workdayStartBox->setRange(0, 23);
    m_workdayEndBox = new HourSpinBox(this);
    m_workdayEndBox->setRange(1, 24);
    hoursRow->addWidget(m_workdayStartBox);
    hoursRow->addWidget(new QLabel(tr("to"), this));
    hoursRow->addWidget(m_workdayEndBox);
    hoursRow->addStretch(1);
    form->addRow(tr("Workday hours"), hoursRow);

    m_weekNumbersBox = new QCheckBox(tr("Show week numbers in mini-cal"), this);
    form->addRow(QString(), m_weekNumbersBox);

    // Both calendar combos stay empty here; fillCalendarCombo() gives them their items when the
    // values are read.
    m_defaultEventCalendarCombo = new QComboBox(this);
    form->addRow(tr("Default for new events"), m_defaultEventCalendarCombo);
    m_defaultTaskCalendarCombo = new QComboBox(this);
    form->addRow(tr("Default for new tasks"), m_defaultTaskCalendarCombo);

    form->addRow(sectionSeparator());
}

// Changes only how the hours are written, not their values. Any format other than "24" counts as
// the 12-hour clock. The cast holds because buildCalendar() creates both boxes as HourSpinBox; a
// box of another type must not be put in their place.
void SettingsDialog::showHoursInClock()
{
    const bool twelveHour = m_timeFormatCombo->currentData().toString() != QLatin1String("24");
    for (QSpinBox *box : {m_workdayStartBox, m_workdayEndBox})
        static_cast<HourSpinBox *>(box)->setTwelveHour(twelveHour);
}

void SettingsDialog::buildTime(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Time")));
    m_timeFormatCombo = new QComboBox(this);
    m_timeFormatCombo->addItem(tr("12-hour (1:30 PM)"), QStringLiteral("12"));
    m_timeFormatCombo->addItem(tr("24-hour (13:30)"), QStringLiteral("24"));
    form->addRow(tr("Time format"), m_timeFormatCombo);
    // The workday hours are written in the clock chosen here, as soon as it is chosen.
    connect(m_timeFormatCombo, &QComboBox::currentIndexChanged, this, &SettingsDialog::showHoursInClock);
    form->addRow(sectionSeparator());
}

void SettingsDialog::buildWeather(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Weather")));
    QVBoxLayout *column = sectionColumn();
    m_weatherBox = new QCheckBox(tr("Show weather in calendar headers"), this);
    column->addWidget(m_weatherBox);
    auto *configure = new QPushButton(tr("Configure location and units…"), this);
    configure->setFlat(true);
    configure->setCursor(Qt::PointingHandCursor);
    configure->setAutoDefault(false);
    setThemeRole(configure, "link");
    connect(configure, &QPushButton::clicked, this, [this] {
        if (!m_parts.openWeatherSettings)
            return;
        // The setting is read again right after this call, so the function has to return only when
        // the weather dialog is done.
        m_parts.openWeatherSettings(this);
        // Replaces a tick that was made here but not yet saved with the stored value.
        m_weatherBox->setChecked(m_parts.preferences->getBool(weatherEnabledKey, false));
        // What the weather dialog stored is what this one showed since.
        const QString shown = boolText(m_weatherBox->isChecked());
        // Both snapshots move along. If they kept "0" while the box now shows "1", save() would
        // take the difference for a change the user made here.
        m_openingStored.insert(weatherEnabledKey, shown);
        m_openingShown.insert(weatherEnabledKey, shown);
    });
    column->addWidget(configure, 0, Qt::AlignLeft);
    form->addRow(column);
    form->addRow(sectionSeparator());
}

// "Open at login" has no key in savedKeys(): its state is the login entry itself, which save()
// handles apart from the other two boxes.
void SettingsDialog::buildStartup(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Startup")));
    QVBoxLayout *column = sectionColumn();
    m_openAtLoginBox = new QCheckBox(tr("Open at login"), this);
    m_openAtLoginBox->setToolTip(tr("Launch Velmora Calendar to the system tray when you log in so calendars keep "
                                    "syncing without you needing to open the window."));
    m_closeToTrayBox = new QCheckBox(tr("Close to tray"), this);
    m_closeToTrayBox->setToolTip(tr("When enabled, clicking the window's close button hides the window to the system "
                                    "tray instead of quitting. Use File → Quit to actually exit."));
    m_startMinimizedBox = new QCheckBox(tr("Start minimized to tray"), this);
    m_startMinimizedBox->setToolTip(tr("Launch directly to the tray without showing the window — pair with Open at "
                                       "login for a fully background-running app."));
    column->addWidget(m_openAtLoginBox);
    column->addWidget(m_closeToTrayBox);
    column->addWidget(m_startMinimizedBox);
    form->addRow(column);
    form->addRow(sectionSeparator());
}

void SettingsDialog::buildTasks(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Tasks")));
    m_taskDropCombo = new QComboBox(this);
    m_taskDropCombo->addItem(tr("Ask me each time"), QStringLiteral("ask"));
    m_taskDropCombo->addItem(tr("Create a new event from the task"), QStringLiteral("event"));
    m_taskDropCombo->addItem(tr("Set the task's start date"), QStringLiteral("start"));
    m_taskDropCombo->addItem(tr("Set the task's due date"), QStringLiteral("due"));
    m_taskDropCombo->setToolTip(tr("When you drag a task from the Tasks pane onto the calendar, Velmora can create a "
                                   "new event from it, fill in the task's start or due date based on where you "
                                   "dropped it, or ask you each time."));
    // preferenceParts() translates the same source text to name this row; a changed wording has to
    // be changed there as well.
    form->addRow(tr("Drop a task onto the calendar:"), m_taskDropCombo);
    form->addRow(sectionSeparator());
}

void SettingsDialog::buildSync(QFormLayout *form)
{
    form->addRow(sectionHeader(tr("Cross-device sync")));
    QVBoxLayout *column = sectionColumn();
    auto *intro = new QLabel(tr("Pick what syncs through your Velmora account to your other devices. Calendar events "
                                "from Google, Microsoft, and CalDAV servers sync directly with those services and "
                                "aren't affected by these toggles."),
                             this);
    intro->setWordWrap(true);
    setThemeRole(intro, "muted");
    column->addWidget(intro);
    m_syncFiltersBox = new QCheckBox(tr("Filters"), this);
    m_syncViewsBox = new QCheckBox(tr("Calendar groups"), this);
    m_syncTemplatesBox = new QCheckBox(tr("Event templates"), this);
    m_syncSettingsBox = new QCheckBox(tr("App preferences (theme, time format, etc.)"), this);
    m_syncAccountsBox = new QCheckBox(tr("Account credentials (CalDAV servers and tokens)"), this);
    m_syncAccountsBox->setToolTip(tr("CalDAV usernames and app passwords ride alongside the rest of the bucket so a "
                                     "new device picks up your servers without re-entering credentials."));
    for (QCheckBox *box : {m_syncFiltersBox, m_syncViewsBox, m_syncTemplatesBox, m_syncSettingsBox, m_syncAccountsBox})
        column->addWidget(box);

    auto *syncRow = new QHBoxLayout;
    syncRow->setSpacing(8);
    m_syncNowButton = new QPushButton(tr("Sync now"), this);
    m_syncNowButton->setAutoDefault(false);
    connect(m_syncNowButton, &QPushButton::clicked, this, [this] {
        if (m_parts.syncNow)
            m_parts.syncNow();
    });
    m_syncStatusLabel = new QLabel(this);
    m_syncStatusLabel->setObjectName(QStringLiteral("syncStatus"));
    m_syncStatusLabel->setWordWrap(true);
    setThemeRole(m_syncStatusLabel, "muted");
    syncRow->addWidget(m_syncNowButton);
    syncRow->addWidget(m_syncStatusLabel, 1);
    column->addLayout(syncRow);
    form->addRow(column);
}

// Fills the controls from the store and the opening appearance. It runs before the snapshots are
// taken and before the theme and font combos are connected, so nothing it selects is applied or
// counted as a change. Its fallbacks have to match the absent texts in savedKeys().
void SettingsDialog::readValues()
{
    PreferencesRepository *preferences = m_parts.preferences;

    selectData(m_themeCombo, m_openingMode);

    // A scale none of the five names is listed as its own item, so showing it changes nothing.
    if (m_fontSizeCombo->findData(m_openingFontScale) < 0)
        m_fontSizeCombo->addItem(tr("%1 %").arg(m_openingFontScale), m_openingFontScale);
    // Without the added item, a scale of 110 would select the first entry, 85, and show "Small".
    selectData(m_fontSizeCombo, m_openingFontScale);

    selectData(m_weekStartCombo, preferences->getInt(weekStartKey, 0));
    // The box limits the value to its range: a stored start of 30 shows as 23. The shown text then
    // differs from the stored one, and OK replaces it.
    m_workdayStartBox->setValue(preferences->getInt(workdayStartKey, defaultWorkdayStart));
    m_workdayEndBox->setValue(preferences->getInt(workdayEndKey, defaultWorkdayEnd));
    m_weekNumbersBox->setChecked(preferences->getBool(weekNumbersKey, false));

    fillCalendarCombo(m_defaultEventCalendarCombo, preferences->get(defaultCalendarKey, QString()));
    fillCalendarCombo(m_defaultTaskCalendarCombo, preferences->get(defaultTaskCalendarKey, QString()));

    selectData(m_timeFormatCombo, preferences->get(timeFormatKey, QStringLiteral("12")));
    // Called directly because the combo sends no signal when the stored format is the item already
    // selected.
    showHoursInClock();
    m_weatherBox->setChecked(preferences->getBool(weatherEnabledKey, false));

    // A function given in the parts takes precedence over the shell integration's own; save()
    // chooses in the same way for reading and for writing.
    m_openAtLoginBox->setChecked(m_parts.isOpenAtLoginEnabled ? m_parts.isOpenAtLoginEnabled()
                                                              : isOpenAtLoginEnabled());
    m_closeToTrayBox->setChecked(preferences->getBool(closeToTrayKey, true));
    m_startMinimizedBox->setChecked(preferences->getBool(startMinimizedKey, false));
    selectData(m_taskDropCombo, preferences->get(taskDropKey, QStringLiteral("ask")));

    m_syncFiltersBox->setChecked(preferences->getBool(syncFiltersKey, true));
    m_syncViewsBox->setChecked(preferences->getBool(syncViewsKey, true));
    m_syncTemplatesBox->setChecked(preferences->getBool(syncTemplatesKey, true));
    m_syncSettingsBox->setChecked(preferences->getBool(syncSettingsKey, true));
    m_syncAccountsBox->setChecked(preferences->getBool(syncAccountsKey, true));

    // Signed out, the boxes still show the stored choices but cannot be changed, so OK finds no
    // change by the user in them.
    const bool signedIn = isSignedIn();
    for (QCheckBox *box : {m_syncFiltersBox, m_syncViewsBox, m_syncTemplatesBox, m_syncSettingsBox, m_syncAccountsBox})
        box->setEnabled(signedIn);
    m_syncNowButton->setEnabled(signedIn && m_parts.syncNow);
    // On opening, only a running sync and a failed push are reported; in any other state the line
    // stays empty for a signed-in user.
    if (!signedIn)
        m_syncStatusLabel->setText(tr("Sign in to your Velmora account to start syncing."));
    else if (m_parts.syncNow
             && (m_parts.syncState == SettingsSyncState::Syncing || m_parts.syncState == SettingsSyncState::PushFailed))
        showSyncState(m_parts.syncState, m_parts.syncFailure);
}

// Without an account client the user counts as signed out.
bool SettingsDialog::isSignedIn() const
{
    return m_parts.accountClient && m_parts.accountClient->isAuthenticated();
}

// Offers the two fixed choices and then every calendar that can be written to, sorted by label. If
// the stored calendar was deleted or has become read-only, no item matches: the combo shows "(use
// first available)", and OK stores that choice unless the key was changed meanwhile.
void SettingsDialog::fillCalendarCombo(QComboBox *combo, const QString &storedValue)
{
    QHash<QString, QString> accountNames;
    for (const Account &account : m_parts.accounts->getAll())
        accountNames.insert(account.id, account.name);
    // Holds the label next to its calendar, so that it is built once per calendar and not again in
    // each comparison of the sort.
    struct Listed
    {
        QString label;
        Calendar calendar;
    };
    QList<Listed> listed;
    for (const Calendar &calendar : m_parts.calendars->getAll()) {
        if (!calendar.isReadOnly)
            listed.append({calendarDisplayLabel(accountNames, calendar), calendar});
    }
    std::sort(listed.begin(), listed.end(),
              [](const Listed &a, const Listed &b) { return QString::localeAwareCompare(a.label, b.label) < 0; });

    // Cleared first, so that filling the combo again does not double its items.
    combo->clear();
    combo->addItem(tr("(use first available)"), QString());
    combo->addItem(tr("(use last calendar)"), lastUsedCalendar);
    for (const Listed &entry : std::as_const(listed))
        combo->addItem(Theme::colorDotIcon(entry.calendar.color), entry.label, entry.calendar.id);
    selectData(combo, storedValue);
}

// `detail` is shown only for a failed push; the other states ignore it.
void SettingsDialog::showSyncState(SettingsSyncState state, const QString &detail)
{
    switch (state) {
    case SettingsSyncState::UpToDate:
        m_syncStatusLabel->setText(tr("Up to date"));
        break;
    case SettingsSyncState::Syncing:
        m_syncStatusLabel->setText(tr("Syncing…"));
        break;
    case SettingsSyncState::Failed:
        m_syncStatusLabel->setText(tr("Sync failed; will retry."));
        break;
    case SettingsSyncState::SignInExpired:
        m_syncStatusLabel->setText(tr("Sign-in expired. Please sign in again."));
        break;
    case SettingsSyncState::PushFailed:
        m_syncStatusLabel->setText(tr("This device's settings could not be sent: %1").arg(detail));
        break;
    }
}

// The controls as texts, in the form in which they are stored. Its keys have to be those of
// savedKeys(), as a missing one would read as an empty text in save()'s comparisons.
QHash<QString, QString> SettingsDialog::shownTexts() const
{
    const int start = m_workdayStartBox->value();
    // The end always lies after the start: 20 with an end of 10 gives 21, 9 with 9 gives 10, and
    // 23 with 5 gives 24. Only the texts are corrected; the end box keeps what it shows.
    const int end = m_workdayEndBox->value() > start ? m_workdayEndBox->value() : std::min(start + 1, 24);
    return {
        {weekStartKey, QString::number(m_weekStartCombo->currentData().toInt())},
        {workdayStartKey, QString::number(start)},
        {workdayEndKey, QString::number(end)},
        {weekNumbersKey, boolText(m_weekNumbersBox->isChecked())},
        {defaultCalendarKey, m_defaultEventCalendarCombo->currentData().toString()},
        {defaultTaskCalendarKey, m_defaultTaskCalendarCombo->currentData().toString()},
        {timeFormatKey, m_timeFormatCombo->currentData().toString()},
        {weatherEnabledKey, boolText(m_weatherBox->isChecked())},
        {syncFiltersKey, boolText(m_syncFiltersBox->isChecked())},
        {syncViewsKey, boolText(m_syncViewsBox->isChecked())},
        {syncTemplatesKey, boolText(m_syncTemplatesBox->isChecked())},
        {syncAccountsKey, boolText(m_syncAccountsBox->isChecked())},
        {syncSettingsKey, boolText(m_syncSettingsBox->isChecked())},
        {closeToTrayKey, boolText(m_closeToTrayBox->isChecked())},
        {startMinimizedKey, boolText(m_startMinimizedBox->isChecked())},
        {taskDropKey, m_taskDropCombo->currentData().toString()},
    };
}

// Reads the store anew on each call. An absent key and one stored with its default text give the
// same result, so a default is not written merely because its key is missing.
QHash<QString, QString> SettingsDialog::storedTexts() const
{
    QHash<QString, QString> texts;
    for (const SavedKey &saved : savedKeys())
        texts.insert(saved.key, m_parts.preferences->get(saved.key).value_or(saved.absentText));
    return texts;
}

// Runs on OK in three steps: work out which keys to write, write them, then bring the login entry
// into line. Each early return leaves the dialog open with the user's choices still in it; only
// the last line closes it.
void SettingsDialog::save()
{
    // What the user changed in the dialog goes over the settings as stored now, so that what a
    // sync stored meanwhile stays; a key both changed is the user's choice. A stored value the
    // dialog could not show (no item names it) is replaced by what it showed, unless it was
    // changed meanwhile.
    const PreferenceTexts shown = shownTexts();
    const PreferenceTexts stored = storedTexts();
    // `mine` is the opening state with the user's changes, `mineOverStored` the present state with
    // the same changes. Suppose the dialog opened with week start "0" and time format "12", a sync
    // then stored "24", and the user picked Monday: `mine` holds "1" and "12", `mineOverStored`
    // holds "1" and "24".
    PreferenceTexts mine = m_openingStored;
    PreferenceTexts mineOverStored = stored;
    for (const SavedKey &saved : savedKeys()) {
        const QString &key = saved.key;
        // Compares shown with shown, not with stored, so a fallback the dialog displayed by itself
        // is not taken for the user's choice.
        const bool changedByUser = shown.value(key) != m_openingShown.value(key);
        // With "9" stored and "0" shown at opening, "0" is written as long as "9" is still stored.
        // If "3" has been stored since, that value stays.
        const bool replacesUnshown = m_openingShown.value(key) != m_openingStored.value(key)
            && stored.value(key) == m_openingStored.value(key);
        if (changedByUser || replacesUnshown) {
            mine.insert(key, shown.value(key));
            mineOverStored.insert(key, shown.value(key));
        }
    }
    const std::optional<QList<FormPart<PreferenceTexts>>> patch =
        partsToWrite<PreferenceTexts>(this, preferenceParts(), m_openingStored, mine, stored, mineOverStored);
    // No answer means that nothing is written and the dialog stays open.
    if (!patch)
        return;
    // Starting from the present texts keeps every part outside the patch as it is stored now.
    PreferenceTexts written = stored;
    copyParts(*patch, written, mineOverStored);

    // Only the keys whose text changes are written, all in one transaction: a file that another
    // program holds keeps the window waiting once, and either every key is stored or none is.
    QList<std::pair<QString, QString>> changed;
    for (const SavedKey &saved : savedKeys()) {
        if (written.value(saved.key) != stored.value(saved.key))
            changed.append({saved.key, written.value(saved.key)});
    }
    // With nothing changed the store is not touched at all. After a failure the snapshots are
    // still the old ones, so another OK finds the same changes and tries again.
    if (!changed.isEmpty() && !m_parts.preferences->setValues(changed)) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save your preferences."));
        return;
    }
    // Stored: an OK again compares with what is stored now.
    m_openingStored = written;
    m_openingShown = shown;

    // The login entry lies outside the file; it is only touched when the choice differs from it.
    const bool openAtLogin = m_openAtLoginBox->isChecked();
    // Read again instead of relying on the state at opening, as the entry may have changed while
    // the dialog was open.
    const bool entryEnabled = m_parts.isOpenAtLoginEnabled ? m_parts.isOpenAtLoginEnabled() : isOpenAtLoginEnabled();
    if (openAtLogin != entryEnabled
        && !(m_parts.setOpenAtLogin ? m_parts.setOpenAtLogin(openAtLogin) : setOpenAtLogin(openAtLogin))) {
        // The preferences are stored; the box shows the entry as it is, so that OK again closes.
        m_openAtLoginBox->setChecked(entryEnabled);
        DialogMessages::critical(this, tr("Open at login"),
                                 tr("Could not change the login entry: %1 could not be written.")
                                     .arg(QDir::toNativeSeparators(openAtLoginEntryPath())));
        // The preferences written above stay stored even if the user now cancels; cancelling only
        // takes back the appearance.
        return;
    }
    // accept() does not send rejected(), so restoreAppearance() does not run and the theme, accent
    // and font scale picked here remain.
    accept();
}

void SettingsDialog::restoreAppearance()
{
    if (!m_parts.theme)
        return;
    // What the user did not touch is neither applied nor written again.
    if (m_parts.theme->mode() != m_openingMode)
        m_parts.theme->setMode(m_openingMode);
    // Compares and restores the opening text itself, not m_workingAccent, so an accent text that
    // names no colour also comes back unchanged.
    if (Theme::accentOverride() != m_openingAccent)
        m_parts.theme->setAccentColor(m_openingAccent);
    if (m_parts.theme->fontScale() != m_openingFontScale)
        m_parts.theme->setFontScale(m_openingFontScale, true);
}

void SettingsDialog::pickAccentColor()
{
    const QColor working = QColor::fromString(m_workingAccent);
    // Without an accent of the user's own, the choice starts from the colour the theme shows now.
    const QColor initial = working.isValid() ? working : Theme::accent();
    const QString title = tr("Accent color");
    const QColor chosen = m_parts.pickColor ? m_parts.pickColor(this, initial, title)
                                            : QColorDialog::getColor(initial, this, title);
    // A cancelled colour dialog returns an invalid colour; the accent then stays as it was.
    if (!chosen.isValid())
        return;
    // Set before the theme is told: if that changes the palette at once, changeEvent() redraws the
    // swatch from this text.
    m_workingAccent = chosen.name();
    if (m_parts.theme)
        m_parts.theme->setAccentColor(m_workingAccent);
    refreshAccentButton();
}

// The cleared text is no valid colour, so the swatch goes back to the theme's accent and this
// button hides itself. As with a picked colour, the theme follows at once.
void SettingsDialog::useDefaultAccent()
{
    m_workingAccent.clear();
    if (m_parts.theme)
        m_parts.theme->setAccentColor(QString());
    refreshAccentButton();
}

void SettingsDialog::changeEvent(QEvent *event)
{
    // A theme switch sets the application palette and style sheet; the colours set here are the
    // old theme's until they are set again.
    if (!m_applyingTheme && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)) {
        // Setting palettes and style sheets can cause further change events; the flag keeps one
        // that reaches the dialog meanwhile from starting this loop again.
        m_applyingTheme = true;
        for (QWidget *widget : findChildren<QWidget *>()) {
            if (widget->property(themeRoleProperty).isValid())
                applyThemeRole(widget);
        }
        // The swatch exists only once buildAppearance() has run. It has no role property, because
        // its style sheet mixes two colours, and so it is redrawn separately.
        if (m_accentButton)
            refreshAccentButton();
        m_applyingTheme = false;
    }
    // The base class gets every event, also those handled above, for its own response to it.
    QDialog::changeEvent(event);
}

// Draws the swatch from m_workingAccent and has to be called after each change of it; without a
// valid colour there, the swatch shows the theme's accent.
void SettingsDialog::refreshAccentButton()
{
    // Only the name of a valid colour reaches the style sheet.
    const QColor working = QColor::fromString(m_workingAccent);
    const QString shown = working.isValid() ? working.name() : Theme::accent().name();
    // The radius of 14 is half the button's fixed size of 28, which makes the swatch a circle; the
    // two have to change together.
    m_accentButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; "
                                                 "border-radius: 14px; }")
                                      .arg(shown, Theme::border().name()));
    m_accentButton->setToolTip(working.isValid() ? tr("Custom accent (%1). Click to change.").arg(shown)
                                                 : tr("Default accent (%1). Click to override.").arg(shown));
    // "Use default" is offered only while there is an accent of the user's own to give up.
    m_defaultAccentButton->setVisible(working.isValid());
}

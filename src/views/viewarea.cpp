/*
 * Shows one calendar page at a time below a header with the step buttons, title, group menu and
 * mode switcher. The shared navigation object holds the date, mode and span: clicks and sideways
 * wheel gestures write to it, and its change signals come back here to update the pages, the
 * title, the count of hidden occurrences and the dates likely to be shown next. Pages, stack
 * entries and mode buttons share one index, the position in the list of modes. The header and
 * pages must be built before a mode is applied, and a mode applied before the title or count is
 * worked out.
 */
#include "views/viewarea.h"

#include "app/activegroup.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "views/groupdisplayname.h"
#include "storage/calendarview.h"
#include "storage/storedtext.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/elidinglabel.h"
#include "views/elidingtoolbutton.h"
#include "views/formsport.h"
#include "views/viewtitlerow.h"
#include "weather/weatherformat.h"
#include "weather/weatherservice.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Id of the built-in group. It is the fallback when the active group is deleted, and can itself be
// neither edited nor deleted from the menu.
const QString allCalendarsId = QStringLiteral("all-calendars");
// In the units of angleDelta, eighths of a degree: 240 is 30 degrees, or two notches of a usual
// 15-degree wheel.
constexpr int wheelStep = 240;
// The title can lag behind midnight by up to this long.
constexpr int todayCheckIntervalMs = 60 * 1000;
// These fill the span menu and decide the chip's width. The chip's tooltip spells out the same
// five numbers, so the two change together.
const QList<int> horizonSpans = {3, 5, 7, 10, 14};

// Outside text on a button or menu entry: "&" is shown, not taken as a mnemonic.
QString literalMenuText(QString text)
{
    // "R&D" becomes "R&&D", which a button or menu draws as "R&D".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The order is an index shared by m_viewButtons, m_pages, m_stack and the texts in
// retranslateHeader. A mode added here also needs a text there and a place in the mode row.
const QList<ViewMode> ViewArea::modes = {ViewMode::Day,  ViewMode::Week,  ViewMode::Days,
                                         ViewMode::Grid, ViewMode::Month, ViewMode::Year};

ViewArea::ViewArea(const ViewAreaParts &parts, QWidget *parent)
    : QWidget(parent)
    , m_parts(parts)
    , m_navigation(parts.pages.navigation)
    , m_keyboardModifiers(&QGuiApplication::keyboardModifiers)
    , m_today(&QDate::currentDate)
    , m_runWarning([](QMessageBox &box) { box.exec(); })
{
    buildHeader();
    retranslateHeader();
    buildPages();
    // The navigation's signals are not connected yet and report later changes, so the starting
    // date is handed over here.
    for (const CalendarPage &page : std::as_const(m_pages)) {
        if (page.setDate)
            page.setDate(m_navigation->currentDate());
    }
    // Not setView: the mode comes from the navigation, so there is nothing to write back, and the
    // title waits for connectState.
    applyMode(m_navigation->viewMode());
    // Comes before updateTitle because it installs the forecast label that the Day title uses.
    connectState();
    updateTitle();
    reloadHiddenCount();
    updateLikelyDates();

    m_todayTimer = new QTimer(this);
    m_todayTimer->setInterval(todayCheckIntervalMs);
    connect(m_todayTimer, &QTimer::timeout, this, &ViewArea::checkToday);
    m_todayTimer->start();

    // A wheel event goes to the innermost widget, which may accept it, so this view would miss
    // many of them. Filtering at the application sees them first.
    QCoreApplication::instance()->installEventFilter(this);
}

ViewArea::~ViewArea()
{
    // The instance is null if the application object has gone first.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

// Creates the header's widgets and the empty page stack. Words that need translating are left out
// and set by retranslateHeader, so a language change can reuse the same path.
void ViewArea::buildHeader()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(8, 6, 8, 6);
    headerLayout->setSpacing(4);

    const auto toolButton = [header](const QString &text) {
        auto *button = new QToolButton(header);
        button->setText(text);
        button->setAutoRaise(true);
        return button;
    };

    m_previousButton = toolButton(QStringLiteral("\u25C0"));
    m_todayButton = toolButton(QString());
    m_nextButton = toolButton(QStringLiteral("\u25B6"));
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    m_todayButton->setObjectName(QStringLiteral("todayButton"));
    m_nextButton->setObjectName(QStringLiteral("nextButton"));

    // The title keeps to one line: the group button beside it gives up room first, and a title
    // still too long (a day with its forecast) is elided rather than widening the window.
    auto *titleRow = new ViewTitleRow(header);
    m_titleLabel = titleRow->titleLabel();
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // The title and the group's name are a point larger than the header's font and bold, worked
    // out again from the header's font after a theme or font scale change: the new scale applied
    // to the larger size would round otherwise than in a window started at that scale.
    const auto headingFont = [header] {
        QFont font = header->font();
        font.setWeight(QFont::Bold);
        font.setPointSize(font.pointSize() + 1);
        return font;
    };
    ThemeFollower::follow(m_titleLabel, [this, headingFont] { m_titleLabel->setFont(headingFont()); });

    m_groupButton = titleRow->groupButton();
    m_groupButton->setObjectName(QStringLiteral("groupButton"));
    m_groupButton->setPopupMode(QToolButton::InstantPopup);
    m_groupButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_groupButton->setAutoRaise(true);
    m_groupButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::follow(m_groupButton, [this, headingFont] { m_groupButton->setFont(headingFont()); });

    auto *navigationRow = new QHBoxLayout;
    navigationRow->setContentsMargins(0, 0, 0, 0);
    navigationRow->setSpacing(8);
    navigationRow->addWidget(m_previousButton);
    navigationRow->addWidget(m_todayButton);
    navigationRow->addWidget(m_nextButton);
    navigationRow->addSpacing(12);
    navigationRow->addWidget(titleRow, 1);

    // Appended in the order of modes, so that button i belongs to modes.at(i).
    for (int i = 0; i < modes.size(); ++i) {
        QToolButton *button = toolButton(QString());
        button->setObjectName(viewModeText(modes.at(i)) + QStringLiteral("Button"));  // "dayButton", …
        // The buttons are in no exclusive group. A click on the button of the current mode
        // unchecks it, and applyMode, run by setView, checks it again.
        button->setCheckable(true);
        m_viewButtons.append(button);
    }

    m_horizonChip = new QToolButton(header);
    m_horizonChip->setObjectName(QStringLiteral("horizonChip"));
    m_horizonChip->setPopupMode(QToolButton::InstantPopup);
    m_horizonChip->setAutoRaise(true);
    m_horizonChip->setCursor(Qt::PointingHandCursor);
    m_horizonChip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Right-to-left layout puts the icon, used as the drop-down arrow, after the text instead of
    // before it.
    m_horizonChip->setLayoutDirection(Qt::RightToLeft);
    auto *spanMenu = new QMenu(m_horizonChip);
    auto *spans = new QActionGroup(spanMenu);  // a click on the checked span keeps its mark
    for (const int span : horizonSpans) {
        QAction *action = spanMenu->addAction(QString());
        action->setCheckable(true);
        // The span travels with the action: retranslateHeader makes its text from it and
        // updateTitle compares it to set the mark.
        action->setData(span);
        spans->addAction(action);
        // Writes to the navigation alone; the title, count and likely dates follow from
        // weekHorizonChanged.
        connect(action, &QAction::triggered, this, [this, span] { m_navigation->setWeekHorizon(span); });
    }
    m_horizonChip->setMenu(spanMenu);
    // The chip shows only in the Days mode and its text follows the span; it keeps the room of its
    // widest text in every mode, so the switcher's buttons never move under the pointer.
    QSizePolicy chipPolicy = m_horizonChip->sizePolicy();
    chipPolicy.setRetainSizeWhenHidden(true);
    m_horizonChip->setSizePolicy(chipPolicy);
    // Its arrow and border take the theme's colours, and its width follows the font scale, so a
    // theme switch or a larger font never hides the arrow.
    ThemeFollower::follow(m_horizonChip, [this] { styleHorizonChip(); });

    auto *modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(0, 0, 0, 0);
    // Tight enough that the switcher fits the view area of a window on a laptop screen, at a
    // large font size too: the buttons' own padding keeps their words apart.
    modeRow->setSpacing(0);
    // Equal stretches at both ends centre the switcher, the chip's reserved room included.
    modeRow->addStretch(1);
    // Day, Days, Week, Grid, Month, Year, then the span chip of the Days mode.
    modeRow->addWidget(m_viewButtons.at(0));
    // Days stands before Week on screen, though modes lists them the other way round; the indexes
    // stay those of modes.
    modeRow->addWidget(m_viewButtons.at(2));
    modeRow->addWidget(m_viewButtons.at(1));
    modeRow->addWidget(m_viewButtons.at(3));
    modeRow->addWidget(m_viewButtons.at(4));
    modeRow->addWidget(m_viewButtons.at(5));
    modeRow->addWidget(m_horizonChip);
    modeRow->addStretch(1);

    headerLayout->addLayout(navigationRow);
    headerLayout->addLayout(modeRow);

    m_stack = new QStackedWidget(this);
    outer->addWidget(header);
    outer->addWidget(m_stack, 1);
}

// Sets the header's fixed words, at the start and after a language change. The title, the chip's
// text and the group menu are made elsewhere and need their own refresh.
void ViewArea::retranslateHeader()
{
    m_todayButton->setText(tr("Today"));
    // In the order of modes, with Week before Days, not in the order on screen.
    const QStringList buttonTexts = {tr("Day"), tr("Week"), tr("Days"), tr("Grid"), tr("Month"), tr("Year")};
    for (int i = 0; i < m_viewButtons.size(); ++i)
        m_viewButtons[i]->setText(buttonTexts.at(i));
    m_horizonChip->setToolTip(tr("Days timeline span — Ctrl+Shift+1..5 for 3 / 5 / 7 / 10 / 14 days"));
    // Passing the number as a count lets a translation choose its plural form; a span of 3 reads
    // "3 days".
    for (QAction *action : m_horizonChip->menu()->actions())
        action->setText(tr("%n days", nullptr, action->data().toInt()));
    // The translated chip text may have another width.
    fitHorizonChip();
}

// Puts the text of each offered span on the chip in turn, takes the largest size hint and fixes
// the width to it. It must run again whenever the font, style or language changes.
void ViewArea::fitHorizonChip()
{
    const QString shown = m_horizonChip->text();
    int chipWidth = 0;
    for (const int span : horizonSpans) {
        m_horizonChip->setText(tr("%1d").arg(span));
        chipWidth = std::max(chipWidth, m_horizonChip->sizeHint().width());
    }
    // After a language change this is still the old wording; updateTitle, which changeEvent calls
    // next, replaces it in the Days mode.
    m_horizonChip->setText(shown);
    m_horizonChip->setFixedWidth(chipWidth);
}

void ViewArea::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateHeader();
        updateTitle();
        // The menu's entries and the "All Calendars" label are translated while the menu is built,
        // so it is built anew.
        rebuildGroupMenu();
    }
    QWidget::changeEvent(event);
}

void ViewArea::buildPages()
{
    for (const ViewMode mode : modes) {
        // A factory given in the parts replaces the standard one, with the same arguments.
        CalendarPage page = m_parts.makePage ? m_parts.makePage(mode, m_parts.pages, this)
                                             : makeCalendarPage(mode, m_parts.pages, this);
        // A blank widget holds the place, since a skipped page would shift the stack's indexes
        // away from those of modes.
        if (!page.widget)
            page.widget = new QWidget;
        m_stack->addWidget(page.widget);
        m_pages.append(page);
        if (page.whenReloaded) {
            // The callback keeps the page's index and compares it when it runs, so a reload of a
            // page not on show leaves the count alone.
            const int index = int(m_pages.size()) - 1;
            page.whenReloaded(this, [this, index] {
                if (index == m_stack->currentIndex())
                    reloadHiddenCount();
            });
        }
    }
}

// Called once, after the pages exist. The view store, weather service, occurrence source and
// settings may each be null and are then left unconnected; the navigation and the active group are
// required.
void ViewArea::connectState()
{
    connect(m_navigation, &Navigation::currentDateChanged, this, &ViewArea::onCurrentDateChanged);
    connect(m_navigation, &Navigation::viewModeChanged, this, &ViewArea::setView);
    connect(m_navigation, &Navigation::weekHorizonChanged, this, &ViewArea::updateTitle);

    connect(m_previousButton, &QToolButton::clicked, this, [this] { navigate(-1); });
    connect(m_todayButton, &QToolButton::clicked, this, &ViewArea::showToday);
    connect(m_nextButton, &QToolButton::clicked, this, [this] { navigate(1); });
    for (int i = 0; i < modes.size(); ++i) {
        const ViewMode mode = modes.at(i);
        // The click applies the mode here first and then passes it on to the navigation.
        connect(m_viewButtons.at(i), &QToolButton::clicked, this, [this, mode] { setView(mode); });
    }

    if (m_parts.views)
        connect(m_parts.views, &ViewRepository::viewsChanged, this, &ViewArea::rebuildGroupMenu);
    connect(m_parts.activeGroup, &ActiveGroup::activeViewChanged, this, &ViewArea::rebuildGroupMenu);
    rebuildGroupMenu();

    if (Weather::Service *weather = m_parts.pages.weather) {
        // Gives an empty text when weather is off or the day has no forecast, which leaves the
        // title without a suffix. The service is held by plain pointer and must outlive this view.
        m_forecastLabel = [weather](const QDate &date, const QString &unit) {
            if (!weather->isEnabled())
                return QString();
            const std::optional<DayForecast> forecast = weather->forecastFor(date);
            return forecast ? Weather::forecastLabel(*forecast, unit) : QString();
        };
        // Asking for a forecast may start a fetch; its arrival retitles.
        connect(weather, &Weather::Service::forecastRefreshed, this, &ViewArea::updateTitle);
        connect(weather, &Weather::Service::settingsChanged, this, &ViewArea::updateTitle);
    }

    // The source's notice covers events, calendars, accounts, filter rules and the active group.
    if (m_parts.pages.occurrences)
        connect(m_parts.pages.occurrences, &OccurrenceSource::changed, this, &ViewArea::onOccurrencesChanged);
    connect(m_navigation, &Navigation::weekHorizonChanged, this, [this] {
        reloadHiddenCount();
        updateLikelyDates();
    });
    if (ViewSettings *settings = m_parts.pages.settings) {
        // The first weekday moves the start of a week, and so the title's range and the counted
        // span. The likely dates are steps from the current date and do not depend on it.
        connect(settings, &ViewSettings::firstDayOfWeekChanged, this, [this] {
            updateTitle();
            reloadHiddenCount();
        });
        connect(settings, &ViewSettings::weatherUnitChanged, this, &ViewArea::updateTitle);
    }
}

// A visible page that reports its reloads triggers the count itself through whenReloaded, so
// counting here as well would do the work twice. A page without that report, or one not visible,
// is counted at once.
void ViewArea::onOccurrencesChanged()
{
    const int index = m_stack->currentIndex();
    const bool pageReloads = index >= 0 && index < m_pages.size() && m_pages.at(index).whenReloaded
        && m_pages.at(index).widget->isVisible();
    if (!pageReloads)
        reloadHiddenCount();
}

// Brings the buttons, the stack and the chip in line with the mode and returns whether it differed
// from the last one. The marks are set even without a change, which restores a button that a click
// has just unchecked.
bool ViewArea::applyMode(ViewMode mode)
{
    const bool changed = mode != m_mode;
    m_mode = mode;
    for (int i = 0; i < modes.size(); ++i)
        m_viewButtons.at(i)->setChecked(modes.at(i) == m_mode);
    const int index = pageIndex(m_mode);
    if (index >= 0)
        m_stack->setCurrentIndex(index);
    // Asked for after the page has become the current one, and not when the same mode is chosen
    // again.
    if (changed && index >= 0 && m_pages.at(index).requestInitialScroll)
        m_pages.at(index).requestInitialScroll();
    m_previousButton->setVisible(true);
    m_todayButton->setVisible(true);
    m_nextButton->setVisible(true);
    m_titleLabel->setVisible(true);
    m_horizonChip->setVisible(m_mode == ViewMode::Days);
    return changed;
}

// Serves both the mode buttons and the navigation's own changes. The title, count and likely dates
// all read m_mode or the stack's index, so applyMode has to come first.
void ViewArea::setView(ViewMode mode)
{
    // The navigation echoes the mode back through viewModeChanged; that second pass changes nothing
    // and computes nothing.
    if (applyMode(mode)) {
        updateTitle();
        reloadHiddenCount();
        updateLikelyDates();
    }
    // Comes last, so that on a click this view already shows the new mode when others hear of it.
    m_navigation->setViewMode(mode);
}

void ViewArea::navigate(int step)
{
    // Read at the moment of the step, so the same button or wheel gesture can take either step
    // size.
    const bool controlHeld = m_keyboardModifiers().testFlag(Qt::ControlModifier);
    m_navigation->setCurrentDate(steppedDate(step, controlHeld));
}

// Works out where a step leads without going there, so updateLikelyDates can use it as well. A
// step of 1 is forwards and -1 backwards.
QDate ViewArea::steppedDate(int step, bool controlHeld) const
{
    const QDate date = m_navigation->currentDate();
    switch (m_mode) {
    case ViewMode::Year:
        return date.addYears(step);
    case ViewMode::Month:
        // A day the target month lacks becomes its last day: 31 January plus one month is 28 or 29
        // February, and a step back from there gives 28 or 29 January, not 31.
        return date.addMonths(step);
    case ViewMode::Week:
        return date.addDays(7 * step);
    case ViewMode::Days:
        // With a span of 5, a step back from the 20th leads to the 15th, or to the 19th with
        // Control held. A span below 1 counts as 1, so that a step still moves.
        return date.addDays(controlHeld ? step : std::max(m_navigation->weekHorizon(), 1) * step);
    case ViewMode::Grid:
        // The reverse of Days: a plain step is one day, and Control widens it to a week.
        return date.addDays(controlHeld ? 7 * step : step);
    case ViewMode::Day:
        return date.addDays(step);
    }
    // The switch has no default label, so a compiler can warn when a new mode is not handled. A
    // value outside the enumerators leaves the date as it is.
    return date;
}

// Announces the dates a user may go to next: one plain step forwards, one back, and today. It has
// to run again when the date, mode, span or day changes.
void ViewArea::updateLikelyDates()
{
    QList<QDate> dates;
    const QDate current = m_navigation->currentDate();
    if (current.isValid()) {
        // Dates may coincide: in the Day mode, with yesterday shown, the next day is today, and
        // the list holds two dates instead of three.
        for (const QDate &date : {steppedDate(1, false), steppedDate(-1, false), today()}) {
            if (date.isValid() && !dates.contains(date))
                dates.append(date);
        }
    }
    // Passed on even when empty, so that an invalid current date clears the earlier hints.
    m_navigation->setLikelyDates(dates);
    const int shown = m_stack->currentIndex();
    for (int i = 0; i < m_pages.size(); ++i) {
        // Pages not on show get an empty list, which replaces the one they were given while shown.
        if (m_pages.at(i).expectDates)
            m_pages.at(i).expectDates(i == shown ? dates : QList<QDate>());
    }
}

// Composes the title for the current mode, with shorter forms for narrow windows, and in the Days
// mode also sets the chip's text and the menu's mark.
void ViewArea::updateTitle()
{
    const QDate date = m_navigation->currentDate();
    const QLocale locale;
    // Kept in all modes, not just for Day: checkToday compares against it and would otherwise
    // refresh on each tick once the day had changed.
    m_titleToday = today();

    // The page's own start date wins, as the page knows what it displays. Without one, the start
    // comes from the same span that reloadHiddenCount uses.
    const auto shownStart = [this, &date](ViewMode mode) {
        const int index = pageIndex(mode);
        if (m_pages.at(index).startDate)
            return m_pages.at(index).startDate();
        const Qt::DayOfWeek firstDay = m_parts.pages.settings ? m_parts.pages.settings->firstDayOfWeek() : Qt::Monday;
        return hiddenCountSpan(mode, date, m_navigation->weekHorizon(), firstDay).first;
    };

    QString title;
    QStringList shorterTitles;
    switch (m_mode) {
    case ViewMode::Year:
        title = locale.toString(date, QStringLiteral("yyyy"));
        break;
    case ViewMode::Month: {
        // Where the month's name does not fit beside the calendar group's, its short name does.
        const QString pattern = localMonthYearPattern();
        title = locale.toString(date, pattern);
        // The replacement works on a copy because replace changes its string in place. In English
        // "March 2025" gets "Mar 2025" as its shorter form, while "May 2025" comes out the same
        // and is not added.
        const QString shortTitle = locale.toString(date, QString(pattern).replace(QLatin1String("MMMM"), QLatin1String("MMM")));
        if (shortTitle != title)
            shorterTitles.append(shortTitle);
        break;
    }
    case ViewMode::Week: {
        const QDate start = shownStart(m_mode);
        // The end is inclusive: start plus 6 makes seven days.
        title = localDateRangeText(start, start.addDays(6));
        break;
    }
    case ViewMode::Days: {
        const QDate start = shownStart(m_mode);
        title = localDateRangeText(start, start.addDays(std::max(m_navigation->weekHorizon() - 1, 1)));
        break;
    }
    case ViewMode::Grid:
        title = localDateRangeText(date, date.addDays(7));
        break;
    case ViewMode::Day: {
        // Where the long names do not fit, the short ones keep the whole date in view.
        const QString suffix = weatherSuffix(date);
        // The first pass fills the title with the long names; the second adds the short form if it
        // differs. Both carry the "Today" mark and the forecast.
        for (const auto &[weekday, month] : {std::pair(WeekdayForm::Long, MonthForm::Long),
                                             std::pair(WeekdayForm::Short, MonthForm::Short)}) {
            QString form = locale.toString(date, localDatePattern(weekday, month, true));
            if (date == m_titleToday)
                form = tr("Today · %1").arg(form);
            form += suffix;
            if (title.isEmpty())
                title = form;
            else if (form != title)
                shorterTitles.append(form);
        }
        break;
    }
    }
    m_titleLabel->setTextForms(title, shorterTitles);

    if (m_mode == ViewMode::Days) {
        const int horizon = m_navigation->weekHorizon();
        m_horizonChip->setText(tr("%1d").arg(horizon));
        // A span that is not offered, say 4, shows as "4d" on the chip and leaves no entry marked.
        for (QAction *action : m_horizonChip->menu()->actions())
            action->setChecked(action->data().toInt() == horizon);
    }
}

// The colours are written into the icon and style sheet as fixed values, so a theme change needs a
// new run.
void ViewArea::styleHorizonChip()
{
    m_horizonChip->setIcon(Theme::glyphIcon(0xE5C5, 14, Theme::textPrimary()));
    // The style's own menu indicator is hidden because the icon already serves as the arrow.
    m_horizonChip->setStyleSheet(
        QStringLiteral("QToolButton#horizonChip::menu-indicator { image: none; width: 0; }"
                       "QToolButton#horizonChip {  border: 1px solid %1; padding: 4px 10px;}"
                       "QToolButton#horizonChip:hover { border-color: %2; }")
            .arg(Theme::border().name(), Theme::borderStrong().name()));
    // Comes last, since the padding and icon set above count towards the measured width.
    fitHorizonChip();
}

// Returns the separator and forecast together, or nothing at all, so a title without a forecast
// does not end in a stray dot.
QString ViewArea::weatherSuffix(const QDate &date) const
{
    if (!m_forecastLabel)
        return {};
    const QString unit = m_parts.pages.settings ? m_parts.pages.settings->weatherUnit() : QStringLiteral("F");
    const QString label = m_forecastLabel(date, unit);
    if (label.isEmpty())
        return {};
    return QStringLiteral("  \u00B7  ") + label;
}

// Emits on a real change alone, so callers may recount freely. The value is stored before the
// signal, and a slot that asks for it gets the new one.
void ViewArea::publishHiddenCount(int count)
{
    if (count == m_hiddenCount)
        return;
    m_hiddenCount = count;
    emit hiddenCountChanged(count);
}

// Finds how many occurrences are hidden in the span of the current mode. The shown page is asked
// first, as it may already know the answer; the source is loaded if it does not.
void ViewArea::reloadHiddenCount()
{
    const auto publish = [this](int count) { publishHiddenCount(count); };
    OccurrenceSource *source = m_parts.pages.occurrences;
    const QStringList ids = source ? source->activeCalendarIds() : QStringList();
    // This also covers a missing source, so the load at the end can rely on having one.
    if (ids.isEmpty()) {
        publish(0);
        return;
    }
    const Qt::DayOfWeek firstDay = m_parts.pages.settings ? m_parts.pages.settings->firstDayOfWeek() : Qt::Monday;
    const DaySpan span = hiddenCountSpan(m_mode, m_navigation->currentDate(), m_navigation->weekHorizon(), firstDay);
    const QDateTime from = span.from();
    const QDateTime to = span.to();

    const int index = pageIndex(m_mode);
    if (index >= 0 && index == m_stack->currentIndex() && m_pages.at(index).hiddenCount) {
        // An empty optional means the page has no count to give for this span, unlike a count of
        // 0, which is published.
        if (const std::optional<int> count = m_pages.at(index).hiddenCount(from, to)) {
            publish(*count);
            return;
        }
    }
    publish(source->load(from, to, ids).hiddenCount);
}

// Builds the group button's label and a complete new menu from the stored groups. It runs when the
// groups, the active group or the language change.
void ViewArea::rebuildGroupMenu()
{
    const QList<CalendarView> groups = m_parts.views ? m_parts.views->getAll() : QList<CalendarView>();
    const QString active = m_parts.activeGroup->activeViewId();

    // Stands when there is no view store or the active id matches no stored group.
    QString label = tr("All Calendars");
    QString color;
    for (const CalendarView &group : groups) {
        if (group.id == active) {
            label = groupDisplayName(group);
            color = group.color;
            break;
        }
    }
    m_groupButton->setIcon(Theme::colorDotIcon(color));
    m_groupButton->setText(literalMenuText(label));

    auto *menu = new QMenu(m_groupButton);
    auto *choices = new QActionGroup(menu);  // a click on the active group keeps its mark
    for (const CalendarView &group : groups) {
        QAction *action = menu->addAction(literalMenuText(groupDisplayName(group)));
        action->setCheckable(true);
        choices->addAction(action);
        // Setting the mark does not emit triggered, so it does not activate the group again and
        // start another rebuild.
        action->setChecked(group.id == active);
        if (!group.color.isEmpty())
            action->setIcon(Theme::colorDotIcon(group.color));
        const QString id = group.id;
        connect(action, &QAction::triggered, this, [this, id] { m_parts.activeGroup->setActiveViewId(id); });
    }

    // The group form lives above the views; without it in the forms port there is nothing to
    // add or edit with.
    const FormsPort &port = formsPort();
    // Empty when the active id is not in the store; the menu then offers neither editing nor
    // deleting.
    const std::optional<CalendarView> current =
        m_parts.views ? m_parts.views->getById(active) : std::optional<CalendarView>();
    QList<QAction *> groupActions;
    if (port.editGroup) {
        QAction *addAction = new QAction(tr("Add Calendar Group…"), menu);
        connect(addAction, &QAction::triggered, this, [] {
            // The port is read again at the click, because the form may have been withdrawn since
            // the menu was built. An empty id asks for a new group, where the edit entry passes an
            // existing one.
            if (const auto &editGroup = formsPort().editGroup)
                editGroup(QString());
        });
        groupActions.append(addAction);
    }
    if (current && port.editGroup) {
        QAction *editAction = new QAction(tr("Edit Current Group…"), menu);
        // The built-in group always holds every calendar: there is nothing to edit in it.
        editAction->setEnabled(active != allCalendarsId);
        const QString id = current->id;
        connect(editAction, &QAction::triggered, this, [id] {
            if (const auto &editGroup = formsPort().editGroup)
                editGroup(id);
        });
        groupActions.append(editAction);
    }
    // Deleting needs no form, so this entry does not depend on the port.
    if (current && active != allCalendarsId) {
        QAction *deleteAction = new QAction(tr("Delete Current Group"), menu);
        // Copied into the entry, which therefore acts on the group that was current when the menu
        // was built.
        const QString id = current->id;
        const QString name = current->name;
        connect(deleteAction, &QAction::triggered, this, [this, id, name] { confirmDeleteGroup(id, name); });
        groupActions.append(deleteAction);
    }
    // A separator is drawn only between two blocks that both have entries.
    if (!groups.isEmpty() && !groupActions.isEmpty())
        menu->addSeparator();
    menu->addActions(groupActions);

    // The old menu may be the one whose entry is running right now.
    QMenu *oldMenu = m_groupButton->menu();
    m_groupButton->setMenu(menu);
    // The button does not own a menu passed to setMenu, and replaced menus would pile up as its
    // children. deleteLater waits until control is back in the event loop.
    if (oldMenu)
        oldMenu->deleteLater();
}

// Asks first, deletes, then moves off the group if it was the active one. Any answer but Yes
// changes nothing.
void ViewArea::confirmDeleteGroup(const QString &id, const QString &name)
{
    if (askQuestion(this, tr("Delete group?"), tr("Delete \"%1\"? You can recreate it later.").arg(name))
        != QMessageBox::Yes)
        return;

    // A missing store is reported like a failed deletion, and the active group stays as it was.
    if (!m_parts.views || !m_parts.views->softDelete(id)) {
        QMessageBox warning(QMessageBox::Warning, tr("Delete Current Group"), tr("Could not delete the group."),
                            QMessageBox::Ok, this);
        warning.setTextFormat(Qt::PlainText);
        // Runs through a replaceable function, so a caller can handle the box without blocking on
        // exec.
        m_runWarning(warning);
        return;
    }
    // Read after the deletion, because listeners to the store's change may already have chosen
    // another group.
    if (m_parts.activeGroup->activeViewId() == id)
        m_parts.activeGroup->setActiveViewId(allCalendarsId);
}

void ViewArea::onCurrentDateChanged(const QDate &date)
{
    // Hidden pages get the date too, so a later mode switch finds them on it. This must come
    // before updateTitle, which may ask the shown page for its start date.
    for (const CalendarPage &page : std::as_const(m_pages)) {
        if (page.setDate)
            page.setDate(date);
    }
    updateTitle();
    reloadHiddenCount();
    updateLikelyDates();
}

void ViewArea::showToday()
{
    // Changes the date and keeps the mode; showDay below switches to the Day mode as well.
    m_navigation->setCurrentDate(today());
}

void ViewArea::showDay(const QDate &date)
{
    m_navigation->navigateTo(ViewMode::Day, date);
}

// Called by the timer. When the day has changed it refreshes the "Today" mark and the likely
// dates, but does not move the current date.
void ViewArea::checkToday()
{
    if (today() != m_titleToday) {
        updateTitle();
        updateLikelyDates();
    }
}

QWidget *ViewArea::page(ViewMode mode) const
{
    const int index = pageIndex(mode);
    return index >= 0 ? m_pages.at(index).widget : nullptr;
}

QWidget *ViewArea::currentPage() const
{
    return m_stack->currentWidget();
}

// Replaces the label made from the weather service. An empty function removes the forecast from
// the title.
void ViewArea::setForecastLabel(ForecastLabel label)
{
    m_forecastLabel = std::move(label);
    updateTitle();
}

// The function must not be empty: navigate calls it without a check.
void ViewArea::setKeyboardModifiers(std::function<Qt::KeyboardModifiers()> modifiers)
{
    m_keyboardModifiers = std::move(modifiers);
}

// Replaces the clock behind today() and refreshes what depends on it at once, without waiting for
// the timer. The function must not be empty.
void ViewArea::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
    updateTitle();
    updateLikelyDates();
}

void ViewArea::setWarningRunner(std::function<void(QMessageBox &box)> run)
{
    m_runWarning = std::move(run);
}

// Turns sideways wheel movement over this view into steps. Returning false lets an event go on to
// its receiver; returning true ends it here.
bool ViewArea::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the application's events of all kinds, so the cheapest test comes first.
    if (event->type() != QEvent::Wheel)
        return false;
    // Only gestures over the calendar: dialogs, tables and the sidebar keep their own
    // horizontal scrolling. A dialog is a window of its own, so it is no descendant here.
    auto *widget = qobject_cast<QWidget *>(watched);
    // The cast also drops the window object, which receives the same wheel event before the widget
    // does; counting both would double each gesture.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
    const int x = delta.x();
    const int y = delta.y();
    // Mainly vertical movement stays with the page for scrolling. Equal amounts count as sideways.
    if (x == 0 || std::abs(y) > std::abs(x))
        return false;
    // A change of direction drops what was collected: after 200, a movement of -30 gives -30, not
    // 170, so the turn takes effect without first undoing the old movement.
    if ((wheelAccumulator > 0) != (x > 0))
        wheelAccumulator = x;
    else
        wheelAccumulator += x;
    // Negative movement goes forwards. Two events of -120 make one step and leave 0; a single -500
    // makes two steps and leaves -20 for the next event.
    while (wheelAccumulator <= -wheelStep) {
        navigate(1);
        wheelAccumulator += wheelStep;
    }
    while (wheelAccumulator >= wheelStep) {
        navigate(-1);
        wheelAccumulator -= wheelStep;
    }
    // Consumed even when no step was reached, so the page does not scroll sideways while movement
    // is being collected.
    return true;
}

// Gives -1 for a mode that is not in modes. The result also serves as the index into m_pages and
// m_stack, because buildPages fills both in this order.
int ViewArea::pageIndex(ViewMode mode) const
{
    return int(modes.indexOf(mode));
}

QDate ViewArea::today() const
{
    return m_today();
}

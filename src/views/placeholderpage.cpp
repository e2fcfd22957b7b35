/*
 * Defers each load until the page is visible: a new date or a source change marks the loaded data
 * stale, and either the refresh itself or the next show event runs the one load that clears the
 * mark.
 */
#include "views/placeholderpage.h"

#include "app/occurrencesource.h"

#include <QShowEvent>

PlaceholderPage::PlaceholderPage(OccurrenceSource *source, SpanOf spanOf, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_spanOf(std::move(spanOf))
{
    if (m_source)
        connect(m_source, &OccurrenceSource::changed, this, &PlaceholderPage::refresh);
}

void PlaceholderPage::setDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    refresh();
}

void PlaceholderPage::refresh()
{
    m_isStale = true;
    if (isVisible())
        reload();
}

std::optional<int> PlaceholderPage::hiddenCount(const QDateTime &from, const QDateTime &to) const
{
    // Both ends must equal the loaded ones; a narrower range inside them gets none too, since the
    // count holds for the whole span.
    if (m_isStale || from != m_loadedFrom || to != m_loadedTo)
        return std::nullopt;
    return m_loadedHiddenCount;
}

CalendarPage PlaceholderPage::asPage()
{
    CalendarPage page;
    page.widget = this;
    // The callbacks hold a bare `this`, so they must not be called once the page is destroyed.
    page.setDate = [this](const QDate &date) { setDate(date); };
    page.startDate = [this] { return span().first; };
    page.hiddenCount = [this](const QDateTime &from, const QDateTime &to) { return hiddenCount(from, to); };
    return page;
}

void PlaceholderPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_isStale)
        reload();
}

void PlaceholderPage::reload()
{
    const DaySpan shown = span();
    m_loadedFrom = shown.from();
    m_loadedTo = shown.to();
    m_loadedHiddenCount = m_source ? m_source->load(m_loadedFrom, m_loadedTo).hiddenCount : 0;
    m_isStale = false;
    ++m_loadCount;
}

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What the change notices since a view's last load say it must read again: every calendar, or
// only those an events notice named. Overrides pair with their series within one calendar, so
// loads of single calendars add up to the group's. Starts needing everything.
class ReloadScope
{
public:
    // An events notice, with the calendars it names; none named: any may have changed.
    void noteEvents(const QSet<QString> &calendarIds)
    {
        if (calendarIds.isEmpty())
            m_calendarIds.insert(QString());
        m_calendarIds.unite(calendarIds);
        m_eventsNoticePending = true;
    }
    // The source's `changed`. The one right after an events notice belongs to it; any other one
    // can change what every calendar shows (calendars, colours, rules, the group).
    void noteSourceChanged()
    {
        if (!m_eventsNoticePending)
            m_all = true;
        m_eventsNoticePending = false;
    }
    void markAll() { m_all = true; }
    // Whether the next load must read every calendar.
    bool needsAll() const { return m_all || m_calendarIds.contains(QString()); }
    // Those of `calendarIds` that a notice named since the last load, in their order, each once.
    QStringList changedAmong(const QStringList &calendarIds) const
    {
        QStringList changed;
        for (const QString &id : calendarIds) {
            if (m_calendarIds.contains(id) && !changed.contains(id))
                changed.append(id);
        }
        return changed;
    }
    // After a load.
    void clear()
    {
        m_all = false;
        m_calendarIds.clear();
    }

private:
    QSet<QString> m_calendarIds;
    bool m_eventsNoticePending = false;
    bool m_all = true;
};

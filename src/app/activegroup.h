#pragma once

#include <QObject>
#include <QString>

class OccurrenceSource;
class PreferencesRepository;
class ViewRepository;

// The active calendar group: the saved view whose calendars the views, panes and tray show.
// Setting another id writes it to the preferences ("ui/activeViewId"), hands it to the occurrence
// source and announces it; an equal id does nothing. Without a preferences store or a source that
// step is skipped. GUI thread only; the store and the source are not owned and must outlive it.
class ActiveGroup : public QObject
{
    Q_OBJECT

public:
    explicit ActiveGroup(QObject *parent = nullptr);

    void setPreferences(PreferencesRepository *preferences);
    void setOccurrenceSource(OccurrenceSource *source);
    // Follows the stored groups: when the active group is deleted or tombstoned (by any screen
    // or a sync), "all-calendars" becomes the active group.
    void setGroups(ViewRepository *views);

    QString activeViewId() const { return m_activeViewId; }
    // The id last written to the preferences ("all-calendars" when none is).
    QString savedViewId() const;
    void setActiveViewId(const QString &viewId);
    // Takes the group restored at start-up: hands it to the source, without storing or
    // announcing it.
    void restore(const QString &viewId);

signals:
    void activeViewChanged(const QString &viewId);

private:
    void onGroupsChanged();

    PreferencesRepository *m_preferences = nullptr;
    OccurrenceSource *m_source = nullptr;
    ViewRepository *m_views = nullptr;
    QString m_activeViewId;
};

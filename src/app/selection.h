#pragma once

#include <QObject>
#include <QString>

// The selected event: the one event the views draw as selected and the keyboard acts on. Setting
// another id announces it; an equal id does nothing. An empty id means nothing is selected. The
// selection is not stored between runs. GUI thread only.
class Selection : public QObject
{
    Q_OBJECT

public:
    explicit Selection(QObject *parent = nullptr);

    QString selectedEventId() const { return m_selectedEventId; }
    void setSelectedEventId(const QString &eventId);

signals:
    void selectedEventChanged(const QString &eventId);

private:
    QString m_selectedEventId;
};

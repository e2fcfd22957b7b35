#pragma once

#include "storage/changetime.h"
#include "storage/eventtemplate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Database;

// The event templates (table `event_templates`). Every write marks the row pending for the
// settings-bucket sync; the user's delete leaves a tombstone. GUI thread only.
class TemplateRepository : public QObject
{
    Q_OBJECT

public:
    explicit TemplateRepository(Database *database, QObject *parent = nullptr);

    QList<EventTemplate> getAll() const;
    QList<EventTemplate> getAllIncludingDeleted() const;
    std::optional<EventTemplate> getById(const QString &id) const;

    // A record without id gets a new UUID; created_at is the record's when valid, else now.
    bool insert(const EventTemplate &eventTemplate);
    // Stamps updated_at (or keeps the record's).
    bool update(const EventTemplate &eventTemplate, ChangeTime changeTime = ChangeTime::Now);
    bool softDelete(const QString &id);
    bool remove(const QString &id);

    // Compact JSON array text ("[15,30]") and back; text that is not a JSON array reads as an
    // empty list, and elements that are not numbers are skipped.
    static QString reminderMinutesToJson(const QList<int> &minutes);
    static QList<int> reminderMinutesFromJson(const QString &json);

signals:
    void templatesChanged();

private:
    QList<EventTemplate> select(const QString &condition, const QVariantList &values = {}) const;

    Database *m_database;
};

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The application's single undo list: the most recent changes the user can take back, newest last,
// at most 20. There is no redo. GUI thread only; never saved.
class UndoStack : public QObject
{
    Q_OBJECT

public:
    // One undoable change. `undo` captures whatever it needs to put the change back.
    struct Entry
    {
        QString summary;
        std::function<void()> undo;
    };

    static constexpr int maximumEntries = 20;

    explicit UndoStack(QObject *parent = nullptr);

    // Adds the entry as the most recent one, dropping the oldest beyond 20. An entry without an
    // undo callable is ignored.
    void push(Entry entry);
    // Takes the most recent entry off the list, then runs it (so it may push new entries).
    void undo();
    bool canUndo() const { return !entries.isEmpty(); }
    // For an entry's undo that finds it cannot take its change back and leaves things as they
    // are: the entry is not put back, and `refused` (with `reason`, a text for the user) is
    // emitted in place of `undone`. Ignored outside an undo.
    void refuse(const QString &reason);

signals:
    void changed();
    void undone(const QString &summary);
    void refused(const QString &reason);

private:
    QList<Entry> entries;
    bool m_undoing = false;
    QString m_refusal;
};

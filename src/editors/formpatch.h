#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

// A form's save as a patch: it writes only the parts of a stored row the user changed, over the
// row as stored at save time, so that what a sync or another window wrote meanwhile stays. Where
// a part the user changed was also changed elsewhere, the user chooses which version is kept.

// One part of a record as a form shows it (its title, its times, ...): how two rows compare in
// it and how it is copied from one row into another.
template <typename Record>
struct FormPart
{
    QString label;  // as the form names it, translated
    std::function<bool(const Record &a, const Record &b)> same;
    std::function<void(Record &to, const Record &from)> copy;
};

// What the user chose for the parts the form and another writer both changed.
enum class ChangedElsewhereChoice { KeepMine, KeepStored, BackToForm };

// Asks, through the forms port, which version of the parts labelled `labels` a save keeps.
ChangedElsewhereChoice askChangedElsewhere(QWidget *parent, const QStringList &labels);

// The parts a save writes: those where `mine` (the form applied to the row it loaded) differs
// from `loaded`. Of these, the ones `stored` (the row now; none when it is gone) holds otherwise
// than both `loaded` and the form (`mineOverStored`, the form applied to `stored`) were changed
// elsewhere too: the user is asked about them, and they are left out when the stored version is
// to stay. Empty optional: the user went back to the form.
template <typename Record>
std::optional<QList<FormPart<Record>>> partsToWrite(QWidget *parent, const QList<FormPart<Record>> &parts,
                                                    const Record &loaded, const Record &mine,
                                                    const std::optional<Record> &stored,
                                                    const Record &mineOverStored)
{
    QList<FormPart<Record>> changed;
    for (const FormPart<Record> &part : parts) {
        if (!part.same(loaded, mine))
            changed.append(part);
    }
    if (!stored)
        return changed;
    QStringList clashing;
    for (const FormPart<Record> &part : std::as_const(changed)) {
        if (!part.same(loaded, *stored) && !part.same(*stored, mineOverStored))
            clashing.append(part.label);
    }
    if (clashing.isEmpty())
        return changed;
    switch (askChangedElsewhere(parent, clashing)) {
    case ChangedElsewhereChoice::KeepMine:
        return changed;
    case ChangedElsewhereChoice::KeepStored: {
        QList<FormPart<Record>> kept;
        for (const FormPart<Record> &part : std::as_const(changed)) {
            if (!clashing.contains(part.label))
                kept.append(part);
        }
        return kept;
    }
    case ChangedElsewhereChoice::BackToForm:
        break;
    }
    return std::nullopt;
}

// The reminder offsets of an event or a task (minutes before), in order: what the form shows of
// its reminders.
template <typename Record>
QList<int> sortedReminderMinutes(const Record &record)
{
    QList<int> minutes;
    for (const auto &reminder : record.reminders)
        minutes.append(reminder.minutesBefore);
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

// Copies `parts` of `from` into `to`.
template <typename Record>
void copyParts(const QList<FormPart<Record>> &parts, Record &to, const Record &from)
{
    for (const FormPart<Record> &part : parts)
        part.copy(to, from);
}

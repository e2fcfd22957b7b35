#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Reads one line of English quick-add text ("Project review tomorrow at 1pm for 90 min #work").
namespace NLParser {

struct ParseResult
{
    QString title;               // the text without the recognised parts; may be empty
    QDateTime start;             // in the time zone of the reference time
    std::optional<QDateTime> end; // set for every text that is not blank
    bool allDay = false;         // a date was recognised and no clock time
    bool hasTime = false;        // a clock time (absolute or relative) was recognised
    bool isReminder = false;     // the text begins with a reminder phrase
    bool isTask = false;         // the text begins with a task phrase, or nothing was recognised
    QStringList tags;            // "#" tags without the "#", unique without regard to case
    // The text names a time or day that does not exist ("at 25", "feb 30", a "25:00" anywhere) or a duration out of
    // range; `start` and `end` are then invalid and the text must not be stored.
    bool hasInvalidDateTime = false;
};

// Parses `text` relative to `now` (the current local date-time). Pure: no settings, no locale.
ParseResult parse(const QString &text, const QDateTime &now);

} // namespace NLParser

#pragma once

#include <QList>
#include <QString>

// Short user-facing texts for recurrence rules and reminder offsets. Texts are translated in
// the context "QObject", weekday abbreviations in "RruleFormat".

// One line describing an RRULE value, such as "Every 2 weeks · Mon, Wed · until Mar 1, 2027".
// An empty rule gives an empty text; unknown parts are ignored.
QString describeRecurrence(const QString &rule);

// A reminder's minutes before the start as a phrase, such as "15 min before".
QString reminderOffsetText(int minutesBefore);

// The reminder offsets (minutes before the start) that the template editor offers.
const QList<int> &reminderOffsetPresets();

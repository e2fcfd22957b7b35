#pragma once

#include "model/event.h"
#include "model/filterrule.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What the filter rules leave of a list of events.
struct FilteredEvents
{
    QList<Event> events;                 // kept events in input order, dimmed ones included
    QSet<QString> dimmedIds;             // ids of kept events decided by a "dim" rule
    int hiddenCount = 0;                 // events dropped by a "hide" rule, each occurrence once
    QSet<QString> reminderSuppressedIds; // hidden events, and dimmed ones whose rule silences reminders
};

// Applies the enabled, live rules to the events (occurrences after expansion). For each event the
// first rule by ascending priority (ties in the given order) whose calendars and condition match
// decides it; rules with unusable conditions are left out. The parsed form of a rule list is
// cached and rebuilt only when the rules change. Thread-safe.
FilteredEvents applyFilterRules(const QList<Event> &events, const QList<FilterRule> &rules);
// The same, keeping the given list's records instead of copying the kept ones.
FilteredEvents applyFilterRules(QList<Event> &&events, const QList<FilterRule> &rules);

// The rule that decides the event, whatever its action; absent when no rule does.
std::optional<FilterRule> firstMatchingFilterRule(const Event &event, const QList<FilterRule> &rules);

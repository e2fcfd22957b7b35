#pragma once

#include "model/event.h"

#include <QString>

#include <functional>

class EventRepository;
class UndoStack;

// The writes of the event form over the event store, each one batch and one undo entry (none
// when `undoStack` is null or the summary is empty). They follow the rule of every local change:
// the row becomes "pending", its last modified is now. Return the id of the row written, empty
// when nothing was stored (nothing changed then). GUI thread only (the store's thread).

// Stores a new event made from `draft`: a new id (its uid too, when it has none), sequence 0,
// created now, no server identity (href, ETag, provider id), reminders and attendees given ids
// of their own, and the whole text eventToIcs writes. Its undo entry deletes it again.
QString addEventFromForm(EventRepository *events, UndoStack *undoStack, Event draft, const QString &undoSummary);

// Writes an edit of the stored event `eventId`, starting from the row as stored now (what a sync
// wrote meanwhile stays): `edit` sets what the form shows. The row's sequence goes up by one and
// its iCalendar text is the stored text with the record merged in (a provider's JSON, and the
// text of the last sync of a row a CalDAV server holds, stay as they are: the push merges the
// record into it). When `edit` sets another calendar the event moves: a pending tombstone of
// the old row and a new row (new id and uid) in the new calendar, a series' overrides along, all
// in one batch or nothing. A changed occurrence of a series does not move (nothing is stored).
// A row gone or deleted meanwhile is stored as a new event, so the edit is kept. Its undo entry
// puts the earlier rows back.
QString saveEventFromForm(EventRepository *events, UndoStack *undoStack, const QString &eventId,
                          const std::function<void(Event &)> &edit, const QString &undoSummary);

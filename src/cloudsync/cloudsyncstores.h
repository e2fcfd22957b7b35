#pragma once

class AccountRepository;
class CalendarRepository;
class Database;
class EventRepository;
class FilterRuleRepository;
class PreferencesRepository;
class TaskRepository;
class TemplateRepository;
class ViewRepository;

namespace Sync {
class ConflictResolutionService;
}

// The stores the sync of the maker's service calendars reads and writes; none is owned. Each
// class uses the ones it names in its header; the others may stay null.
struct CloudSyncStores
{
    Database *database = nullptr;
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    PreferencesRepository *preferences = nullptr;
    FilterRuleRepository *filterRules = nullptr;
    ViewRepository *views = nullptr;
    TemplateRepository *templates = nullptr;
    Sync::ConflictResolutionService *conflicts = nullptr;  // may be null: conflicts are then not recorded
};

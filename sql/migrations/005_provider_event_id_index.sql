-- Lookup of events by the provider's own id within a calendar.
CREATE INDEX IF NOT EXISTS idx_events_calendar_provider ON events(calendar_id, provider_event_id);

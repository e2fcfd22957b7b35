-- Tombstones of calendars.
ALTER TABLE calendars ADD COLUMN deleted_at TEXT;

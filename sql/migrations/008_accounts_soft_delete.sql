-- Tombstones of accounts.
ALTER TABLE accounts ADD COLUMN deleted_at TEXT;

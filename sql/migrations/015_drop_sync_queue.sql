-- The sync queue is no longer used.
DROP TABLE IF EXISTS sync_queue;

-- Calendars of the local account hold tasks too.
UPDATE calendars SET supported_components = '["VEVENT","VTODO"]'
WHERE account_id IN (SELECT id FROM accounts WHERE type = 'velmora')
  AND supported_components NOT LIKE '%VTODO%';

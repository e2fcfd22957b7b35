#pragma once

#include <QString>

#include <optional>

// The identity key of one remote calendar across the user's devices: 64 lower-case hex digits
// of the SHA-256 of "<family>:<remote key>". The family comes from the account type ("caldav",
// "icloud" and "zoho" share "caldav"; "google", "microsoft", "velmora", "webcal"); any other
// type, compared case-sensitively, has no key. Pure.
std::optional<QString> canonicalCalendarKey(const QString &accountType, const QString &remoteUrlOrId);

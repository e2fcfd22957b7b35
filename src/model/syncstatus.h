#pragma once

// Whether a row's last change has reached its server (or the settings bucket): `Synced` rows
// are as the server has them, `Pending` rows hold a change made here that the next sync sends.
enum class SyncStatus { Synced, Pending };

#pragma once

// Which change time an update writes: the current time (a change made here) or the record's
// own `updatedAt` (a copy of a change made elsewhere, or bookkeeping that changes nothing the
// user set).
enum class ChangeTime { Now, Recorded };

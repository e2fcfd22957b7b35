/*
 * Answers capability questions from an account's kind or a calendar's own fields alone, the
 * broader checks building on the narrower ones.
 */
#include "storage/capabilities.h"

#include "storage/calendar.h"

bool isCalDavFamily(AccountKind kind)
{
    return kind == AccountKind::CalDav || kind == AccountKind::ICloud || kind == AccountKind::Zoho;
}

bool isSyncable(AccountKind kind)
{
    return isCalDavFamily(kind) || kind == AccountKind::Google || kind == AccountKind::Microsoft;
}

bool serverTakesTasks(const Calendar &calendar)
{
    return calendar.supportedComponents.contains(u"VTODO", Qt::CaseInsensitive);
}

bool takesTasks(const Calendar &calendar)
{
    // The override is enough even when the server lists no VTODO.
    return calendar.allowTasksOverride || serverTakesTasks(calendar);
}

#pragma once

#include "storage/account.h"

class AccountRepository;
class AccountWriter;

namespace Webcal {

// The fixed id of the one account that holds every subscription calendar.
inline constexpr char subscriptionsAccountId[] = "webcal-subscriptions-account";

// The live account "webcal-subscriptions-account" as stored: the stored row, the row brought back
// through `writer` when only a deleted one exists, or a new one ("Calendar Subscriptions", type
// "webcal") that `writer` adds now.
Account ensureSubscriptionsAccount(AccountWriter *writer, const AccountRepository *accounts);

} // namespace Webcal

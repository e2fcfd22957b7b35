#pragma once

#include "storage/account.h"

class AccountRepository;

namespace Webcal {

// The fixed id of the one account that holds every subscription calendar.
inline constexpr char subscriptionsAccountId[] = "webcal-subscriptions-account";

// The live account "webcal-subscriptions-account": the stored row, the row brought back when
// only a deleted one exists, or a new one ("Calendar Subscriptions", type "webcal") inserted now.
Account ensureSubscriptionsAccount(AccountRepository *accounts);

} // namespace Webcal

#pragma once

#include <QString>

// A server or feed address as the user typed it, with the user name and password it held
// ("https://me:secret@host/…") taken out: they belong in their own fields and the secret store,
// never in a stored address or a message.
struct AddressLogin
{
    QString address; // the typed text without its user information
    QString user;     // decoded; empty when the address held none
    QString password; // decoded; empty when the address held none
};

// Splits user information off `typed` (trimmed). An address without a scheme is read as https
// and given back without one; an address without user information comes back as it is.
AddressLogin takeAddressLogin(const QString &typed);

#include "storage/storedtext.h"

namespace {

struct KindText
{
    AccountKind kind;
    const char16_t *text;
};

const KindText kindTexts[] = {
    {AccountKind::CalDav, u"caldav"},       {AccountKind::ICloud, u"icloud"}, {AccountKind::Zoho, u"zoho"},
    {AccountKind::Google, u"google"},       {AccountKind::Microsoft, u"microsoft"},
    {AccountKind::Webcal, u"webcal"},       {AccountKind::Velmora, u"velmora"},
};

} // namespace

QString syncStatusText(SyncStatus status)
{
    switch (status) {
    case SyncStatus::Synced:
        return QStringLiteral("synced");
    case SyncStatus::Pending:
        break;
    }
    return QStringLiteral("pending");
}

SyncStatus syncStatusFromText(QStringView text)
{
    return text == u"synced" ? SyncStatus::Synced : SyncStatus::Pending;
}

QString accountKindText(AccountKind kind)
{
    for (const KindText &entry : kindTexts) {
        if (entry.kind == kind)
            return QString::fromUtf16(entry.text);
    }
    return QString();
}

AccountKind accountKindFromText(QStringView text)
{
    for (const KindText &entry : kindTexts) {
        if (text == QStringView(entry.text))
            return entry.kind;
    }
    return AccountKind::Unknown;
}

QString accountTypeText(const Account &account)
{
    return account.type == AccountKind::Unknown ? account.unknownTypeText : accountKindText(account.type);
}

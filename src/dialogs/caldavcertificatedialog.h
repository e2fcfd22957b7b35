#pragma once

#include "caldav/caldavclient.h"

#include <QDialog>

// "Untrusted certificate": shows a server certificate that does not chain to a trusted root,
// with what a person needs to judge it, and asks whether to trust it. It writes nothing: the
// dialog's result is the decision (accepted: trust), which the caller pins.
class CalDavCertificateDialog : public QDialog
{
    Q_OBJECT

public:
    CalDavCertificateDialog(const CalDavClient::UntrustedCertInfo &info, QWidget *parent = nullptr);
    ~CalDavCertificateDialog() override;
};

/*
 * Shows the details of a certificate that failed verification and asks whether to trust it. The
 * constructor does all the work: it copies the given information into labels inside a scroll area,
 * puts the buttons below, and sizes the window to the wrapped text. The answer is only the
 * dialog's result, Accepted for trust and Rejected otherwise; storing a pin is left to the caller.
 * The window is measured last, since its height depends on all the rows added before.
 */
#include "dialogs/caldavcertificatedialog.h"

#include "theme/formscrollarea.h"
#include "theme/screenfit.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSslError>
#include <QVBoxLayout>

// `info` is read only while the labels are built and no reference to it is kept, so it need not
// outlive the constructor.
CalDavCertificateDialog::CalDavCertificateDialog(const CalDavClient::UntrustedCertInfo &info, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Untrusted certificate"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *heading = new QLabel(tr("Trust this certificate?"), this);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::Bold);
    headingFont.setPointSizeF(headingFont.pointSizeF() + 3);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    // The details scroll where the screen is shorter than they are (a large font, many errors);
    // the buttons stay below them.
    auto *scroll = new FormScrollArea(this);
    auto *details = new QWidget(scroll);
    details->setAutoFillBackground(false);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(12);

    auto *explanation = new QLabel(tr("%1:%2 presented a TLS certificate that doesn't chain to a trusted root. Review "
                                      "it before trusting it, anyone with this fingerprint can impersonate the server.")
                                       .arg(info.host, QString::number(info.port)),
                                   this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    ThemeFollower::setTextColor(explanation, Theme::textMuted);
    detailsLayout->addWidget(explanation);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    // Returns the value label so that a single row can be styled further, as the fingerprint row
    // is.
    const auto addRow = [&](const QString &caption, const QString &value) {
        auto *captionLabel = new QLabel(caption, this);
        ThemeFollower::setTextColor(captionLabel, Theme::textMuted);
        // Level with the first line of a value that wraps onto several.
        captionLabel->setAlignment(form->labelAlignment());
        auto *valueLabel = new QLabel(value, this);
        // Subject, issuer and errors come from outside the program; as plain text, any markup in
        // them shows as characters instead of being rendered.
        valueLabel->setTextFormat(Qt::PlainText);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valueLabel->setWordWrap(true);
        form->addRow(captionLabel, valueLabel);
        return valueLabel;
    };
    const QString unknown = tr("(unknown)");
    addRow(tr("Subject"), info.subject.isEmpty() ? unknown : info.subject);
    addRow(tr("Issuer"), info.issuer.isEmpty() ? unknown : info.issuer);
    // The day is the local one: a time of 23:30 UTC shows as the next day at UTC+1. An invalid
    // time leaves the row's value empty.
    addRow(tr("Valid from"), info.effectiveDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    addRow(tr("Valid until"), info.expiryDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    // A name mismatch comes as one of the handshake's verification errors.
    const QString mismatch = QSslError(QSslError::HostNameMismatch).errorString();
    // The match is by text, so it relies on `errors` holding QSslError's own wording, unaltered
    // and in the same language. Without a match the row says yes.
    addRow(tr("Name matches host"), info.errors.contains(mismatch) ? tr("No, issued for another name")
                                                                   : tr("Yes, issued for %1").arg(info.host));
    addRow(tr("SHA-256"), CalDavClient::formatFingerprint(info.sha256))
        ->setStyleSheet(QStringLiteral("QLabel { font-family: monospace; }"));
    // The plain-text label keeps the line breaks, so each error stands on its own line; with no
    // errors the row is left out.
    if (!info.errors.isEmpty())
        addRow(tr("Errors"), info.errors.join(u'\n'));
    detailsLayout->addLayout(form);

    auto *warning = new QLabel(tr("Only trust this certificate if you control the server and recognize the "
                                  "fingerprint. Trusting a malicious certificate gives attackers full access to "
                                  "your calendar data."),
                               this);
    warning->setObjectName(QStringLiteral("certificateWarning"));
    warning->setWordWrap(true);
    // Amber on a pale ground in light mode; in dark mode the same note on a dark amber ground.
    const bool dark = Theme::isDark();
    // The three values fill %1 to %3 in one call: ground, text colour and a padding of 12. The
    // colours are picked once, when the dialog is built.
    warning->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: %3px; border-radius: 6px; }")
                               .arg(dark ? QStringLiteral("#3d2c0b") : QStringLiteral("#fff7e6"),
                                    dark ? QStringLiteral("#f6d28b") : QStringLiteral("#7a4a00"), QString::number(12)));
    detailsLayout->addWidget(warning);
    // Takes up spare height, so the rows stay together at the top when the window is taller than
    // they need.
    detailsLayout->addStretch();
    scroll->setWidget(details);
    // The stretch of 1 gives extra window height to the details rather than to the heading or the
    // buttons.
    layout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *trust = buttons->addButton(tr("Trust certificate"), QDialogButtonBox::AcceptRole);
    // In a dialog push buttons are auto-default, so Enter would press this one while it has the
    // focus. Turned off, Enter goes to the default button, Cancel, and trusting takes a click or a
    // deliberate key press on the button itself.
    trust->setAutoDefault(false);
    trust->setDefault(false);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setDefault(true);
    layout->addWidget(buttons);
    // The box emits accepted for the AcceptRole button and rejected for Cancel; these two
    // connections turn the click into the result that exec() returns.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Focus starts on the refusing button, so a stray Space or Enter right after opening does not
    // trust the certificate.
    cancel->setFocus();

    // The wrapped rows (a long fingerprint, several errors) need more height than the usual
    // size at this width; the dialog grows for them, within the screen.
    ensurePolished();
    const int width = 540;
    const QMargins margins = layout->contentsMargins();
    // Wrapped labels have no fixed height, so the details are asked for theirs at the width they
    // will get: 540 less the margins of 16 on each side, 508.
    const int detailsHeight = details->heightForWidth(width - margins.left() - margins.right());
    // Swaps the scroll area's own hint for the full height of the details. With a dialog hint of
    // 400, a scroll hint of 200 and details of 500, this gives 700.
    const int wanted = sizeHint().height() - scroll->sizeHint().height() + detailsHeight;
    // At least 480 high, but the screen limit is applied last and wins: a wanted 700 on 600 usable
    // gives 600, and the details scroll.
    resize(width, std::min(qMax(480, wanted), usableWindowHeight(openingScreen(this))));
}

CalDavCertificateDialog::~CalDavCertificateDialog() = default;

#pragma once

#include <QString>

class QWidget;

// Modal boxes of the account widgets whose text may carry names from the service, always shown
// as plain text. GUI thread only.
namespace VelAccount::PlainMessages {

// A question with Yes and No, No being the default; true only for Yes.
bool askYesNo(QWidget *parent, const QString &title, const QString &text);
// An information box with OK; returns when it is closed.
void inform(QWidget *parent, const QString &title, const QString &text);

} // namespace VelAccount::PlainMessages

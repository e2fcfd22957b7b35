#pragma once

#include "model/event.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class CalendarRepository;
class EventRepository;
class QLabel;
class QListWidget;
class QTabWidget;
class ViewSettings;

namespace Invitations {
class Service;
}

// What the invitations dialog reads through. Nothing is owned; everything must outlive the dialog.
struct InvitationsDialogParts
{
    // The invitations and the answers to them; without it both tabs stay empty.
    Invitations::Service *invitations = nullptr;
    // The invitation as stored, read again when it is answered (one deleted meanwhile is not).
    EventRepository *events = nullptr;
    // The colour bars of the cards.
    CalendarRepository *calendars = nullptr;
    // The user's clock for the card times; without it the 12-hour clock.
    ViewSettings *settings = nullptr;
};

// "Invitations": the meeting invitations waiting for the user's answer under "New", each with
// Accept, Maybe and Decline, and every other one under "Past", rebuilt on every change the
// service announces. A card's answer buttons stay disabled from the click until the service
// reports a change or a refusal, so one click sends one answer. Every text from an invitation is
// shown as plain text. GUI thread only.
class InvitationsDialog : public QDialog
{
    Q_OBJECT

public:
    InvitationsDialog(const InvitationsDialogParts &parts, QWidget *parent = nullptr);
    ~InvitationsDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    QWidget *buildCard(const Event &event, bool actionable, const QSet<QString> &ownAddresses);
    void respond(const QString &eventId, const QString &response, QWidget *answerRow);
    void releaseAnswers();
    // Gives every row the height its card needs at the list's width (wrapped texts grow).
    static void fitRows(QListWidget *list);

    InvitationsDialogParts m_parts;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_newList = nullptr;
    QListWidget *m_pastList = nullptr;
    QLabel *m_newEmpty = nullptr;
    QLabel *m_pastEmpty = nullptr;
    // The answer rows disabled by a click whose answer is still on its way.
    QList<QPointer<QWidget>> m_answering;
};

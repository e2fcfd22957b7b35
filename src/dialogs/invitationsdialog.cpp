/*
 * Shows the user's meeting invitations as cards on two tabs and hands the answers to the
 * invitations service. `reload` empties both lists, asks the service for pending and past events
 * and has `buildCard` make one card for each. A click on an answer goes to `respond`, which looks
 * the event up again, disables that card's buttons and calls the service. The service's change
 * signal leads back to `reload`, and its refusal to `releaseAnswers`; `m_answering` holds the
 * disabled rows in between. Row heights depend on the list width, so `eventFilter` calls `fitRows`
 * whenever a list's viewport is resized.
 */
#include "dialogs/invitationsdialog.h"

#include "app/clockformat.h"
#include "app/invitationsservice.h"
#include "dialogs/dialogmessages.h"
#include "model/datetexts.h"
#include "model/eventdays.h"
#include "model/walltime.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/eventdetailspopover.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Bar colour for a card whose calendar can't be looked up, isn't found, or has a colour that
// QColor can't parse.
const QString missingCalendarColor = QStringLiteral("#cccccc");

// Who sent the invitation: the organiser's name, else address, else the chair's name or address.
QString organizerText(const Event &event)
{
    if (!event.organizerName.isEmpty())
        return event.organizerName;
    if (!event.organizerEmail.isEmpty())
        return event.organizerEmail;
    // The first chair settles it, whatever the case of the role ("CHAIR" matches too). A chair
    // with neither name nor address gives an empty text, and the card then leaves out its "Invited
    // by" line.
    for (const Attendee &attendee : event.attendees) {
        if (attendee.role.toLower() == u"chair")
            return attendee.name.isEmpty() ? attendee.email : attendee.name;
    }
    return {};
}

// The chip text of the user's own participation status.
QString responseLabel(const QString &status)
{
    // Compared in lower case, so "ACCEPTED" and "accepted" both read "Going". An empty or unlisted
    // status ends at "No response", which is also what a card shows when the user isn't among the
    // attendees.
    const QString lowered = status.toLower();
    if (lowered == u"accepted")
        return InvitationsDialog::tr("Going");
    if (lowered == u"declined")
        return InvitationsDialog::tr("Declined");
    if (lowered == u"tentative")
        return InvitationsDialog::tr("Maybe");
    if (lowered == u"delegated")
        return InvitationsDialog::tr("Delegated");
    return InvitationsDialog::tr("No response");
}

// The first attendee carrying one of the user's addresses, if any.
const Attendee *ownAttendee(const Event &event, const QSet<QString> &ownAddresses)
{
    // Only the attendee's address is lowered here, so `ownAddresses` must already hold lower-case
    // addresses to match. The returned pointer refers into `event.attendees` and is valid only
    // while that event lives unchanged.
    for (const Attendee &attendee : event.attendees) {
        if (ownAddresses.contains(attendee.email.toLower()))
            return &attendee;
    }
    return nullptr;
}

// The format is fixed before the text is set: by default a QLabel guesses, and a title such as
// "<b>Hi</b>" would be rendered as markup instead of being shown as written.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

InvitationsDialog::InvitationsDialog(const InvitationsDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Invitations"));
    setModal(true);
    resize(640, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs, 1);

    // Builds one tab and stores its label and list in the members passed by reference. Both calls
    // must come before `reload`, which uses all four pointers.
    const auto addTab = [this](const QString &title, const QString &emptyText, QLabel *&emptyLabel, QListWidget *&list) {
        auto *page = new QWidget(m_tabs);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        emptyLabel = new QLabel(emptyText, page);
        emptyLabel->setAlignment(Qt::AlignCenter);
        emptyLabel->setWordWrap(true);
        ThemeFollower::setStyleSheet(emptyLabel, [] {
            return QStringLiteral("color: %1; padding: %2px;").arg(Theme::textMuted().name()).arg(16);
        });
        pageLayout->addWidget(emptyLabel);
        list = new QListWidget(page);
        list->setSpacing(4);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The rows are cards, not items to pick: no hover shade.
        list->setStyleSheet(QStringLiteral("QListWidget::item:hover { background: transparent; }"));
        // The viewport is watched rather than the list because its width also changes when the
        // vertical scroll bar comes or goes. `eventFilter` reads `m_newList` first and then
        // `m_pastList`, so each must be assigned before its filter is installed, and the New tab
        // must be built first.
        list->viewport()->installEventFilter(this);
        pageLayout->addWidget(list, 1);
        m_tabs->addTab(page, title);
    };
    addTab(tr("New"), tr("No new invitations. You're all caught up."), m_newEmpty, m_newList);
    addTab(tr("Past"), tr("Nothing in your history yet."), m_pastEmpty, m_pastList);
    m_newList->setObjectName(QStringLiteral("newInvitations"));
    m_pastList->setObjectName(QStringLiteral("pastInvitations"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so it emits `rejected`; the dialog still finishes with
    // the accepted result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);

    if (m_parts.invitations) {
        connect(m_parts.invitations, &Invitations::Service::invitationsChanged, this, &InvitationsDialog::reload);
        // The signal carries a reason but not the event it belongs to, so every waiting row is
        // enabled again, before the message appears.
        connect(m_parts.invitations, &Invitations::Service::respondFailed, this, [this](const QString &reason) {
            releaseAnswers();
            DialogMessages::warning(this, tr("Response not sent"), reason);
        });
    }
    reload();
}

InvitationsDialog::~InvitationsDialog() = default;

void InvitationsDialog::reload()
{
    // The cards go with their rows later: a rebuild may run inside a click on one of them.
    m_answering.clear();
    m_newList->clear();
    m_pastList->clear();
    // Without the service there is nothing to list: both tabs show their empty text, and no card
    // exists that could call `respond`.
    if (!m_parts.invitations) {
        m_newEmpty->show();
        m_pastEmpty->show();
        m_newList->hide();
        m_pastList->hide();
        return;
    }
    const Invitations::InvitationLists lists = m_parts.invitations->invitations();
    // On each tab either the empty text or the list is visible, never both.
    m_newEmpty->setVisible(lists.pending.isEmpty());
    m_newList->setVisible(!lists.pending.isEmpty());
    m_pastEmpty->setVisible(lists.past.isEmpty());
    m_pastList->setVisible(!lists.past.isEmpty());

    const QSet<QString> ownAddresses = m_parts.invitations->ownAddresses();
    const auto addRows = [this, &ownAddresses](QListWidget *list, const QList<Event> &events, bool actionable) {
        for (const Event &event : events) {
            QWidget *card = buildCard(event, actionable, ownAddresses);
            auto *item = new QListWidgetItem(list);
            // Enabled but not selectable, editable or draggable; the card's own buttons do the
            // work.
            item->setFlags(Qt::ItemIsEnabled);
            // A provisional height, taken before the width is considered; `fitRows` replaces it
            // once all rows are in.
            item->setSizeHint(card->sizeHint());
            // The list takes ownership of the card here. `buildCard` creates it without a parent,
            // so a card that isn't passed on would leak.
            list->setItemWidget(item, card);
        }
        fitRows(list);
    };
    addRows(m_newList, lists.pending, true);
    addRows(m_pastList, lists.past, false);
    // Runs on every rebuild, not just on opening: when the last new invitation leaves the first
    // list and the past one has entries, the dialog moves to "Past". Nothing here switches back to
    // "New".
    if (lists.pending.isEmpty() && !lists.past.isEmpty())
        m_tabs->setCurrentIndex(1);
}

// Builds one card and returns it without a parent; the caller must give it an owner. `actionable`
// adds the answer buttons, while the status chip appears on both kinds of card.
QWidget *InvitationsDialog::buildCard(const Event &event, bool actionable, const QSet<QString> &ownAddresses)
{
    auto *card = new QWidget;
    // The style sheet below selects by this name. Without the selector its background and border
    // would also apply to the labels inside the card.
    card->setObjectName(QStringLiteral("invitationCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    ThemeFollower::setStyleSheet(card, [] {
        return QStringLiteral("QWidget#invitationCard { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(Theme::surface().name(), Theme::border().name());
    });
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    const std::optional<Calendar> calendar =
        m_parts.calendars ? m_parts.calendars->getById(event.calendarId) : std::nullopt;
    const QColor calendarColor(calendar ? calendar->color : QString());
    auto *bar = new QLabel(card);
    bar->setObjectName(QStringLiteral("invitationColor"));
    bar->setFixedSize(4, 28);
    // The parsed colour's `name()` goes into the style sheet, not the stored text, so a malformed
    // value can't break the rule.
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                           .arg(calendar && calendarColor.isValid() ? calendarColor.name() : missingCalendarColor));
    header->addWidget(bar);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *title = plainLabel(event.title.isEmpty() ? tr("(Untitled event)") : event.title, card);
    title->setObjectName(QStringLiteral("invitationTitle"));
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    column->addWidget(title);

    const QLocale locale;
    const QString dateFormat = localDatePattern(WeekdayForm::Short, MonthForm::Short, false);
    QString when;
    if (event.isAllDay) {
        // The stored date, whatever the local zone.
        when = tr("%1 (all day)").arg(locale.toString(eventFirstDay(event), dateFormat));
    } else {
        const QDateTime start = event.startTime.toLocalTime();
        const QString pattern = settingsTimeFormatPattern(m_parts.settings);
        const QString date = locale.toString(start.date(), dateFormat);
        const QString startText = localWallTimeText(start, pattern, locale);
        // Only the start supplies a date. An event without an end time shows just its date and
        // start, since `endTime` may be read only when it is set.
        when = event.endTime ? tr("%1, %2 – %3").arg(date, startText, localWallTimeText(*event.endTime, pattern, locale))
                             : tr("%1, %2").arg(date, startText);
    }
    QLabel *whenLabel = plainLabel(when, card);
    whenLabel->setObjectName(QStringLiteral("invitationWhen"));
    ThemeFollower::setTextColor(whenLabel, Theme::textMuted);
    column->addWidget(whenLabel);
    header->addLayout(column, 1);

    const Attendee *own = ownAttendee(event, ownAddresses);
    // With no own attendee the empty status makes the chip read "No response".
    QLabel *chip = plainLabel(responseLabel(own ? own->status : QString()), card);
    chip->setObjectName(QStringLiteral("invitationStatus"));
    chip->setAlignment(Qt::AlignTop);
    ThemeFollower::setStyleSheet(chip, [] {
        return QStringLiteral("QLabel { color: %1; padding: 2px 8px; border: 1px solid %2; border-radius: 10px; }")
            .arg(Theme::textMuted().name(), Theme::border().name());
    });
    header->addWidget(chip, 0, Qt::AlignTop);
    layout->addLayout(header);

    const QString organizer = organizerText(event);
    if (!organizer.isEmpty()) {
        QLabel *invitedBy = plainLabel(tr("Invited by %1").arg(organizer), card);
        invitedBy->setObjectName(QStringLiteral("invitationOrganizer"));
        invitedBy->setWordWrap(true);
        ThemeFollower::setTextColor(invitedBy, Theme::textMuted);
        layout->addWidget(invitedBy);
    }
    if (!event.location.isEmpty()) {
        QLabel *location = plainLabel(event.location, card);
        location->setObjectName(QStringLiteral("invitationLocation"));
        location->setWordWrap(true);
        ThemeFollower::setTextColor(location, Theme::textMuted);
        layout->addWidget(location);
    }

    if (actionable) {
        auto *answerRow = new QWidget(card);
        auto *answers = new QHBoxLayout(answerRow);
        answers->setContentsMargins(0, 0, 0, 0);
        answers->setSpacing(8);
        // Copied because the click handlers run long after `event`, a reference to an element of
        // the list in `reload`, has gone.
        const QString eventId = event.id;
        const auto addAnswer = [&](const QString &text, const QString &response) {
            auto *button = new QPushButton(text, answerRow);
            button->setAutoDefault(false);
            // This lambda captures by value, unlike the enclosing one, which runs only during this
            // call. The raw `answerRow` is fine to keep: the button is its child, so no click can
            // come after the row is destroyed.
            connect(button, &QPushButton::clicked, this,
                    [this, eventId, response, answerRow] { respond(eventId, response, answerRow); });
            answers->addWidget(button);
        };
        // The second argument is the participation status sent to the service. `responseLabel`
        // knows the same words, so an answer stored as "accepted" reads "Going" on the rebuilt
        // card.
        addAnswer(tr("Accept"), QStringLiteral("accepted"));
        addAnswer(tr("Maybe"), QStringLiteral("tentative"));
        addAnswer(tr("Decline"), QStringLiteral("declined"));
        answers->addStretch(1);
        layout->addWidget(answerRow);
    }
    return card;
}

void InvitationsDialog::respond(const QString &eventId, const QString &response, QWidget *answerRow)
{
    if (!m_parts.invitations || !m_parts.events)
        return;
    // The card may be older than the store, so the event is read again; if it is no longer live
    // the click does nothing.
    const std::optional<Event> event = liveStoredEvent(*m_parts.events, eventId);
    if (!event)
        return;
    const Attendee *own = ownAttendee(*event, m_parts.invitations->ownAddresses());
    // The accounts changed while the dialog was open: no address of the user's is invited any more.
    if (!own)
        return;
    // The address goes out in the spelling the invitation uses, not in the lowered form used for
    // matching.
    const QString ownAddress = own->email;
    // One answer at a time: the buttons wait for the service's change notice or refusal, which
    // may come before `respond` returns (an answer stored here rebuilds the lists at once).
    answerRow->setEnabled(false);
    // Must be recorded before the call below. If the service announces a change during the call,
    // `reload` clears this list and discards the card; appending afterwards would leave a stale
    // row behind. For the same reason `answerRow` isn't touched after the call.
    m_answering.append(answerRow);
    if (!m_parts.invitations->respond(eventId, ownAddress, response)) {
        releaseAnswers();
        DialogMessages::warning(this, tr("Response not sent"), tr("Your answer couldn't be saved."));
    }
}

// Only observes resizes and passes every event on. It also corrects rows measured while a list was
// hidden or not yet laid out, as on the first `reload` in the constructor.
bool InvitationsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_newList->viewport())
            fitRows(m_newList);
        else if (watched == m_pastList->viewport())
            fitRows(m_pastList);
    }
    return QDialog::eventFilter(watched, event);
}

void InvitationsDialog::fitRows(QListWidget *list)
{
    // The spacing is taken off on both sides: a 600 pixel viewport with spacing 4 gives 592. The
    // lower bound of 1 keeps the width positive while the viewport is still tiny.
    const int width = std::max(1, list->viewport()->width() - 2 * list->spacing());
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const QWidget *card = list->itemWidget(item);
        if (!card)
            continue;
        // Wrapped labels make the card's height depend on its width, so a long title gets a taller
        // row in a narrow dialog. The plain size hint wouldn't account for that.
        const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
        item->setSizeHint(QSize(width, height));
    }
}

void InvitationsDialog::releaseAnswers()
{
    // A QPointer turns null when its widget is destroyed, so rows whose card has gone meanwhile
    // are skipped.
    for (const QPointer<QWidget> &row : std::as_const(m_answering)) {
        if (row)
            row->setEnabled(true);
    }
    m_answering.clear();
}

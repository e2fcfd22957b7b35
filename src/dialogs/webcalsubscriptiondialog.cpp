/*
 * Lets the user subscribe to a calendar feed and keeps the new calendar only if its first fetch
 * succeeds. subscribe() checks the address, inserts the calendar and starts a client that fetches
 * into it; the client's two signals then end the wait. m_pendingClient and m_pendingCalendarId
 * describe that unfinished state: success clears them before the dialog closes, while failure,
 * cancelling and destruction go through abandonPending(), which deletes the calendar again.
 * Whatever ends a fetch must leave both empty, or a later abandonPending() would remove a calendar
 * the user keeps.
 */
#include "dialogs/webcalsubscriptiondialog.h"

#include "dialogs/dialogmessages.h"

#include "app/feedlogin.h"
#include "storage/accountrepository.h"
#include "caldav/webcalaccount.h"
#include "caldav/webcalsyncclient.h"
#include "model/addresslogin.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QColorDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

WebcalSubscriptionDialog::WebcalSubscriptionDialog(const AccountDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Add Subscription"));
    setMinimumWidth(520);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto *help = new QLabel(tr("Subscribe to a public ICS feed (holidays, sports schedules, shared calendars). "
                               "Updates pull on every sync; the calendar is read-only."),
                            this);
    help->setWordWrap(true);
    help->setProperty("muted", true);
    layout->addWidget(help);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);

    auto caption = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };

    urlEdit = new QLineEdit(this);
    urlEdit->setMinimumWidth(360);
    urlEdit->setPlaceholderText(QStringLiteral("https://calendars.example.org/feed.ics"));
    grid->addWidget(caption(tr("URL")), 0, 0);
    grid->addWidget(urlEdit, 0, 1);

    nameEdit = new QLineEdit(this);
    nameEdit->setPlaceholderText(tr("Optional, derived from URL when blank"));
    grid->addWidget(caption(tr("Name")), 1, 0);
    grid->addWidget(nameEdit, 1, 1);

    auto *colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    colorButton = new QToolButton(this);
    colorButton->setAutoRaise(false);
    colorButton->setMinimumSize(28, 28);
    colorButton->setAccessibleName(tr("Calendar Color"));
    colorRow->addWidget(colorButton);
    colorRow->addStretch();
    grid->addWidget(caption(tr("Color")), 2, 0);
    grid->addLayout(colorRow, 2, 1);
    layout->addLayout(grid);
    // The style sheet holds the theme's border colour as text, so it has to be built again when
    // the theme changes.
    ThemeFollower::follow(colorButton, [this] { applyColorStyle(); });

    layout->addStretch();

    statusLabel = new QLabel(this);
    statusLabel->setProperty("muted", true);
    // Plain text, so that markup characters in a status show as they are.
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->hide();
    layout->addWidget(statusLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(tr("Subscribe"));
    layout->addWidget(buttons);

    connect(colorButton, &QToolButton::clicked, this, [this] { chooseColor(); });
    // Ok starts the subscription instead of accepting; accept() is called once the feed has been
    // read.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { subscribe(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Cancel and Escape both end in rejected, so one connection covers the ways of giving up a
    // running fetch.
    connect(this, &QDialog::rejected, this, [this] { abandonPending(); });
}

WebcalSubscriptionDialog::~WebcalSubscriptionDialog()
{
    // Covers a dialog destroyed during a fetch without being rejected. After success or a
    // rejection nothing is pending and this does nothing.
    abandonPending();
}

void WebcalSubscriptionDialog::applyColorStyle()
{
    colorButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 4px; }")
                                   .arg(QColor(m_color).name(), Theme::border().name()));
}

void WebcalSubscriptionDialog::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(QColor(m_color), this, tr("Calendar Color"));
    // A cancelled colour dialog returns an invalid colour; the earlier choice stays.
    if (!chosen.isValid())
        return;
    m_color = chosen.name(QColor::HexRgb);
    applyColorStyle();
}

void WebcalSubscriptionDialog::subscribe()
{
    // A login typed into the address goes to the secret store, never into the stored address.
    const AddressLogin typed = takeAddressLogin(urlEdit->text());
    // The address without its login. The messages, the duplicate check and the stored calendar
    // below use this text rather than the field's, so that a password is neither shown nor stored
    // with the calendar.
    const QString text = typed.address;
    if (text.isEmpty()) {
        DialogMessages::warning(this, tr("URL required"), tr("Enter a feed URL to subscribe."));
        return;
    }
    const QUrl url(text, QUrl::TolerantMode);
    // An address without a scheme, such as "example.org/feed.ics", parses as a relative path with
    // an empty scheme and is refused here.
    if (!url.isValid() || url.scheme().isEmpty()) {
        DialogMessages::warning(
            this, tr("Invalid URL"),
            tr("Couldn't parse \"%1\". Provide a full URL (https://, http://, or webcal://).").arg(text));
        return;
    }
    // Only addresses that name a feed: a file, data or other local address is never fetched.
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"webcal" && scheme != u"webcals") {
        DialogMessages::warning(this, tr("Invalid URL"), tr("Invalid subscription URL: %1").arg(text));
        return;
    }

    const QList<Calendar> calendars = m_parts.calendars->getAll();
    // Compared by Webcal::isSameFeed() rather than as strings, against the calendars of all
    // accounts and not just the subscriptions.
    const auto subscribed = std::find_if(calendars.begin(), calendars.end(), [&text](const Calendar &calendar) {
        return Webcal::isSameFeed(calendar.url, text);
    });
    if (subscribed != calendars.end()) {
        DialogMessages::information(this, tr("Already subscribed"),
                                    tr("You're already subscribed to \"%1\".").arg(subscribed->name));
        return;
    }

    QString name = nameEdit->text().trimmed();
    if (name.isEmpty())
        name = url.host();
    if (name.isEmpty())
        name = tr("New Subscription");

    // Needed before the calendar is built, because the calendar refers to the account by id. An
    // empty id counts as a failure in the check before the insert.
    const Account account = Webcal::ensureSubscriptionsAccount(m_parts.accountWriter, m_parts.accounts);

    Calendar calendar;
    calendar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    calendar.accountId = account.id;
    calendar.url = text;
    calendar.name = name;
    calendar.color = m_color;
    calendar.isVisible = true;
    calendar.isReadOnly = true;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    calendar.createdAt = now;
    calendar.updatedAt = now;
    // The account is tested first, so no calendar is inserted without one.
    if (account.id.isEmpty() || !m_parts.calendars->insert(calendar)) {
        DialogMessages::critical(this, tr("Couldn't save"), tr("Couldn't create the subscription calendar."));
        return;
    }

    auto *client = new Webcal::SyncClient(m_parts.events, m_parts.database, this);
    m_pendingClient = client;
    m_pendingCalendarId = calendar.id;
    // The handler works on its own copies of the calendar id and the login. It empties the pending
    // members before accept(), since the destructor would otherwise delete the calendar just
    // subscribed to.
    connect(client, &Webcal::SyncClient::calendarSyncCompleted, this, [this, client, calendarId = calendar.id, typed] {
        client->deleteLater();
        m_pendingClient = nullptr;
        m_pendingCalendarId.clear();
        // The login is kept for the next refreshes only once it has read the feed.
        if (!typed.user.isEmpty() || !typed.password.isEmpty())
            FeedLogin::save(calendarId, FeedLogin::Login{typed.user, typed.password});
        setWaiting(false);
        accept();
    });
    connect(client, &Webcal::SyncClient::calendarSyncFailed, this,
            [this](const QString &, const QString &reason) { firstFetchFailed(reason); });
    // Set before the fetch starts, so that a result reported straight away from syncCalendar()
    // still has the last word on the controls.
    setWaiting(true);
    client->syncCalendar(calendar, typed.user, typed.password);
}

void WebcalSubscriptionDialog::setWaiting(bool waiting)
{
    statusLabel->setText(waiting ? tr("Reading the feed…") : QString());
    statusLabel->setVisible(waiting);
    // Disabling this button keeps a second subscribe() from overwriting the pending client and id,
    // of which there is one each. Cancel stays usable.
    okButton->setEnabled(!waiting);
    urlEdit->setReadOnly(waiting);
    nameEdit->setReadOnly(waiting);
    colorButton->setEnabled(!waiting);
}

void WebcalSubscriptionDialog::firstFetchFailed(const QString &reason)
{
    // Removes the calendar before the user can try again; if it were still stored, the same
    // address would be refused as already subscribed.
    abandonPending();
    setWaiting(false);
    DialogMessages::warning(this, tr("Couldn't subscribe"), reason);
}

void WebcalSubscriptionDialog::abandonPending()
{
    if (m_pendingClient) {
        // Deleting the client drops its fetch, and the feed it would store.
        m_pendingClient->disconnect(this);
        // Deferred, because this can run inside the client's own calendarSyncFailed signal, where
        // deleting it at once would destroy the sender.
        m_pendingClient->deleteLater();
    }
    m_pendingClient = nullptr;
    // Empty after a success or an earlier call. The id is cleared as it is handed to hardDelete(),
    // so a rejection followed by the destructor deletes once.
    if (m_pendingCalendarId.isEmpty())
        return;
    // A failure is logged by the store.
    m_parts.calendars->hardDelete(std::exchange(m_pendingCalendarId, QString()));
}

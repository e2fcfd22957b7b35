/*
 * Shows a searchable tree of holiday feeds grouped by region and turns a click on a row's button
 * into a read-only calendar whose first sync starts at once. The search text is kept in a member,
 * and each change to it rebuilds the whole tree from the catalogue. Whether a row gets a button or
 * a "Subscribed" label is read from the stored calendars during that rebuild, so the tree holds no
 * subscription state of its own. Subscribing therefore stores the calendar first and rebuilds
 * afterwards.
 */
#include "dialogs/holidaypickerdialog.h"

#include "dialogs/dialogmessages.h"

#include "storage/accountrepository.h"
#include "caldav/holidaycatalogue.h"
#include "caldav/webcalaccount.h"
#include "caldav/webcalsyncclient.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <algorithm>

#include <QDateTime>
#include <QFont>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

HolidayPickerDialog::HolidayPickerDialog(const AccountDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Holiday Calendars"));
    setMinimumSize(560, 520);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto *help = new QLabel(tr("Subscribe to a country's public holidays. Feeds are read-only and update "
                               "automatically. All subscriptions land under the shared \"Calendar "
                               "Subscriptions\" account."),
                            this);
    help->setWordWrap(true);
    help->setProperty("muted", true);
    layout->addWidget(help);

    searchEdit = new QLineEdit(this);
    searchEdit->setPlaceholderText(tr("Search by country or region…"));
    searchEdit->setClearButtonEnabled(true);
    layout->addWidget(searchEdit);

    tree = new QTreeWidget(this);
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->setIndentation(16);
    // The last section would otherwise take the spare width. With this off, the country column
    // stretches and the button column stays as wide as its contents.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layout->addWidget(tree, 1);

    // Close has the reject role, so it arrives as rejected and not as accepted.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);

    connect(searchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Trimming makes a search of only spaces count as empty, which shows the full catalogue.
        filter = text.trimmed();
        rebuildTree();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // No text change has fired yet, so the first fill has to be explicit.
    rebuildTree();
}

HolidayPickerDialog::~HolidayPickerDialog() = default;

void HolidayPickerDialog::rebuildTree()
{
    tree->clear();
    const QString needle = filter.toLower();
    // Enabled but not selectable: rows are acted on only through their buttons.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled;
    bool anyRegion = false;
    // Rows are as tall as the Subscribe button, so the buttons do not overlap.
    const QSize rowSize(0, QPushButton(tr("Subscribe")).sizeHint().height() + 4);

    for (const QString &region : holidayRegions()) {
        // A match on the region keeps all its countries: "eur" would list everything under a
        // region called "Europe", while a country match keeps just that row.
        const bool regionMatches = region.toLower().contains(needle);
        QTreeWidgetItem *regionItem = nullptr;
        for (const HolidayFeed &feed : holidayFeedsInRegion(region)) {
            if (!needle.isEmpty() && !regionMatches && !feed.country.toLower().contains(needle))
                continue;
            // The heading is created at the first feed that passes the search, so a region without
            // matches leaves no empty heading.
            if (!regionItem) {
                regionItem = new QTreeWidgetItem(tree, QStringList{region});
                regionItem->setFlags(flags);
                regionItem->setSizeHint(0, rowSize);
                QFont bold = regionItem->font(0);
                bold.setWeight(QFont::Bold);
                regionItem->setFont(0, bold);
                regionItem->setForeground(0, Theme::accent());
                regionItem->setFirstColumnSpanned(true);
                regionItem->setExpanded(true);
                anyRegion = true;
            }
            auto *row = new QTreeWidgetItem(regionItem, QStringList{feed.country});
            row->setFlags(flags);
            row->setSizeHint(0, rowSize);
            if (isSubscribed(feed.url)) {
                auto *label = new QLabel(tr("Subscribed"), tree);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                ThemeFollower::setTextColor(label, Theme::accent);
                label->setContentsMargins(0, 0, 8, 0);
                tree->setItemWidget(row, 1, label);
            } else {
                auto *button = new QPushButton(tr("Subscribe"), tree);
                button->setFlat(false);
                button->setAccessibleName(tr("Subscribe to %1").arg(feed.country));
                // The click comes long after this loop has ended, so the lambda captures copies
                // and not the loop's reference.
                const QString url = feed.url;
                const QString country = feed.country;
                connect(button, &QPushButton::clicked, this, [this, url, country] { subscribe(url, country); });
                tree->setItemWidget(row, 1, button);
            }
        }
        if (regionItem)
            regionItem->setExpanded(true);
    }

    // Uses the text as typed, not the lowercased needle, so the message repeats the user's own
    // spelling.
    if (!anyRegion && !filter.isEmpty()) {
        auto *none = new QTreeWidgetItem(tree, QStringList{tr("No holiday feeds match \"%1\".").arg(filter)});
        none->setFlags(flags);
        none->setFirstColumnSpanned(true);
    }
}

// Looks at the calendars of all accounts, not just the subscriptions account, and leaves the
// comparison of addresses to isSameFeed. The list is fetched again on every call, so a rebuild
// sees a calendar inserted just before it.
bool HolidayPickerDialog::isSubscribed(const QString &url) const
{
    const QList<Calendar> all = m_parts.calendars->getAll();
    return std::any_of(all.begin(), all.end(),
                       [&url](const Calendar &calendar) { return Webcal::isSameFeed(calendar.url, url); });
}

void HolidayPickerDialog::subscribe(const QString &url, const QString &country)
{
    // The button reflects the last rebuild, so the stored calendars are checked again before a
    // second row for the same feed could be inserted.
    if (isSubscribed(url)) {
        DialogMessages::information(this, tr("Already subscribed"),
                                    tr("You're already subscribed to \"%1\".").arg(country));
        return;
    }

    // Must come before the calendar is filled in, because the calendar needs this account's id.
    const Account account = Webcal::ensureSubscriptionsAccount(m_parts.accountWriter, m_parts.accounts);
    Calendar calendar;
    calendar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    calendar.accountId = account.id;
    calendar.url = url;
    calendar.name = tr("%1 Holidays").arg(country);
    calendar.color = QStringLiteral("#0F9D58");
    calendar.isVisible = true;
    calendar.isReadOnly = true;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    calendar.createdAt = now;
    calendar.updatedAt = now;
    // An empty account id counts as failure and is tested first, so no calendar is inserted
    // without an account.
    if (account.id.isEmpty() || !m_parts.calendars->insert(calendar)) {
        DialogMessages::critical(this, tr("Couldn't subscribe"), tr("Couldn't create the holiday calendar. Try again."));
        return;
    }

    auto *client = new Webcal::SyncClient(m_parts.events, m_parts.database, m_parts.events);
    // The dialog keeps no pointer to the client, which deletes itself on either outcome. Both
    // connections are made before the sync starts, so an outcome reported during the call is not
    // missed.
    connect(client, &Webcal::SyncClient::calendarSyncCompleted, client, &QObject::deleteLater);
    connect(client, &Webcal::SyncClient::calendarSyncFailed, client, &QObject::deleteLater);
    // The result is not awaited: the calendar is already stored, so the row turns to "Subscribed"
    // even if this first sync fails.
    client->syncCalendar(calendar);
    // The clicked button is deleted by the rebuild; let its click finish first.
    QMetaObject::invokeMethod(this, [this] { rebuildTree(); }, Qt::QueuedConnection);
}

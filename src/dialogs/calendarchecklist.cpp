/*
 * Fills a list widget with checkable calendars and turns its ticks back into a stored list of ids.
 * The stored form is a JSON array: parseIds() reads it, fill() shows it, scope() merges the user's
 * ticks with the ids the list could not show, and toJson() writes the result. The calendar id in
 * each row's Qt::UserRole data is the link between fill() and scope().
 */
#include "dialogs/calendarchecklist.h"

#include "app/calendarlabel.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "theme/theme.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>

#include <algorithm>

namespace CalendarCheckList {

// Rows are appended; the list is not emptied first.
void fill(QListWidget *list, const QList<Calendar> &calendars, const AccountRepository &accounts,
          const QSet<QString> &checkedIds, const QSet<QString> &markedHidden)
{
    QHash<QString, QString> accountNames;
    for (const Account &account : accounts.getAll())
        accountNames.insert(account.id, account.name);

    QList<Calendar> sorted = calendars;
    // Stable, so calendars whose account and name compare equal keep the order in which they were
    // passed in.
    std::stable_sort(sorted.begin(), sorted.end(), [&accountNames](const Calendar &a, const Calendar &b) {
        const int byAccount =
            accountNames.value(a.accountId).compare(accountNames.value(b.accountId), Qt::CaseInsensitive);
        if (byAccount != 0)
            return byAccount < 0;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });

    for (const Calendar &calendar : std::as_const(sorted)) {
        QString text = calendarDisplayLabel(accountNames, calendar);
        if (markedHidden.contains(calendar.id))
            text = QCoreApplication::translate("CalendarCheckList", "%1 (hidden)").arg(text);
        auto *item = new QListWidgetItem(Theme::colorDotIcon(calendar.color), text, list);
        item->setData(Qt::UserRole, calendar.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checkedIds.contains(calendar.id) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList parseIds(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray())
        return {};
    QStringList ids;
    for (const QJsonValue &value : document.array()) {
        if (value.isString())
            ids.append(value.toString());
    }
    return ids;
}

// With stored ids [x, b] and rows a (ticked) and b (unticked), the result is [a, x]: b was
// unticked, while x has no row and is kept.
QStringList scope(const QListWidget *list, const QStringList &stored)
{
    QStringList ids;
    QSet<QString> listed;
    QSet<QString> taken;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        const QString id = item->data(Qt::UserRole).toString();
        // Recorded for unticked rows too, since this is what tells an id the user removed from one
        // the list never showed.
        listed.insert(id);
        if (item->checkState() == Qt::Checked && !taken.contains(id)) {
            taken.insert(id);
            ids.append(id);
        }
    }
    for (const QString &id : stored) {
        // `taken` also drops repeats within the stored ids, so each id comes out once.
        if (!listed.contains(id) && !taken.contains(id)) {
            taken.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

QString toJson(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

} // namespace CalendarCheckList

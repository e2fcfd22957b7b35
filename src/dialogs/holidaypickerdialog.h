#pragma once

#include "dialogs/accountdialogparts.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QTreeWidget;

// "Holiday Calendars": the public-holiday feeds of the catalogue grouped by region, with a search,
// each subscribed with one click as a read-only calendar under the shared subscriptions account.
// Stays open so that several countries can be added in one visit.
class HolidayPickerDialog : public QDialog
{
    Q_OBJECT

public:
    HolidayPickerDialog(const AccountDialogParts &parts, QWidget *parent = nullptr);
    ~HolidayPickerDialog() override;

private:
    void rebuildTree();
    bool isSubscribed(const QString &url) const;
    void subscribe(const QString &url, const QString &country);

    AccountDialogParts m_parts;
    QLineEdit *searchEdit;
    QTreeWidget *tree;
    QString filter;
};

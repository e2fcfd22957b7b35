#pragma once

#include <QColor>
#include <QString>

#include <functional>

class AccountRepository;
class CalendarRepository;
class QWidget;
class ViewRepository;

// What the calendar-group form and the group list read and write through. Nothing is owned;
// every store must outlive the dialogs given it.
struct GroupDialogParts
{
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    ViewRepository *views = nullptr;
    // Asks for a colour (an invalid colour: cancelled); empty: the standard colour dialog.
    std::function<QColor(QWidget *parent, const QColor &initial, const QString &title)> pickColor;
};

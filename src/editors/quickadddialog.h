#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class CalendarChanges;
class QEvent;
class QLabel;
class QPlainTextEdit;
class QShowEvent;
class ViewSettings;

// What the quick-add window reads and writes through. Nothing is owned.
struct QuickAddParts
{
    // Stores the item; its stores give the calendars. Null: Return only brings the main window
    // forward.
    CalendarChanges *changes = nullptr;
    // The user's clock for the preview; the 12-hour clock without it.
    const ViewSettings *settings = nullptr;
    // The current local time; empty: the system clock.
    std::function<QDateTime()> now;
};

// The small window in which one line of plain text becomes an event, a to-do or a reminder. The
// preview shows the item that Return would store, built by the same code that stores it. Not
// modal: the main window keeps the one instance and shows it again; every show starts empty.
// GUI thread only.
class QuickAddDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QuickAddDialog(const QuickAddParts &parts, QWidget *parent = nullptr);
    ~QuickAddDialog() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Return was pressed with no calendar to store into.
    void openMainWindow();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onTextChanged();
    void onCommit();

private:
    void refitHeight();
    void setPreview(const QString &richText);
    void refitWindow();
    QDateTime currentTime() const;

    QuickAddParts parts;
    QPlainTextEdit *edit = nullptr;
    QLabel *preview = nullptr;
};

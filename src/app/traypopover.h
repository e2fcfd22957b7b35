#pragma once

#include "model/event.h"

#include <QDate>
#include <QFrame>
#include <QPoint>

#include <optional>

class AppState;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QToolButton;

// The small window above the tray icon: date and time, the calendar group, the next event,
// today's and tomorrow's events and a quick-add field with a live preview. It talks to the
// main window only through its signals. GUI thread only.
class WinTrayPopover : public QFrame
{
    Q_OBJECT

public:
    WinTrayPopover(AppState *appState, QWidget *parent = nullptr);
    ~WinTrayPopover() override;

    // Reloads and shows the popover above the anchor, kept 8 px inside the screen's
    // available area.
    void showAt(const QPoint &anchor);
    void reload();
    void refreshNextEventCard();

    // "now", "in 5 min", "in 1h 30m" for a start `seconds` from now.
    static QString relativeTimeText(qint64 seconds);
    // Where showAt places a popover of the given size for the anchor within `available`
    // (an empty rectangle when there is no screen).
    static QPoint popoverPosition(const QPoint &anchor, const QSize &size, const QRect &available);

signals:
    void openMainWindow();
    void requestFocusOnEvent(const QString &eventId, const QDate &date);
    void openSettings();
    void syncNowRequested();

protected:
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private slots:
    void rebuildGroupCombo();
    void onGroupActivated(int index);
    void onItemClicked(QListWidgetItem *item);
    void updatePreview(const QString &text);
    void submitQuickAdd();

private:
    // The fixed texts in the current language.
    void retranslate();
    void addSectionHeader(const QString &text);
    void addPlaceholder(const QString &text);
    void addEventItem(const Event &event, const QString &color, const QDate &day);
    // The user's clock format.
    QString clockPattern() const;

    AppState *appState = nullptr;
    QLabel *headerLabel = nullptr;
    QComboBox *groupCombo = nullptr;
    QFrame *nextEventCard = nullptr;
    QLabel *dotLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *timeLabel = nullptr;
    QLabel *locationLabel = nullptr;
    QListWidget *eventList = nullptr;
    QLineEdit *quickAddEdit = nullptr;
    QLabel *previewLabel = nullptr;
    QToolButton *settingsButton = nullptr;
    QLabel *groupLabel = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *syncButton = nullptr;
    QTimer *refreshTimer = nullptr;
    std::optional<Event> nextEvent;
};

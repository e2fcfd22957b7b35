#pragma once

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

class AccountRepository;
class CalendarRepository;
class PreferencesRepository;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class ThemeManager;
namespace VelAccount {
class Client;
}

// The states of the settings bucket's sync as it reports them. `PushFailed`: this device's
// settings could not be sent, until a later push succeeds.
enum class SettingsSyncState { UpToDate = 0, Syncing = 1, Failed = 2, SignInExpired = 3, PushFailed = 4 };

// What the Preferences window reads and writes through. Nothing is owned; everything must outlive
// the dialog.
struct SettingsDialogParts
{
    PreferencesRepository *preferences = nullptr;
    ThemeManager *theme = nullptr;
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    // Signed in means a client that reports being authenticated; null: signed out.
    VelAccount::Client *accountClient = nullptr;
    // The settings bucket's "Sync now" and its state when the dialog opens; an empty `syncNow`:
    // there is no settings-bucket service. Its later states arrive through `showSyncState`.
    std::function<void()> syncNow;
    SettingsSyncState syncState = SettingsSyncState::UpToDate;
    // With `PushFailed`: why the push failed.
    QString syncFailure;
    // Runs the weather settings modally over the given parent; empty: the button does nothing.
    std::function<void(QWidget *parent)> openWeatherSettings;
    // Asks for a colour (an invalid colour: cancelled); empty: the standard colour dialog.
    std::function<QColor(QWidget *parent, const QColor &initial, const QString &title)> pickColor;
    // Open at login: read and written through these; empty: the desktop's login entry.
    std::function<bool()> isOpenAtLoginEnabled;
    std::function<bool(bool enabled)> setOpenAtLogin;
};

// "Preferences": every user preference of the settings table plus opening at login. Theme,
// accent and font size apply at once and are put back when the dialog is cancelled or closed;
// the rest is written at OK: only the keys the user changed in the dialog, over the settings as
// stored then, and a key also changed elsewhere meanwhile (a sync) only as the user chooses. A
// failed write says so and keeps the dialog open. GUI thread only.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SettingsDialog(const SettingsDialogParts &parts, QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // Shows a state reported by the settings bucket's sync in the status line.
    // `detail`: why, for `PushFailed`.
    void showSyncState(SettingsSyncState state, const QString &detail = {});

    static QLabel *sectionHeader(const QString &title);
    static QFrame *sectionSeparator();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildAppearance(QFormLayout *form);
    void buildCalendar(QFormLayout *form);
    void buildTime(QFormLayout *form);
    // Writes the workday hours in the clock the time format names.
    void showHoursInClock();
    void buildWeather(QFormLayout *form);
    void buildStartup(QFormLayout *form);
    void buildTasks(QFormLayout *form);
    void buildSync(QFormLayout *form);
    void readValues();
    void save();
    void restoreAppearance();
    void pickAccentColor();
    void useDefaultAccent();
    void refreshAccentButton();
    void fillCalendarCombo(QComboBox *combo, const QString &storedValue);
    bool isSignedIn() const;
    // Makes the dialog wide enough for its page (a larger font, a longer translation), within
    // the screen, so the page never scrolls sideways.
    void widenForContent();
    // The texts OK writes, by key: what the controls show now, resp. what is stored now (the
    // default text of a key that is absent).
    QHash<QString, QString> shownTexts() const;
    QHash<QString, QString> storedTexts() const;

    SettingsDialogParts m_parts;
    // The accent being shown: empty for the theme's own, else "#rrggbb".
    QString m_workingAccent;
    QString m_openingMode;
    QString m_openingAccent;
    int m_openingFontScale = 100;
    // The texts of the keys OK writes as stored and as shown when the dialog opened (or last
    // stored them): a key counts as the user's change when what it shows differs from this.
    QHash<QString, QString> m_openingStored;
    QHash<QString, QString> m_openingShown;

    QScrollArea *m_scroll = nullptr;
    QComboBox *m_themeCombo = nullptr;
    QToolButton *m_accentButton = nullptr;
    bool m_applyingTheme = false;
    QPushButton *m_defaultAccentButton = nullptr;
    QComboBox *m_fontSizeCombo = nullptr;
    QComboBox *m_weekStartCombo = nullptr;
    QSpinBox *m_workdayStartBox = nullptr;
    QSpinBox *m_workdayEndBox = nullptr;
    QCheckBox *m_weekNumbersBox = nullptr;
    QComboBox *m_defaultEventCalendarCombo = nullptr;
    QComboBox *m_defaultTaskCalendarCombo = nullptr;
    QComboBox *m_timeFormatCombo = nullptr;
    QCheckBox *m_weatherBox = nullptr;
    QCheckBox *m_openAtLoginBox = nullptr;
    QCheckBox *m_closeToTrayBox = nullptr;
    QCheckBox *m_startMinimizedBox = nullptr;
    QComboBox *m_taskDropCombo = nullptr;
    QCheckBox *m_syncFiltersBox = nullptr;
    QCheckBox *m_syncViewsBox = nullptr;
    QCheckBox *m_syncTemplatesBox = nullptr;
    QCheckBox *m_syncSettingsBox = nullptr;
    QCheckBox *m_syncAccountsBox = nullptr;
    QPushButton *m_syncNowButton = nullptr;
    QLabel *m_syncStatusLabel = nullptr;
};

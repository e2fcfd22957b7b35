#pragma once

#include <QDialog>
#include <QList>

class PreferencesRepository;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace Weather {
class GeocodingClient;
class Service;
struct GeocodingResult;
}

// "Weather": turns the forecast on or off, sets its place by a city search and chooses the
// temperature unit. Save writes the "weather/" settings to the preferences and empties the
// forecast cache of the weather service (when there is one). Neither is owned.
class WeatherSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    WeatherSettingsDialog(PreferencesRepository *preferences, Weather::Service *weather, QWidget *parent = nullptr);
    ~WeatherSettingsDialog() override;

protected:
    // Return or Enter in the city field searches instead of pressing Save.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search();
    void onGeocodingCompleted(const QList<Weather::GeocodingResult> &results);
    void onGeocodingFailed(const QString &reason);
    void resetSearchButton();
    void save();

    PreferencesRepository *m_preferences;
    Weather::Service *m_weather;
    QCheckBox *enabledBox;
    QLineEdit *cityEdit;
    QPushButton *searchButton;
    QListWidget *resultsList;
    QLabel *locationLabel;
    QComboBox *unitsBox;
    Weather::GeocodingClient *geocoder;
};

#pragma once

#include <QDialog>
#include <QList>

class AppState;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace Weather {
class GeocodingClient;
struct GeocodingResult;
}

// "Weather": turns the forecast on or off, sets its place by a city search and chooses the
// temperature unit. Save writes the "weather/" settings and empties the forecast cache.
class WeatherSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    WeatherSettingsDialog(AppState *state, QWidget *parent = nullptr);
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

    AppState *m_state;
    QCheckBox *enabledBox;
    QLineEdit *cityEdit;
    QPushButton *searchButton;
    QListWidget *resultsList;
    QLabel *locationLabel;
    QComboBox *unitsBox;
    Weather::GeocodingClient *geocoder;
};

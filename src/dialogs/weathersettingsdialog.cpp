/*
 * Edits the weather preferences: an on/off switch, a unit and a location found through a city
 * search. The constructor fills the widgets from the preferences; a search runs asynchronously
 * through the geocoder, and one of two handlers puts its outcome into the results list. `save`
 * reads the widgets back and takes a location only from a selectable row in that list, so saving
 * without a successful search leaves the stored location alone.
 */
#include "dialogs/weathersettingsdialog.h"

#include "dialogs/dialogmessages.h"
#include "storage/preferencesrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "weather/geocodingclient.h"
#include "weather/weatherservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The constructor reads the stored settings by these keys and `save` writes them, so changing a
// string cuts the dialog off from values already stored.
const QString enabledKey = QStringLiteral("weather/enabled");
const QString nameKey = QStringLiteral("weather/location_name");
const QString latitudeKey = QStringLiteral("weather/location_lat");
const QString longitudeKey = QStringLiteral("weather/location_lng");
const QString unitKey = QStringLiteral("weather/unit");

} // namespace

WeatherSettingsDialog::WeatherSettingsDialog(PreferencesRepository *preferences, Weather::Service *weather,
                                             QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_weather(weather)
    , geocoder(new Weather::GeocodingClient(this))
{
    setWindowTitle(tr("Weather"));
    setModal(true);
    resize(480, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *help = new QLabel(tr("Show weather alongside your calendar. Forecast comes from Open-Meteo (free, no "
                               "signup). Search for a city below to set the location."),
                            this);
    help->setWordWrap(true);
    ThemeFollower::setTextColor(help, Theme::textMuted);
    layout->addWidget(help);

    enabledBox = new QCheckBox(tr("Enable weather"), this);
    enabledBox->setChecked(m_preferences->getBool(enabledKey, false));
    layout->addWidget(enabledBox);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);

    auto *cityRow = new QHBoxLayout;
    cityEdit = new QLineEdit(this);
    cityEdit->setPlaceholderText(tr("City name or postal code"));
    searchButton = new QPushButton(tr("Search"), this);
    searchButton->setDefault(false);
    searchButton->setAutoDefault(false);
    cityRow->addWidget(cityEdit, 1);
    cityRow->addWidget(searchButton);
    auto *cityLabel = new QLabel(tr("&City:"), this);
    cityLabel->setBuddy(cityEdit);
    form->addRow(cityLabel, cityRow);

    resultsList = new QListWidget(this);
    resultsList->setMinimumHeight(120);
    // Hidden until the first search answers. `save` relies on this and treats a hidden list as no
    // new location.
    resultsList->setVisible(false);
    form->addRow(QString(), resultsList);

    const QString storedName = m_preferences->get(nameKey, QString());
    locationLabel = new QLabel(storedName.isEmpty() ? tr("No location set.") : tr("Current location: %1").arg(storedName),
                               this);
    // The stored name is the label of an earlier search result, so it is shown literally and not
    // interpreted as markup.
    locationLabel->setTextFormat(Qt::PlainText);
    ThemeFollower::setTextColor(locationLabel, Theme::textMuted);
    form->addRow(QString(), locationLabel);

    unitsBox = new QComboBox(this);
    unitsBox->addItem(tr("Celsius (°C)"), QStringLiteral("C"));
    unitsBox->addItem(tr("Fahrenheit (°F)"), QStringLiteral("F"));
    // The index depends on the order of the two items added above. With nothing stored Fahrenheit
    // is chosen; a stored value other than "F" selects Celsius.
    unitsBox->setCurrentIndex(m_preferences->get(unitKey, QStringLiteral("F")) == u"F" ? 1 : 0);
    auto *unitsLabel = new QLabel(tr("&Units:"), this);
    unitsLabel->setBuddy(unitsBox);
    form->addRow(unitsLabel, unitsBox);
    layout->addLayout(form);
    layout->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Save"));
    layout->addWidget(buttons);

    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(geocoder, &Weather::GeocodingClient::completed, this,
            [this](const QList<Weather::GeocodingResult> &results) { onGeocodingCompleted(results); });
    connect(geocoder, &Weather::GeocodingClient::failed, this,
            [this](const QString &reason) { onGeocodingFailed(reason); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

WeatherSettingsDialog::~WeatherSettingsDialog() = default;

void WeatherSettingsDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter in the city field searches. Passed on to QDialog it would press the default button,
    // which saves and closes before any result has been seen. Both the main and the keypad key are
    // covered.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cityEdit->hasFocus()) {
        search();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WeatherSettingsDialog::search()
{
    QString query = cityEdit->text().trimmed();
    if (query.isEmpty())
        return;
    const qsizetype comma = query.indexOf(u',');
    // Only the part before the first comma is searched: "Springfield, Illinois" becomes
    // "Springfield". A comma at the very start is left in place, as cutting there would leave
    // nothing to search for.
    if (comma > 0)
        query = query.left(comma).trimmed();
    // The button stays disabled until `resetSearchButton` runs, so each way a search can end has
    // to call it; both handlers do so first.
    searchButton->setEnabled(false);
    searchButton->setText(tr("Searching…"));
    geocoder->search(query, 6);
}

void WeatherSettingsDialog::resetSearchButton()
{
    searchButton->setText(tr("Search"));
    searchButton->setEnabled(true);
}

void WeatherSettingsDialog::onGeocodingCompleted(const QList<Weather::GeocodingResult> &results)
{
    resetSearchButton();
    resultsList->clear();
    resultsList->setVisible(true);
    if (results.isEmpty()) {
        auto *none = new QListWidgetItem(tr("No matches found."), resultsList);
        // Enabled but not selectable: the row reads as a message, and `save` tells it from a real
        // result by the missing selectable flag.
        none->setFlags(Qt::ItemIsEnabled);
        return;
    }
    for (const Weather::GeocodingResult &result : results) {
        auto *item = new QListWidgetItem(result.label, resultsList);
        // The latitude is kept under `UserRole` and the longitude one above it; `save` reads them
        // back by the same roles, and the row's text becomes the stored location name.
        item->setData(Qt::UserRole, result.latitude);
        item->setData(Qt::UserRole + 1, result.longitude);
    }
    // Makes the first match current, so saving right after a search takes it without a click.
    resultsList->setCurrentRow(0);
}

// The message replaces the results of an earlier search, so a city picked from those is no longer
// taken on saving.
void WeatherSettingsDialog::onGeocodingFailed(const QString &reason)
{
    resetSearchButton();
    resultsList->clear();
    auto *failed = new QListWidgetItem(tr("Search failed: %1").arg(reason), resultsList);
    failed->setFlags(Qt::ItemIsEnabled);
    resultsList->setVisible(true);
}

void WeatherSettingsDialog::save()
{
    // The settings are stored together or not at all; when the file refuses them the dialog
    // says so and stays open with the user's choices.
    QList<std::pair<QString, QString>> values{
        {enabledKey, enabledBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {unitKey, unitsBox->currentData().toString()},
    };
    const QListWidgetItem *current = resultsList->currentItem();
    // `isHidden()` tells only whether the list itself was hidden; `isVisible()` would also be
    // false whenever the dialog is not on screen.
    if (!resultsList->isHidden() && current && (current->flags() & Qt::ItemIsSelectable)) {
        // Writes eight significant digits with a decimal point whatever the user's locale:
        // -122.4194155 becomes "-122.41942".
        const auto number = [](const QVariant &value) { return QString::number(value.toDouble(), 'g', 8); };
        // Both coordinates and the name are added together, so a stored name never belongs to
        // another place's coordinates.
        values.append({latitudeKey, number(current->data(Qt::UserRole))});
        values.append({longitudeKey, number(current->data(Qt::UserRole + 1))});
        values.append({nameKey, current->text()});
    }
    QString error;
    if (!m_preferences->setValues(values, &error)) {
        DialogMessages::critical(this, tr("Weather"), tr("Could not save the weather settings: %1").arg(error));
        return;
    }
    // Runs only after the new values are stored, so that nothing cached under the old location or
    // unit is used again. The service may be absent, in which case there is no cache to clear.
    if (m_weather)
        m_weather->clearCache();
    accept();
}

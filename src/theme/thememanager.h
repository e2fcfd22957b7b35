#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>

class PreferencesRepository;

// Applies the user's appearance choices (mode "system", "light" or "dark"; accent colour; font
// scale in percent), keeps them in the preferences ("ui/theme", "ui/accentColor", "ui/fontScale"),
// follows the platform's colour scheme in "system" mode, and installs on the application the
// proxy style, a palette from the theme tokens and the style sheet. GUI thread only.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    // `preferences` is not owned. Takes the current application font as the base of the scale.
    ThemeManager(PreferencesRepository *preferences, QObject *parent = nullptr);

    // Reads the mode and accent from the preferences and applies them; writes and emits nothing.
    void loadTheme();
    // Reads the font scale (100 when absent or not a number) and applies it without storing it.
    void loadFontScale();

    void setMode(const QString &mode);
    // An empty text removes the accent override.
    void setAccentColor(const QString &colorText);
    // Clamps to 70..200, rescales the application font, the fonts set on widgets and the style
    // sheet; stores the scale when `persist` is true.
    void setFontScale(int percent, bool persist);

    QString mode() const { return currentMode; }
    int fontScale() const;

    void applyTheme(const QString &mode);
    // The palette of the current mode, from the theme tokens.
    static QPalette buildPalette();

signals:
    void modeChanged(const QString &mode);
    void accentChanged(const QColor &accent);
    void fontScaleChanged(int percent);

private:
    void onColorSchemeChanged();

    PreferencesRepository *preferences;
    QString currentMode = QStringLiteral("system");
    QFont baseFont;
};

#pragma once

#include <QObject>

// Whether the platform shows a dark or a light colour scheme, for the theme's "system" mode.
// Where Qt reports the scheme through its style hints, that report is followed as it changes;
// otherwise the scheme is read once from the platform palette's window colour before the theme
// installs a palette of its own. setDark() overrides the reading (tests, platform glue).
class ColorSchemeSource : public QObject
{
    Q_OBJECT

public:
    // The process-wide source, created on first use as a child of the application.
    static ColorSchemeSource *instance();

    bool isDark() const { return dark; }
    // Sets the scheme; emits `changed` when it differs from the current one.
    void setDark(bool isDark);

signals:
    void changed();

private:
    explicit ColorSchemeSource(QObject *parent);
    bool platformIsDark() const;

    bool dark = false;
};

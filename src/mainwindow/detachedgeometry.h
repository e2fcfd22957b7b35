#pragma once

#include <QString>

class PreferencesRepository;
class QWidget;

// A detached window's geometry kept in the preferences as Base64 text under its own key.
// Restoring leaves the window as it is when nothing usable is stored.
void restoreDetachedGeometry(QWidget *window, PreferencesRepository *preferences, const QString &key);
void saveDetachedGeometry(const QWidget *window, PreferencesRepository *preferences, const QString &key);

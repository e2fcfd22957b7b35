#pragma once

#include <QString>

#include <QFont>

// Registers the embedded fonts (IBM Plex Sans regular and italic, IBM Plex Mono Medium, IBM Plex
// Sans JP regular, then Material Icons) with the application's font database. Returns the icon
// font's first family name, or an empty text when the icon font could not be registered.
QString registerEmbeddedFonts();

// The application font: the UI family at `pointSize`, falling back to the Japanese face for the
// characters the UI family lacks.
QFont applicationUiFont(int pointSize);

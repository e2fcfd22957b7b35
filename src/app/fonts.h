#pragma once

#include <QString>

// Registers the embedded fonts (IBM Plex Sans regular and italic, IBM Plex Mono Medium, then
// Material Icons) with the application's font database. Returns the icon font's first family
// name, or an empty text when the icon font could not be registered.
QString registerEmbeddedFonts();

#pragma once

#include <QObject>

namespace ViewModes {
Q_NAMESPACE

// The ways the view area shows the calendar, one page each, in page order (`Navigation::viewMode`).
enum class ViewMode {
    Day,    // one day's timeline
    Week,   // the timeline of the week around the current date
    Days,   // the timeline of the multi-day horizon from the current date
    Grid,   // eight days from the current date, as a grid of lists
    Month,  // the six weeks around the current date's month
    Year,   // the twelve months of the current date's year
};
Q_ENUM_NS(ViewMode)

} // namespace ViewModes

using ViewModes::ViewMode;

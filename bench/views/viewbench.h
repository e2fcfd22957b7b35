#pragma once

#include "support/benchdata.h"

#include <QDate>
#include <QImage>

class AppState;
class QWidget;

// What the view benchmarks share (set up by bench_views.cpp): the generated 100,000-event file
// behind an initialised AppState whose active group is "all-calendars", with two crowded days.
namespace ViewBench {

// Each case runs one iteration per repetition, so the aggregates are per frame.
inline constexpr int frameRepetitions = 60;

AppState *state();
const BenchData::Created &data();
// Waits for the occurrence source's coalesced change notice after a write.
void settle();
// Edits the title of one event that starts in [from, to) and waits for the notice; false when
// the range holds none.
bool editOneEventIn(const QDate &from, const QDate &to);
// The layout requests a reload posts, handled as the event loop would before the next paint.
void layOutPending();
// Renders the widget into an image of its size (kept between calls).
void render(QWidget *widget);

} // namespace ViewBench

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The colours a calendar gets when its source names none, so that calendars added side by side
// can be told apart in every view.
namespace CalendarPalette {

// The palette in the order it is handed out; the first is the Personal calendar's colour.
const QStringList &colors();

// The first palette colour that no visible calendar has, given how many visible calendars have
// each colour text; when every one is taken, the one the fewest have (the earlier on a tie).
// Colours compare by their red, green and blue, whatever the case or form of the text ("#abc",
// "#AABBCC").
QString nextFreeColor(const QHash<QString, int> &visibleColorUses);

} // namespace CalendarPalette

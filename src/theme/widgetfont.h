#pragma once

class QFont;
class QWidget;

// Under an application style sheet Qt keeps the font a widget had when the sheet first styled it
// and gives that font back whenever it styles the widget again: on a new sheet, and when the
// widget or one of its ancestors moves to another parent. A font set in code after the first
// styling is lost then unless it is also the one kept. GUI thread only.

// Sets `widget`'s own font and makes it the one kept for the next styling.
void setWidgetFont(QWidget *widget, const QFont &font);
// Makes the font kept for the next styling the one `widget` has now: its own font when it has
// one, none when it inherits its font (so that it goes on inheriting).
void keepWidgetFont(QWidget *widget);

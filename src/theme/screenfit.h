#pragma once

class QDialog;
class QScreen;
class QWidget;

// The room a window's frame (title bar and borders) may take beyond its client area.
inline constexpr int windowFrameAllowance = 60;

// The screen a window opens on: its parent window's screen, else its own.
QScreen *openingScreen(const QWidget *window);

// The client height a window may take on `screen` so that the whole window, frame included,
// stays inside the screen's free area; no bound (a very large height) without a screen.
int usableWindowHeight(const QScreen *screen);

// Resizes `dialog` to `width` and the height of its size hint, at most the usable height of the
// screen it opens on (its fields then scroll; see FormScrollArea).
void resizeWithinScreen(QDialog *dialog, int width);

#pragma once

#include "dialogs/keyboardhelpdialog.h"

#include <QList>

class WindowActions;

// The keyboard reference's sections of the window's own keys, built from its actions: every key
// of every visible action appears once, in native text, under Navigation, Calendar groups or
// Actions; keys without a line of their own are listed under Actions by their action's text.
QList<KeyboardHelpSection> keyboardReference(const WindowActions &actions);

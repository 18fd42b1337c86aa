// The mapping of the stored shortcut codes to and from Qt keys.
#pragma once

#include <QKeySequence>
#include <QString>

#include "core/settings/shortcut_code.h"

class QKeyEvent;

namespace curvella::ui {

// The code of a key press; 0 for keys that have no code (modifiers alone, unknown keys).
TShortCut ShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers);
TShortCut ShortCutFromEvent(const QKeyEvent& event);
// The Qt key sequence of a code (keypad keys carry Qt::KeypadModifier); empty for 0
// and for virtual keys Qt has no key for.
QKeySequence KeySequenceFromShortCut(TShortCut code);
// Readable form for menus and the setup window ("Ctrl+Shift+C", "Ctrl+Num +").
QString ShortCutText(TShortCut code);

}  // namespace curvella::ui

// Shortcut codes as the settings file stores them (virtual key in the low byte,
// Shift 0x2000, Ctrl 0x4000, Alt 0x8000) and their mapping to and from Qt keys,
// so files written by any installation read the same here.
#pragma once

#include <cstdint>

#include <QKeySequence>
#include <QString>

class QKeyEvent;

namespace curvella::ui {

using TShortCut = std::uint16_t;

inline constexpr TShortCut kScShift = 0x2000;
inline constexpr TShortCut kScCtrl = 0x4000;
inline constexpr TShortCut kScAlt = 0x8000;

// The code of a key press; 0 for keys that have no code (modifiers alone, unknown keys).
TShortCut ShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers);
TShortCut ShortCutFromEvent(const QKeyEvent& event);
// The Qt key sequence of a code (keypad keys carry Qt::KeypadModifier); empty for 0
// and for virtual keys Qt has no key for.
QKeySequence KeySequenceFromShortCut(TShortCut code);
// Readable form for menus and the setup window ("Ctrl+Shift+C", "Ctrl+Num +").
QString ShortCutText(TShortCut code);

}  // namespace curvella::ui

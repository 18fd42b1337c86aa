/*
 * Translates between Qt key presses and the stored shortcut codes, whose low byte is a virtual key
 * and whose flag bits carry Shift, Ctrl and Alt. ShortCutFromKey tries the keypad mapping when Qt
 * flags a keypad key, falls back to the main-keyboard mapping, and then adds the modifier bits.
 * ShortCutFromEvent only passes a key event's key and modifiers to it. KeySequenceFromShortCut
 * runs the same tables backwards, and ShortCutText formats its result for menus.
 */
#include "ui/app/key_codes.h"

#include <QKeyEvent>

namespace curvella::ui {

namespace {

// Virtual keys of the stored codes.
enum : int {
  kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkPause = 0x13, kVkEscape = 0x1B, kVkSpace = 0x20,
  kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26,
  kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkNumpad0 = 0x60,
  kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F,
  kVkF1 = 0x70, kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
  kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD,
  kVkOem7 = 0xDE,
};

// One virtual key and one Qt key; a virtual key may appear in several pairs, as in kOemKeys, where
// both the unshifted and the shifted Qt key lead to it.
struct TKeyPair {
  int vk;
  int qt;
};

// Keys that map one to one, whatever the keypad flag.
constexpr TKeyPair kPlainKeys[] = {
    {kVkBack, Qt::Key_Backspace}, {kVkTab, Qt::Key_Tab},       {kVkReturn, Qt::Key_Return},
    {kVkPause, Qt::Key_Pause},    {kVkEscape, Qt::Key_Escape}, {kVkSpace, Qt::Key_Space},
    {kVkPrior, Qt::Key_PageUp},   {kVkNext, Qt::Key_PageDown}, {kVkEnd, Qt::Key_End},
    {kVkHome, Qt::Key_Home},      {kVkLeft, Qt::Key_Left},     {kVkUp, Qt::Key_Up},
    {kVkRight, Qt::Key_Right},    {kVkDown, Qt::Key_Down},     {kVkInsert, Qt::Key_Insert},
    {kVkDelete, Qt::Key_Delete},
};

// Punctuation keys of the main keyboard; the first Qt key is the unshifted one.
constexpr TKeyPair kOemKeys[] = {
    {kVkOem1, Qt::Key_Semicolon},      {kVkOem1, Qt::Key_Colon},         {kVkOemPlus, Qt::Key_Equal},
    {kVkOemPlus, Qt::Key_Plus},        {kVkOemComma, Qt::Key_Comma},     {kVkOemComma, Qt::Key_Less},
    {kVkOemMinus, Qt::Key_Minus},      {kVkOemMinus, Qt::Key_Underscore}, {kVkOemPeriod, Qt::Key_Period},
    {kVkOemPeriod, Qt::Key_Greater},   {kVkOem2, Qt::Key_Slash},         {kVkOem2, Qt::Key_Question},
    {kVkOem3, Qt::Key_QuoteLeft},      {kVkOem3, Qt::Key_AsciiTilde},    {kVkOem4, Qt::Key_BracketLeft},
    {kVkOem4, Qt::Key_BraceLeft},      {kVkOem5, Qt::Key_Backslash},     {kVkOem5, Qt::Key_Bar},
    {kVkOem6, Qt::Key_BracketRight},   {kVkOem6, Qt::Key_BraceRight},    {kVkOem7, Qt::Key_Apostrophe},
    {kVkOem7, Qt::Key_QuoteDbl},
};

// Shifted digits of a US keyboard give symbols; their key is still the digit.
constexpr int kShiftedDigits[10] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,       Qt::Key_NumberSign,
                                    Qt::Key_Dollar,     Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                    Qt::Key_Asterisk,   Qt::Key_ParenLeft};

// Returns 0 for anything that is not a keypad key, so the caller tries the main keyboard next. For
// example, Key_7 gives kVkNumpad0 + 7, while a keypad Home arrives as Key_Home, gets 0 here, and
// becomes kVkHome.
int KeypadVirtualKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return kVkNumpad0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return kVkMultiply;
    case Qt::Key_Plus: return kVkAdd;
    case Qt::Key_Minus: return kVkSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return kVkDecimal;
    case Qt::Key_Slash: return kVkDivide;
    case Qt::Key_Enter: return kVkReturn;
    default: return 0;
  }
}

// Searches the tables in the order plain, punctuation, shifted digits, so a code always names the
// physical key and not the symbol Shift produced. For example, Key_Exclam gives the code of '1'.
int MainVirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same codes as the virtual keys
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  // F1 to F24 keep their order, so Key_F3 gives kVkF1 + 2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kVkF1 + (key - Qt::Key_F1);
  if (key == Qt::Key_Backtab) return kVkTab;
  if (key == Qt::Key_Enter) return kVkReturn;
  for (const auto& p : kPlainKeys)
    if (p.qt == key) return p.vk;
  for (const auto& p : kOemKeys)
    if (p.qt == key) return p.vk;
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == key) return Qt::Key_0 + d;
  return 0;
}

}  // namespace

TShortCut ShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  int vk = 0;
  if (modifiers & Qt::KeypadModifier) vk = KeypadVirtualKey(qtKey);
  if (!vk) vk = MainVirtualKey(qtKey);
  // Modifier-only presses and unmapped keys get no code, so no modifier bits are ever added to a
  // zero key.
  if (!vk) return 0;
  TShortCut code = static_cast<TShortCut>(vk);
  // Shift+Tab arrives as Backtab, sometimes without the Shift flag.
  if ((modifiers & Qt::ShiftModifier) || qtKey == Qt::Key_Backtab) code |= kScShift;
  if (modifiers & Qt::ControlModifier) code |= kScCtrl;
  if (modifiers & Qt::AltModifier) code |= kScAlt;
  return code;
}

TShortCut ShortCutFromEvent(const QKeyEvent& event) { return ShortCutFromKey(event.key(), event.modifiers()); }

QKeySequence KeySequenceFromShortCut(TShortCut code) {
  // Only the low byte selects the key; the modifier flags are tested separately once a key is
  // found.
  const int vk = code & 0xFF;
  int key = 0;
  Qt::KeyboardModifiers mods;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) key = vk;
  else if (vk >= kVkF1 && vk < kVkF1 + 24) key = Qt::Key_F1 + (vk - kVkF1);
  else if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) {
    key = Qt::Key_0 + (vk - kVkNumpad0);
    mods |= Qt::KeypadModifier;
  } else {
    switch (vk) {
      case kVkMultiply: key = Qt::Key_Asterisk; mods |= Qt::KeypadModifier; break;
      case kVkAdd: key = Qt::Key_Plus; mods |= Qt::KeypadModifier; break;
      case kVkSubtract: key = Qt::Key_Minus; mods |= Qt::KeypadModifier; break;
      case kVkDecimal: key = Qt::Key_Period; mods |= Qt::KeypadModifier; break;
      case kVkDivide: key = Qt::Key_Slash; mods |= Qt::KeypadModifier; break;
      default:
        // kVkReturn is found here as Key_Return without the keypad modifier, so a code stored from
        // keypad Enter reads as Return.
        for (const auto& p : kPlainKeys)
          if (p.vk == vk) key = p.qt;
        if (!key)
          for (const auto& p : kOemKeys)
            if (p.vk == vk) {
              key = p.qt;
              break;
            }
    }
  }
  // Virtual keys no table knows give an empty sequence, which ShortCutText turns into an empty
  // string.
  if (!key) return {};
  if (code & kScShift) mods |= Qt::ShiftModifier;
  if (code & kScCtrl) mods |= Qt::ControlModifier;
  if (code & kScAlt) mods |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

QString ShortCutText(TShortCut code) {
  const QKeySequence seq = KeySequenceFromShortCut(code);
  if (seq.isEmpty()) return {};
  // Qt writes keypad keys as "Num++"; a blank reads better.
  QString text = seq.toString(QKeySequence::NativeText);
  text.replace(QStringLiteral("Num+"), QStringLiteral("Num "));
  return text;
}

}  // namespace curvella::ui

// TKavFloatEdit: a one-line field for a real number, shown with the user's
// decimal separator and read back with it (a "." is understood too), and the
// refusal that points the user at a field whose value cannot be used.
#pragma once

#include <optional>
#include <string>

#include <QLineEdit>

namespace curvella::ui {

class IWindowPrompts;

class TKavFloatEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TKavFloatEdit(QWidget* parent = nullptr);

  // Shows the value without raising textEdited (that signal means the user typed).
  void SetValue(double value);
  // Nothing when the text is no number.
  std::optional<double> Value() const;
  // The value, or after the error box ParamErr_WrongFloat at this field nothing.
  std::optional<double> CheckedValue(IWindowPrompts& prompts);
};

// Shows the error, then focuses the field and selects its text, so the user
// can type the correction at once.
void RefuseAtField(QWidget* field, IWindowPrompts& prompts, const std::string& message);

}  // namespace curvella::ui

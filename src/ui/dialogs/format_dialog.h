// The shared frame of the chart formatting dialogs: Preview / OK / Cancel
// with at most one undo step per opening, Ctrl+Enter for OK, the remembered
// page and place of each kind of dialog, the recently used font names, and
// the title presets behind the "Templates" buttons.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDialog>
#include <QPoint>
#include <QSize>

#include "core/undo/format_session.h"
#include "ui/controls/templates_button.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace curvella {
class TChart;
struct TChartFormsSettings;
}  // namespace curvella

namespace curvella::ui {

class TFontRow;

// What every formatting dialog is given besides the element it edits.
struct TFormatContext {
  TKavHistory* History = nullptr;       // null: changes are not recorded
  TChartFormsSettings* Forms = nullptr;  // the recently used font names
  TTitlePresets Presets;
  // The range an axis shows now: for an automatic one, the limits the chart
  // worked out, which the axis does not keep. Empty or false: unknown.
  std::function<bool(const TChartAxis& axis, double& min, double& max)> ShownRange;
  // The chart's size on screen: a custom place of a title or the legend stays
  // inside it. Empty: unknown, any place is taken.
  QSize ChartSize;
};

// Limits a place box (pixels from the chart's left or top) to the chart's
// extent, so that a typed place cannot put the element out of sight.
void LimitPlaceBox(QSpinBox* box, int extent);

// Kept per kind of dialog until the program ends (never in the settings
// file). The place is a point, so screens left of or above the primary one
// keep their negative coordinates.
struct TDialogPlace {
  bool Known = false;
  QPoint Position;
  int Page = 0;
  QSize Size;
};
TDialogPlace& RememberedDialogPlace(const std::string& kind);
void ForgetDialogPlaces();

class TFormatDialog : public QDialog {
  Q_OBJECT
public:
  TFormatDialog(const char* kind, TChart& chart, const TFormatContext& context, TFormatSession::TMakeCommand make,
                QWidget* parent);
  ~TFormatDialog() override;

  QPushButton* PreviewButton() const { return m_preview; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }
  QTabWidget* Pages() const { return m_pages; }
  bool HasCommand() const { return m_session.HasCommand(); }

  void Preview();
  void accept() override;
  void reject() override;
  void done(int result) override;

protected:
  // Puts every control into the live element.
  virtual void WriteControls() = 0;
  // Preview and OK write nothing while this is false; it has said why
  // (Refuse) and pointed at the control.
  virtual bool CheckControls() { return true; }
  // Shows why a value cannot be used, on the control's page, with the
  // control focused; always false.
  bool Refuse(QWidget* control, const std::string& text);
  // The page shown at opening when none was remembered.
  virtual int FirstPage() const { return 0; }
  // Called when a page is shown (to focus its text box).
  virtual void PageShown(int /*index*/) {}

  // The bottom row: the optional "Visible" check and "Templates" button at the
  // left, Preview (when wanted), OK and Cancel at the right.
  QHBoxLayout* MakeButtonRow(bool preview, QCheckBox* visible = nullptr, TTemplatesButton* templates = nullptr);
  TFontRow* NewFontRow(QWidget* parent);
  TTemplatesButton* NewTemplatesButton(QPlainTextEdit* target);
  // The dialog's pages; their last index is remembered.
  QTabWidget* NewPages();
  // Text boxes where Ctrl+Enter presses OK instead of breaking the line.
  void WatchTextBox(QPlainTextEdit* box);
  // Takes the undo copy now (before a sub-dialog writes into the element).
  void EnsureCommand() { m_session.EnsureCommand(); }

  TChart& m_chart;
  TFormatContext m_context;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  std::string m_kind;
  TFormatSession m_session;
  std::vector<std::string> m_recentFonts;
  QTabWidget* m_pages = nullptr;
  QPushButton* m_preview = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  bool m_placed = false;
  bool m_closing = false;
};

// Spin and number boxes of the dialogs. A number box shows the value in the
// user's locale; text that is no number leaves the old value.
QSpinBox* NewSpin(QWidget* parent, int min, int max, int value = 0);
QLineEdit* NewNumberBox(QWidget* parent);
void SetNumber(QLineEdit* box, double value);
double NumberOf(const QLineEdit* box, double old);

// The lines of a text box and back.
std::vector<std::string> BoxLines(const QPlainTextEdit* box);
void SetBoxLines(QPlainTextEdit* box, const std::vector<std::string>& lines);

}  // namespace curvella::ui

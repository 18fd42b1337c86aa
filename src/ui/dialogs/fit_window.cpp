/*
 * Curve fit for one graph: a model chosen from presets or typed as a formula, a table of its
 * parameters with start, fixed, result and error, options for weights, iteration limit and X
 * range, and a text summary. SyncParameters makes the rows follow the formula's names and keeps a
 * row's start and fixed state while its name stays. RunFit checks the typed numbers and runs
 * FitCurve. ShowResult then fills the table and the summary and hands the curve to the showCurve
 * callback. Changing the preset, degree or formula drops the result through ForgetResult. OK runs
 * the fit again when the model, weights, iteration limit or X range differ from those of the kept
 * result.
 */
#include "ui/dialogs/fit_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/progress.h"
#include "core/base/texts.h"
#include "core/fit/fit_graphs.h"
#include "core/fit/fit_presets.h"
#include "core/model/graph.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"

namespace curvella::ui {

namespace {

// Table column order; every row gets an item in each column, so item(r, c) is never null.
enum TColumn { kName = 0, kStart, kFixed, kValue, kError, kColumns };

std::string Digits17(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
  char buf[64];
  // Seventeen significant digits are enough for a double to read back as the same value: 0.1 is
  // written as 0.10000000000000001.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  return std::string(buf, r.ptr);
}

// Either decimal separator: the fields are typed by hand.
bool ReadNumber(const QString& text, double& v) {
  const std::string s = text.trimmed().toStdString();
  // The point is tried first, then the comma, so "1,5" is read as 1.5; infinities and NaN are
  // refused even when they parse.
  return (ParseNumber(s, '.', v) || ParseNumber(s, ',', v)) && std::isfinite(v);
}

const char* StopText(TFitStop stop) {
  switch (stop) {
    case TFitStop::SmallStep: return "Converged: the parameters no longer change.";
    case TFitStop::SmallGradient: return "Converged: the residuals cannot be made smaller.";
    case TFitStop::SmallChange: return "Converged: the sum of squares no longer changes.";
    case TFitStop::IterationLimit: return "Not converged: the iteration limit was reached.";
  }
  // Reached only for a value outside the enum.
  return "";
}

}  // namespace

TwndFit::TwndFit(const TGraph& data, const TFitWindowParams& params, IProgress* progress,
                 std::function<void(const TValueArray&, const TValueArray&)> showCurve,
                 std::function<void(const std::string&)> showError, QWidget* parent)
    : QDialog(parent), m_data(data), m_progress(progress), m_showCurve(std::move(showCurve)),
      m_showError(std::move(showError)) {
  setObjectName(QStringLiteral("wndFit"));
  setWindowTitle(FormText("Fit") + QStringLiteral(" - ") + QString::fromStdString(data.Title()));
  auto* layout = new QVBoxLayout(this);

  auto* model = new QFormLayout;
  m_preset = new QComboBox(this);
  m_preset->setObjectName(QStringLiteral("cbPreset"));
  // Combo indices equal TFitPreset values, which the casts back to TFitPreset rely on.
  for (int i = 0; i < kFitPresetCount; ++i) m_preset->addItem(FormText(FitPresetCaption(static_cast<TFitPreset>(i))));
  m_degree = new QSpinBox(this);
  m_degree->setRange(kMinPolynomialDegree, kMaxPolynomialDegree);
  m_degree->setValue(params.Degree);
  auto* presetRow = new QHBoxLayout;
  presetRow->addWidget(m_preset, 1);
  presetRow->addWidget(new QLabel(FormText("Degree:"), this));
  presetRow->addWidget(m_degree);
  model->addRow(FormText("Model:"), presetRow);
  m_formula = new QLineEdit(this);
  m_formula->setObjectName(QStringLiteral("edFormula"));
  model->addRow(FormText("Formula:"), m_formula);
  layout->addLayout(model);

  m_params = new QTableWidget(0, kColumns, this);
  m_params->setObjectName(QStringLiteral("tblParams"));
  m_params->setHorizontalHeaderLabels(
      {FormText("Parameter"), FormText("Start"), FormText("Fixed"), FormText("Result"), FormText("Error")});
  m_params->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_params->verticalHeader()->hide();
  layout->addWidget(m_params, 1);

  auto* options = new QGridLayout;
  m_weights = new QComboBox(this);
  // The item order equals TFitWeights, read back by index in Options and Params.
  m_weights->addItems({FormText("None"), QStringLiteral("1/Y"), QStringLiteral("1/Y²")});
  m_weights->setCurrentIndex(static_cast<int>(params.Weights));
  options->addWidget(new QLabel(FormText("Weights:"), this), 0, 0);
  options->addWidget(m_weights, 0, 1);
  m_maxIter = new QSpinBox(this);
  m_maxIter->setRange(1, 1000000);
  m_maxIter->setValue(params.MaxIterations);
  options->addWidget(new QLabel(FormText("Iteration limit:"), this), 0, 2);
  options->addWidget(m_maxIter, 0, 3);
  m_x1 = new QLineEdit(this);
  m_x2 = new QLineEdit(this);
  m_x1->setPlaceholderText(FormText("no limit"));
  m_x2->setPlaceholderText(FormText("no limit"));
  options->addWidget(new QLabel(FormText("X from:"), this), 1, 0);
  options->addWidget(m_x1, 1, 1);
  options->addWidget(new QLabel(FormText("to:"), this), 1, 2);
  options->addWidget(m_x2, 1, 3);
  m_residuals = new QCheckBox(FormText("Add residuals graph"), this);
  m_residuals->setChecked(params.Residuals);
  options->addWidget(m_residuals, 2, 0, 1, 4);
  layout->addLayout(options);

  auto* actions = new QHBoxLayout;
  m_fit = new QPushButton(FormText("Fit"), this);
  m_fit->setObjectName(QStringLiteral("btnFit"));
  m_copy = new QPushButton(FormText("Copy Results"), this);
  m_copy->setObjectName(QStringLiteral("btnCopy"));
  m_copy->setEnabled(false);
  actions->addWidget(m_fit);
  actions->addWidget(m_copy);
  actions->addStretch(1);
  layout->addLayout(actions);

  m_results = new QPlainTextEdit(this);
  m_results->setObjectName(QStringLiteral("edResults"));
  m_results->setReadOnly(true);
  m_results->setMinimumHeight(m_results->fontMetrics().lineSpacing() * 8);
  layout->addWidget(m_results);

  auto* buttons = MakeDialogButtons(this, true);
  ConnectHelp(this, buttons, "fit.html");
  layout->addWidget(buttons);

  // Set before the signals are connected below, so this does not trigger PresetChosen.
  m_preset->setCurrentIndex(static_cast<int>(params.Preset));
  m_degree->setEnabled(params.Preset == TFitPreset::Polynomial);
  if (params.Model.empty()) {
    // No remembered formula: the preset's formula is written and its starts are guessed from the
    // data.
    PresetChosen();
  } else {
    m_formula->setText(QString::fromStdString(params.Model));
    // The remembered formula's starts come from the data when it is still the preset's.
    if (params.Model == FitPresetModel(params.Preset, params.Degree))
      SyncParameters(GuessFitStart(params.Preset, params.Degree, data.ValuesX(), data.ValuesY(), NAN, NAN));
    else
      SyncParameters();
  }

  // A preset or degree change rewrites the formula and its starts; a formula edit only resyncs the
  // rows by name.
  connect(m_preset, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { PresetChosen(); });
  connect(m_degree, qOverload<int>(&QSpinBox::valueChanged), this, [this] { PresetChosen(); });
  connect(m_formula, &QLineEdit::editingFinished, this, [this] {
    SyncParameters();
    ForgetResult();
  });
  connect(m_fit, &QPushButton::clicked, this, [this] { RunFit(); });
  connect(m_copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(QString::fromStdString(ResultsText())); });
  resize(560, 560);
}

void TwndFit::PresetChosen() {
  const auto preset = static_cast<TFitPreset>(m_preset->currentIndex());
  m_degree->setEnabled(preset == TFitPreset::Polynomial);
  if (preset == TFitPreset::Custom) return;  // the formula stays for editing
  m_formula->setText(QString::fromStdString(FitPresetModel(preset, m_degree->value())));
  double x1 = NAN, x2 = NAN;
  // An empty or unreadable X field counts as NaN, no limit, for the start guess.
  if (!ReadNumber(m_x1->text(), x1)) x1 = NAN;
  if (!ReadNumber(m_x2->text(), x2)) x2 = NAN;
  SyncParameters(GuessFitStart(preset, m_degree->value(), m_data.ValuesX(), m_data.ValuesY(), x1, x2));
  ForgetResult();
}

void TwndFit::SyncParameters(const std::vector<TFitParam>& guesses) {
  std::vector<std::string> names;
  try {
    names = FitParameterNames(m_formula->text().toStdString());
  } catch (const std::exception&) {
    // FitParameterNames throws on a bad formula; the rows are then left as they were.
    return;  // the fit says what is wrong
  }
  // What the rows hold now, by name.
  std::vector<std::pair<std::string, std::pair<QString, bool>>> old;
  for (int r = 0; r < m_params->rowCount(); ++r)
    old.push_back({m_params->item(r, kName)->text().toStdString(),
                   {m_params->item(r, kStart)->text(), m_params->item(r, kFixed)->checkState() == Qt::Checked}});
  // While m_filling is set, ForgetResult returns at once.
  m_filling = true;
  m_params->setRowCount(static_cast<int>(names.size()));
  for (int r = 0; r < static_cast<int>(names.size()); ++r) {
    const std::string& name = names[static_cast<size_t>(r)];
    QString start = QStringLiteral("1");
    bool fixed = false;
    // A row keeps the start and fixed state of an old row with the same name, and a guess then
    // replaces the start but not the fixed state. For example, going from a*exp(b*x) to
    // a*exp(b*x)+c with no guesses keeps a and b, and c starts at 1.
    for (const auto& [n, v] : old)
      if (n == name) std::tie(start, fixed) = v;
    for (const TFitParam& g : guesses)
      if (g.Name == name) start = QString::fromStdString(FormatNumber(g.Start));
    auto* nameItem = new QTableWidgetItem(QString::fromStdString(name));
    // Names are shown but cannot be edited or selected.
    nameItem->setFlags(Qt::ItemIsEnabled);
    m_params->setItem(r, kName, nameItem);
    m_params->setItem(r, kStart, new QTableWidgetItem(start));
    auto* fixedItem = new QTableWidgetItem;
    fixedItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    fixedItem->setCheckState(fixed ? Qt::Checked : Qt::Unchecked);
    m_params->setItem(r, kFixed, fixedItem);
    for (int c : {kValue, kError}) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      m_params->setItem(r, c, item);
    }
  }
  m_filling = false;
}

TFitOptions TwndFit::Options() const {
  TFitOptions o;
  o.Model = m_formula->text().toStdString();
  for (int r = 0; r < m_params->rowCount(); ++r) {
    TFitParam p;
    p.Name = m_params->item(r, kName)->text().toStdString();
    // An unreadable start becomes NaN here; RunFit refuses it by its text before fitting.
    if (!ReadNumber(m_params->item(r, kStart)->text(), p.Start)) p.Start = NAN;
    p.Fixed = m_params->item(r, kFixed)->checkState() == Qt::Checked;
    o.Params.push_back(p);
  }
  o.Weights = static_cast<TFitWeights>(m_weights->currentIndex());
  if (!ReadNumber(m_x1->text(), o.XMin)) o.XMin = NAN;
  if (!ReadNumber(m_x2->text(), o.XMax)) o.XMax = NAN;
  o.MaxIterations = m_maxIter->value();
  return o;
}

TFitWindowParams TwndFit::Params() const {
  TFitWindowParams p;
  p.Preset = static_cast<TFitPreset>(m_preset->currentIndex());
  p.Degree = m_degree->value();
  p.Model = m_formula->text().toStdString();
  p.Weights = static_cast<TFitWeights>(m_weights->currentIndex());
  p.MaxIterations = m_maxIter->value();
  p.Residuals = m_residuals->isChecked();
  return p;
}

bool TwndFit::Residuals() const { return m_residuals->isChecked(); }

bool TwndFit::RunFit() {
  // Brings the rows in line with the formula text as it stands before they are read.
  SyncParameters();
  const TFitOptions options = Options();
  // A start that is no number is told by its text, before the fit.
  for (int r = 0; r < m_params->rowCount(); ++r) {
    double v = 0;
    if (!ReadNumber(m_params->item(r, kStart)->text(), v)) {
      m_params->setCurrentCell(r, kStart);
      if (m_showError) m_showError(TxtFmt("ParamErr_WrongFloat", {m_params->item(r, kStart)->text().toStdString()}));
      return false;
    }
  }
  for (QLineEdit* field : {m_x1, m_x2}) {
    double v = 0;
    // An empty X field is allowed and means no limit; any other text must read as a number.
    if (!field->text().trimmed().isEmpty() && !ReadNumber(field->text(), v)) {
      field->setFocus();
      if (m_showError) m_showError(TxtFmt("ParamErr_WrongFloat", {field->text().trimmed().toStdString()}));
      return false;
    }
  }
  try {
    m_result = FitCurve(m_data.ValuesX(), m_data.ValuesY(), options, m_progress);
    m_resultOptions = options;
  } catch (const ECancelled&) {
    return false;
  } catch (const std::exception& e) {
    // Any other failure drops the old result before the message is shown.
    ForgetResult();
    if (m_showError) m_showError(e.what());
    return false;
  }
  ShowResult();
  return true;
}

void TwndFit::ShowResult() {
  if (!m_result) return;
  const TFitResult& r = *m_result;
  // The loop stops at the shorter of the table and the result, so rows beyond the result's values
  // stay blank.
  for (int row = 0; row < m_params->rowCount() && row < static_cast<int>(r.Values.size()); ++row) {
    m_params->item(row, kValue)->setText(QString::fromStdString(FormatNumber(r.Values[static_cast<size_t>(row)])));
    m_params->item(row, kError)->setText(QString::fromStdString(FormatNumber(r.Errors[static_cast<size_t>(row)])));
  }
  QString text = QString::fromStdString(ResultsText());
  text += QStringLiteral("\n") + FormText(StopText(r.Stop));
  m_results->setPlainText(text);
  m_copy->setEnabled(true);
  if (m_showCurve) {
    TValueArray x, y;
    try {
      // The curve is asked for 1001 points; if that throws, an empty curve is shown instead.
      FittedCurve(m_data, m_resultOptions, r, 1001, x, y);
    } catch (const std::exception&) {
      x.clear();
      y.clear();
    }
    m_showCurve(x, y);
  }
}

void TwndFit::ForgetResult() {
  if (m_filling) return;
  // The callback is told to clear only when a curve was shown for a kept result.
  if (m_result && m_showCurve) m_showCurve({}, {});
  m_result.reset();
  m_results->clear();
  m_copy->setEnabled(false);
  for (int row = 0; row < m_params->rowCount(); ++row)
    for (int c : {kValue, kError}) m_params->item(row, c)->setText({});
}

std::string TwndFit::ResultsText() const {
  if (!m_result) return {};
  const TFitResult& r = *m_result;
  std::string text;
  for (size_t i = 0; i < r.Names.size(); ++i)
    text += r.Names[i] + '\t' + Digits17(r.Values[i]) + '\t' + Digits17(r.Errors[i]) + '\n';
  text += "rss\t" + Digits17(r.Rss) + '\n';
  text += "rsd\t" + Digits17(r.Rsd) + '\n';
  text += "dof\t" + std::to_string(r.Dof) + '\n';
  text += "r2\t" + Digits17(r.R2) + '\n';
  text += "iterations\t" + std::to_string(r.Iterations) + '\n';
  return text;
}

void TwndFit::accept() {
  // OK keeps the fit of what the window shows: a changed or missing one is run first.
  const TFitOptions now = Options();
  // NaN never equals NaN, so each X limit matches when both are empty or both hold the same
  // number: blank and blank match, while 0 and blank do not.
  const bool same = m_result && now.Model == m_resultOptions.Model && now.Weights == m_resultOptions.Weights &&
                    now.MaxIterations == m_resultOptions.MaxIterations &&
                    std::isnan(now.XMin) == std::isnan(m_resultOptions.XMin) &&
                    (std::isnan(now.XMin) || now.XMin == m_resultOptions.XMin) &&
                    std::isnan(now.XMax) == std::isnan(m_resultOptions.XMax) &&
                    (std::isnan(now.XMax) || now.XMax == m_resultOptions.XMax);
  // A failed or cancelled run keeps the window open.
  if (!same && !RunFit()) return;
  QDialog::accept();
}

}  // namespace curvella::ui

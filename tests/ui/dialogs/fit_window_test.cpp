// The fit window: a preset fills the formula and the starts from the data,
// Fit shows the values and draws the curve, Copy puts the results on the
// clipboard, a refused fit keeps the window open with its message, and OK
// fits first when nothing was fitted yet.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/language.h"
#include "core/fit/fit_presets.h"
#include "core/model/graph.h"
#include "ui/dialogs/fit_window.h"

namespace curvella::ui::test {
namespace {

// Opens a fit window over a fixed Gaussian peak and records what the window reports back through
// its two callbacks: each curve drawn and each error message.
struct TOpenFit {
  TGraph data{nullptr};
  std::vector<std::string> errors;
  int curves = 0;
  // Size of the X array in the last curve callback; 0 after the window takes the curve away.
  size_t lastCurvePoints = 0;
  std::unique_ptr<TwndFit> wnd;

  explicit TOpenFit(TFitWindowParams params = {}) {
    // English texts, so the error messages compare against English strings.
    TLanguage::Instance().ResetToEnglish();
    TValueArray x, y;
    // 201 points from -5 to 5 in steps of 0.05.
    for (int i = 0; i <= 200; ++i) {
      x.push_back(-5 + i * 0.05);
      // Amplitude 2, centre 1, width 0.6 and offset 0.3, plus a ripple of 1e-3, so the data are
      // not an exact fit.
      y.push_back(2 * std::exp(-(x.back() - 1) * (x.back() - 1) / (2 * 0.6 * 0.6)) + 0.3 + 1e-3 * std::sin(i * 7.3));
    }
    data.SetValuesXY(std::move(x), std::move(y));
    data.SetTitle("peak");
    wnd = std::make_unique<TwndFit>(
        data, params, nullptr,
        [this](const TValueArray& cx, const TValueArray&) {
          ++curves;
          lastCurvePoints = cx.size();
        },
        [this](const std::string& e) { errors.push_back(e); }, nullptr);
    wnd->show();
  }
  QString Cell(int row, int column) const { return wnd->ParamTable()->item(row, column)->text(); }
};

}  // namespace

TEST(FitWindow, APresetGuessesFitDrawsTheCurveAndCopyTakesTheResults) {
  TOpenFit f;
  // The preset combo's index equals the TFitPreset value.
  f.wnd->PresetBox()->setCurrentIndex(static_cast<int>(TFitPreset::Gaussian));
  EXPECT_EQ(f.wnd->FormulaField()->text().toStdString(), FitPresetModel(TFitPreset::Gaussian));
  // One row per parameter of the Gaussian preset: column 0 holds the name, column 1 the start and
  // column 3 the fitted value.
  ASSERT_EQ(f.wnd->ParamTable()->rowCount(), 4);
  EXPECT_EQ(f.Cell(0, 0), QStringLiteral("A"));
  EXPECT_NEAR(f.Cell(1, 1).toDouble(), 1.0, 0.1);  // the centre guessed from the data
  QTest::mouseClick(f.wnd->FitButton(), Qt::LeftButton);
  ASSERT_TRUE(f.errors.empty()) << f.errors.front();
  ASSERT_TRUE(f.wnd->Result().has_value());
  // The fit recovers amplitude 2 (row 0) and width 0.6 (row 2) to within 1e-3.
  EXPECT_NEAR(f.Cell(0, 3).toDouble(), 2, 1e-3);
  EXPECT_NEAR(f.Cell(2, 3).toDouble(), 0.6, 1e-3);
  EXPECT_FALSE(f.Cell(2, 4).isEmpty());
  EXPECT_EQ(f.curves, 1);
  EXPECT_EQ(f.lastCurvePoints, 1001u);
  ASSERT_TRUE(f.wnd->CopyButton()->isEnabled());
  QTest::mouseClick(f.wnd->CopyButton(), Qt::LeftButton);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("A\t1.99"))) << copied.toStdString();
  // dof is 197: 201 points minus the preset's 4 parameters.
  EXPECT_TRUE(copied.contains(QStringLiteral("\ndof\t197\n"))) << copied.toStdString();
  // A changed formula forgets the fit and takes the curve away.
  f.wnd->FormulaField()->setText(QStringLiteral("Y = A*exp(-((X-xc)^2)/(2*w^2))"));
  // setText does not emit editingFinished, so the test emits it to make the window take the new
  // formula.
  emit f.wnd->FormulaField()->editingFinished();
  EXPECT_FALSE(f.wnd->Result().has_value());
  EXPECT_EQ(f.lastCurvePoints, 0u);
  // The new formula has three parameters: A, xc and w.
  EXPECT_EQ(f.wnd->ParamTable()->rowCount(), 3);
  EXPECT_EQ(f.wnd->Params().Model, "Y = A*exp(-((X-xc)^2)/(2*w^2))");
}

TEST(FitWindow, RefusalsKeepTheWindowOpenAndOkFitsFirst) {
  TOpenFit f;
  f.wnd->PresetBox()->setCurrentIndex(static_cast<int>(TFitPreset::Custom));
  // a and b only appear as a product; the refusal message must name both.
  f.wnd->FormulaField()->setText(QStringLiteral("Y = a*b*X"));
  emit f.wnd->FormulaField()->editingFinished();
  // Nothing has been fitted yet, so accept tries a fit first; the refusal keeps the window open.
  f.wnd->accept();
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_NE(f.errors[0].find("a, b"), std::string::npos) << f.errors[0];
  EXPECT_TRUE(f.wnd->isVisible());
  // result() stays 0, which is QDialog::Rejected, because the dialog never closed.
  EXPECT_EQ(f.wnd->result(), 0);

  // Row 0 keeps its typed start "abc" through the formula change, because the new formula still
  // has a at the first row.
  f.wnd->ParamTable()->item(0, 1)->setText(QStringLiteral("abc"));
  f.wnd->FormulaField()->setText(QStringLiteral("Y = a*exp(-((X-c)^2)/2) + d"));
  emit f.wnd->FormulaField()->editingFinished();
  // RunFit returns false on a start value that is not a number and reports the text through the
  // error callback.
  EXPECT_FALSE(f.wnd->RunFit());
  EXPECT_EQ(f.errors.back(), "\"abc\" is not a valid number.");

  // "1,5" is taken as 1.5, whichever decimal separator is typed.
  f.wnd->ParamTable()->item(0, 1)->setText(QStringLiteral("1,5"));  // either decimal separator
  f.wnd->accept();
  EXPECT_EQ(f.wnd->result(), QDialog::Accepted);
  ASSERT_TRUE(f.wnd->Result().has_value());
  // Parameter c, at index 1, lands near the data's centre 1.
  EXPECT_NEAR(f.wnd->Result()->Values[1], 1, 1e-3);
}

}  // namespace curvella::ui::test

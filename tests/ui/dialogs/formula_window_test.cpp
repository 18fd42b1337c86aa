// The formula window driven through its keys and its check button: Ctrl+Enter
// confirms while Enter breaks a line, a wrong code or range keeps the window
// open with the message and the place to correct.
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "core/base/texts.h"
#include "core/calc/formula.h"
#include "ui/app/window_world.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/range_frame.h"
#include "ui/dialogs/formula_window.h"

namespace curvella::ui::test {
namespace {

TFormulaParams Params(std::string code) {
  TFormulaParams p;
  p.Code = std::move(code);
  return p;
}

struct TOpenFormula {
  TFakePrompts prompts;
  TwndFormula wnd;
  explicit TOpenFormula(const TFormulaParams& p, TwndFormula::TMode mode = TwndFormula::TMode::Add)
      : wnd(mode, p, prompts, nullptr) {
    wnd.show();
    wnd.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&wnd));
  }
  void CtrlEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier); }
};

TEST(FormulaWindow, CheckButtonSaysCorrectOrShowsTheErrorWithoutClosing) {
  struct Case {
    const char* code;
    std::string message;  // info for a correct code, else the error
    bool correct;
  };
  const Case cases[] = {
      {"Y_max = 100;\r\nY = sin(X/50 * pi) * rnd(Y_max)", Txt("Formula_OK"), true},
      {"Y_max = 100;", Txt("FormulaErr_EmptyY"), false},
      {"w = 2*pi;\r\nY = w*X", TxtFmt("ParamErr_WrongFloat", {"2*pi"}), false},
      {"w = 0,5;\r\nY = w*X", TxtFmt("ParamErr_WrongFloat", {"0,5"}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TOpenFormula f(Params(c.code));
    f.wnd.CheckButton()->click();
    EXPECT_TRUE(f.wnd.isVisible());
    if (c.correct) {
      EXPECT_EQ(f.prompts.Infos, (std::vector<std::string>{c.message}));
      EXPECT_TRUE(f.prompts.Errors.empty());
    } else {
      EXPECT_EQ(f.prompts.Errors, (std::vector<std::string>{c.message}));
      // Confirming is refused with the same message.
      f.CtrlEnter();
      EXPECT_TRUE(f.wnd.isVisible());
      EXPECT_EQ(f.prompts.Errors.size(), 2u);
      EXPECT_EQ(f.prompts.Errors.back(), c.message);
    }
  }
}

TEST(FormulaWindow, AnEvaluatorErrorPutsTheCursorWhereItStopped) {
  const std::string code = "a = 1;\r\nY = X + * a";
  TOpenFormula f(Params(code));
  f.wnd.CheckButton()->click();
  ASSERT_EQ(f.prompts.Errors.size(), 1u);
  EXPECT_TRUE(f.prompts.Infos.empty());
  EXPECT_EQ(QApplication::focusWidget(), f.wnd.CodeEdit());
  // In the editor's text ("a = 1;\nY = X + * a") the expression starts at 11.
  const int cursor = f.wnd.CodeEdit()->textCursor().position();
  EXPECT_GE(cursor, 11 + 3) << "not before the '+'";
  EXPECT_LE(cursor, 11 + 5) << "not after the '*'";

  // A constant that is no number: the cursor goes to its value.
  TOpenFormula constant(Params("a = 1;\r\nk = ln(-1);\r\nY = k*X"));
  constant.wnd.CheckButton()->click();
  ASSERT_EQ(constant.prompts.Errors.size(), 1u);
  EXPECT_EQ(constant.wnd.CodeEdit()->textCursor().position(), 11);
}

// A minus before a power: Check explains it, OK asks whether to add it as it is.
TEST(FormulaWindow, AMinusBeforeAPowerIsExplainedAndAskedAbout) {
  const std::string warning = UnaryMinusPowerWarning("Y = -X^2");
  ASSERT_FALSE(warning.empty());
  TOpenFormula f(Params("Y = -X^2"));
  f.wnd.CheckButton()->click();
  EXPECT_EQ(f.prompts.Infos, (std::vector<std::string>{warning}));
  f.prompts.YesNo = false;
  f.CtrlEnter();
  EXPECT_TRUE(f.wnd.isVisible()) << "No keeps the window for a fix";
  ASSERT_EQ(f.prompts.Questions.size(), 1u);
  EXPECT_EQ(f.prompts.Questions[0].rfind(warning, 0), 0u);
  f.prompts.YesNo = true;
  f.CtrlEnter();
  EXPECT_EQ(f.wnd.result(), QDialog::Accepted);
}

TEST(FormulaWindow, EnterBreaksTheLineCtrlEnterConfirmsCodeAndRange) {
  TOpenFormula f(Params("Y = X;"));
  QPlainTextEdit* code = f.wnd.CodeEdit();
  EXPECT_EQ(QApplication::focusWidget(), code);
  code->moveCursor(QTextCursor::End);
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClicks(code, QStringLiteral("c = 1"));
  EXPECT_TRUE(f.wnd.isVisible());
  EXPECT_EQ(code->toPlainText(), QStringLiteral("Y = X;\nc = 1"));
  f.wnd.RangeFrame()->MinEdit()->setText(QStringLiteral("10"));
  f.wnd.RangeFrame()->MaxEdit()->setText(QStringLiteral("0"));
  f.wnd.RangeFrame()->StepEdit()->setText(QStringLiteral("-2"));
  f.CtrlEnter();
  ASSERT_EQ(f.wnd.result(), QDialog::Accepted) << (f.prompts.Errors.empty() ? "" : f.prompts.Errors[0]);
  EXPECT_EQ(f.wnd.Params().Code, "Y = X;\r\nc = 1");
  EXPECT_EQ(f.wnd.Params().Range.Min, 0);
  EXPECT_EQ(f.wnd.Params().Range.Max, 10);
  EXPECT_EQ(f.wnd.Params().Range.Step, 2);
  EXPECT_TRUE(f.wnd.Params().Range.UseStep);
}

TEST(FormulaWindow, ARangeRefusalKeepsTheWindowAndTheRecordAsTheyWere) {
  TFormulaParams p = Params("Y = X");
  p.Range = {3, 3, 1, 101, true};
  TOpenFormula f(p, TwndFormula::TMode::Edit);
  f.CtrlEnter();
  EXPECT_TRUE(f.wnd.isVisible());
  EXPECT_EQ(f.prompts.Errors, (std::vector<std::string>{Txt("ParamErr_ZeroRange")}));
  EXPECT_EQ(QApplication::focusWidget(), f.wnd.RangeFrame()->MinEdit());
  EXPECT_EQ(f.wnd.RangeFrame()->PointsEdit()->minimum(), 1) << "typed, then refused on OK with a message";
  EXPECT_EQ(f.wnd.RangeFrame()->PointsEdit()->maximum(), 10000);
}

// For a look by eye, into the folder of the documentation pictures.
TEST(FormulaWindow, PictureForTheDocumentation) {
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  if (folder.isEmpty()) GTEST_SKIP() << "CURVELLA_DOC_IMAGES not set";
  TFormulaParams p = Params("Y_max = 100;\r\nY = sin(X/50 * pi) * rnd(Y_max)");
  TOpenFormula f(p);
  const QImage picture = f.wnd.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.save(folder + QStringLiteral("/formula_window.png")));
}

}  // namespace
}  // namespace curvella::ui::test

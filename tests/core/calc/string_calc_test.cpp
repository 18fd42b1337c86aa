/*
 * Tests the expression calculator TStringCalc end to end. Each case sets constants or variables,
 * passes the text to SetExpression, calls Parse, and then calls Evaluate, EvaluateUnchecked or
 * EvaluateBlock. Parse either builds a program or throws EStringCalc, which carries a code, a
 * 1-based position, the offending text and a message; the tests pin all four. Evaluation reads
 * variable slots afresh on every call, while constants are fixed at parse time. Floating-point
 * faults surface as EMathError, either per call or at the end of an FpGuard, and no evaluation
 * works without a successful Parse after the last SetExpression.
 */
#include "core/calc/string_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/base/fp_guard.h"

using namespace curvella;

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Parses and evaluates `text` with the variable X (when given), as a double.
double Calc(std::string_view text, std::optional<long double> x = std::nullopt) {
  // A fresh calculator per call, so no constant, variable or program carries over between cases;
  // SetVariable creates X before Parse, so the name resolves.
  TStringCalc calc;
  if (x) calc.SetVariable("X", *x);
  calc.SetExpression(text);
  calc.Parse();
  // The long double result is narrowed to double so that EXPECT_DOUBLE_EQ can compare it within
  // four units in the last place.
  return static_cast<double>(calc.Evaluate());
}

// The parse error of `text`, or a failure when it parses.
std::optional<EStringCalc> ParseError(std::string_view text, bool withX = false) {
  TStringCalc calc;
  // Only declares X, since these cases never evaluate and its value does not matter.
  if (withX) calc.AddVariable("X");
  calc.SetExpression(text);
  try {
    calc.Parse();
  } catch (const EStringCalc& e) {
    // The exception is copied into the optional, so the caller keeps its code, position, text and
    // message.
    return e;
  }
  // A non-fatal failure; callers follow with ASSERT_TRUE on the empty result, so they stop before
  // dereferencing it.
  ADD_FAILURE() << "no parse error for \"" << text << "\"";
  return std::nullopt;
}

struct TValueCase {
  const char* text;
  double expected;
};

void ExpectValues(std::initializer_list<TValueCase> cases) {
  for (const auto& c : cases) {
    // Labels any failure in this iteration with the expression text.
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Calc(c.text), c.expected);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The documented edge cases, in one table

TEST(StringCalc, DocumentedEdgeCases) {
  struct Case {
    const char* text;
    bool withX;
    std::optional<double> value;       // the result, or
    std::optional<TCalcErrorCode> code;  // the error code
    // Empty by default, so value cases and WrongOpSequence cases expect no error text.
    const char* errorText = "";
  };
  using C = TCalcErrorCode;
  const std::string name31(31, 'a');
  const std::string name32(32, 'a');
  // Worked readings: "2^3^2" is 64, that is (2^3)^2, so ^ groups left; "-2^2" is 4, so the minus
  // applies to 2 before the power; a comma works as the decimal point; only a lowercase e starts
  // an exponent, so "1E3" reads E3 as a name; "pi" and "PI" are both pi but "Pi" is unknown; "Sin"
  // and "sin" are functions but "SIN" is not; log(8) is 3 in base 2 and lg(100) is 2 in base 10.
  const Case cases[] = {
      {"2+3*4", false, 14.0, {}},
      {"(2+3)*4", false, 20.0, {}},
      {"2^3^2", false, 64.0, {}},
      {"-2^2", false, 4.0, {}},
      {"2*(-3)", false, -6.0, {}},
      {"2*-3", false, {}, C::WrongOpSequence},
      {"2^-1", false, {}, C::WrongOpSequence},
      {" -1", false, {}, C::WrongOpSequence},
      {"()", false, {}, C::WrongOpSequence},
      {"2X", true, {}, C::WrongOpSequence},
      {"sin X", true, {}, C::UnknownName, "sin"},
      {"sin (X)", true, {}, C::UnknownName, "sin"},
      {"1,5+1", false, 2.5, {}},
      {"1.5+1", false, 2.5, {}},
      {"1e3", false, 1000.0, {}},
      {"1.e3", false, 1000.0, {}},
      {"1E3", false, {}, C::UnknownName, "E3"},
      {"pi", false, static_cast<double>(kPi), {}},
      {"PI", false, static_cast<double>(kPi), {}},
      {"E", false, std::exp(1.0), {}},
      {"Pi", false, {}, C::UnknownName, "Pi"},
      {"Sin(0)", false, 0.0, {}},
      {"sin(0)", false, 0.0, {}},
      {"SIN(0)", false, {}, C::UnsupportedFunc, "SIN"},
      {"log(8)", false, 3.0, {}},
      {"lg(100)", false, 2.0, {}},
      {"ln(E)", false, 1.0, {}},
      {"pos(0)", false, 0.0, {}},
      {"neg(0)", false, 0.0, {}},
      {"sign(-5)", false, -1.0, {}},
      {"2 # 3", false, {}, C::IllegalChar, "#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.value) {
      // X gets the value 1 only for cases marked withX.
      EXPECT_DOUBLE_EQ(Calc(c.text, c.withX ? std::optional<long double>(1) : std::nullopt), *c.value);
    } else {
      const auto e = ParseError(c.text, c.withX);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->Code(), *c.code);
      EXPECT_EQ(e->Text(), c.errorText);
    }
  }

  // A name of 31 characters is accepted: with the value 2, name31*3 gives 6.
  TStringCalc calc;
  calc.SetVariable(name31, 2);
  calc.SetExpression(name31 + "*3");
  calc.Parse();
  EXPECT_EQ(calc.Evaluate(), 6);
  // A name of 32 characters is already too long, and the error text is the whole collected name.
  const auto tooLong = ParseError(name32);
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->Code(), TCalcErrorCode::TooLongExpr);
  EXPECT_EQ(tooLong->Text(), name32);
  const auto longer = ParseError(name32 + "bbb");
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->Text(), name32) << "the text is the first 32 characters";

  const auto illegal = ParseError("2 # 3");
  ASSERT_TRUE(illegal);
  // The message appends the character and its code in hex, 0x23 for '#'.
  EXPECT_STREQ(illegal->what(), "Illegal character in input string: # [$23]");
}

// ---------------------------------------------------------------------------
// Operators

TEST(StringCalc, PrecedenceAndLeftGrouping) {
  // "8/4/2" is (8/4)/2 = 1 and "8-3-2" is 3, so / and - group left; "2*3^2" is 18, so ^ binds
  // above *; "2^(3^2)" is 512 only because the parentheses force right grouping.
  ExpectValues({
      {"2*3+4", 10},      {"2+3*4-1", 13},     {"8/4/2", 1},          {"8-3-2", 3},      {"2*3^2", 18},
      {"2^3*2", 16},      {"(2^3)^2", 64},     {"2^(3^2)", 512},      {"7-2*3", 1},      {"1+8/4*2", 5},
      {"((((1))))", 1},   {"2^0.5*2^0.5", 2},
  });
}

TEST(StringCalc, UnaryMinusOnlyAtTheStartOrAfterAnOpeningParenthesis) {
  // "~" is a second spelling of unary minus: "~3+1" is -3+1 = -2, and "3*(~2)" is -6.
  ExpectValues({
      {"-3", -3},         {"-(2+3)*2", -10},   {"-(-3)", 3},          {"(-2)^2", 4},     {"-2^3", -8},
      {"2^(-1)", 0.5},    {"~3+1", -2},        {"3*(~2)", -6},        {"-sin(0)+1", 1},  {"-pi", -3.141592653589793},
  });
  EXPECT_DOUBLE_EQ(Calc("-X^2", 3), 9) << "unary minus binds tighter than ^";
  // All are refused: a minus after another operator ("--3", "1+-1"), a "~" after "*", a blank
  // between "(" and "-", and an operator with no right operand ("3-").
  for (const char* bad : {"--3", "1--1", "1+-1", "( -1)", "2*~3", "3-"}) {
    SCOPED_TRACE(bad);
    const auto e = ParseError(bad);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), TCalcErrorCode::WrongOpSequence);
  }
}

TEST(StringCalc, BlanksAndLineBreaksAreSkipped) {
  // Spaces, tabs, CR and LF between lexemes are ignored, including inside a function's
  // parentheses.
  EXPECT_DOUBLE_EQ(Calc(" 2 *\r\n\t( 3 + 1 ) "), 8);
  EXPECT_DOUBLE_EQ(Calc("sin(\n0\n)"), 0);
}

// ---------------------------------------------------------------------------
// Numbers

TEST(StringCalc, NumberSyntax) {
  // "1,e2" shows the comma works even with no fraction digits, and "007" shows leading zeros are
  // accepted.
  ExpectValues({
      {"1e+3", 1000},  {"1e-3", 0.001},  {"2.5e2", 250},   {"1,e2", 100},   {"007", 7},
      {"0.1", 0.1},    {"1e400/1e399", 10},  // extended range inside the expression
      {"1e-5000", 0},  // too small: zero, as elsewhere in the program
  });
  struct Case {
    const char* text;
    const char* collected;
  };
  // The collected text has commas turned into points ("1,5,5" becomes "1.5.5"). A number stops at
  // the first character that cannot continue it, so "3e*2" collects only "3e". "1e5000" is well
  // formed but out of range, unlike "1e-5000", which becomes 0.
  for (const Case& c : {Case{"1.5.5", "1.5.5"}, Case{"1,5,5", "1.5.5"}, Case{"2e", "2e"}, Case{"2e+", "2e+"},
                        Case{"1e5000", "1e5000"}, Case{"3e*2", "3e"}}) {
    SCOPED_TRACE(c.text);
    const auto e = ParseError(c.text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), TCalcErrorCode::WrongNumberStr);
    EXPECT_EQ(e->Text(), c.collected);
    // The position is where the number begins, counted from 1.
    EXPECT_EQ(e->Position(), 1);
  }
  // "1e3e4": the number ends at the second "e", which starts an unknown name.
  const auto e = ParseError("1e3e4");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Code(), TCalcErrorCode::UnknownName);
  EXPECT_EQ(e->Text(), "e4");
}

TEST(StringCalc, NumberOf254CharactersIsTheLongest) {
  const std::string longest = "1" + std::string(252, '0') + "0";  // 254 characters: 1e253
  ASSERT_EQ(longest.size(), 254u);
  EXPECT_DOUBLE_EQ(Calc(longest + "/1e253"), 1);
  // One more digit makes 255 characters; the error points at the number's start, position 3 after
  // "2+", and carries all 255 characters.
  const auto e = ParseError("2+" + longest + "0");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Code(), TCalcErrorCode::TooLongExpr);
  EXPECT_EQ(e->Position(), 3);
  EXPECT_EQ(e->Text().size(), 255u);
}

// ---------------------------------------------------------------------------
// Names: constants and variables

TEST(StringCalc, ConstantsAreFixedWhileParsingAndCanBeOverridden) {
  TStringCalc calc;
  // Constant values enter the program at Parse, so the later change to Y_max is never seen: 100*3
  // + PI - PI = 300, where "PI" is still the built-in value because only lowercase "pi" was
  // redefined.
  calc.SetConstant("Y_max", 100);
  calc.SetConstant("pi", 3);  // a formula may redefine pi
  calc.SetExpression("Y_max*pi+PI-PI");
  calc.Parse();
  calc.SetConstant("Y_max", 1);  // too late: already in the program
  EXPECT_EQ(calc.Evaluate(), 300);
}

TEST(StringCalc, VariablesAreBoundByIndexAndReadAtEveryEvaluation) {
  TStringCalc calc;
  // AddVariable returns the slot index, and asking for the same name again returns that same slot.
  const int x = calc.AddVariable("X");
  EXPECT_EQ(calc.AddVariable("X"), x);
  const int y = calc.AddVariable("y");
  EXPECT_NE(y, x);
  EXPECT_NE(calc.AddVariable("x"), x) << "names are case-sensitive";
  calc.SetExpression("X*10+y");
  calc.Parse();
  EXPECT_EQ(calc.Evaluate(), 0) << "new variables start at 0";
  // Evaluate reads the slots on every call: X=2 and y=3 give 2*10+3 = 23, then X=5 gives 53.
  calc.SetVariableValue(x, 2);
  calc.SetVariable("y", 3);
  EXPECT_EQ(calc.Evaluate(), 23);
  calc.AddVariable("later");  // more variables after parsing must not disturb the program
  calc.SetVariableValue(x, 5);
  EXPECT_EQ(calc.Evaluate(), 53);
  // The index is checked at both ends: 99 is past the last slot and -1 is below zero.
  EXPECT_THROW(calc.SetVariableValue(99, 1), std::out_of_range);
  EXPECT_THROW(calc.SetVariableValue(-1, 1), std::out_of_range);
}

TEST(StringCalc, VariablesHideConstantsOfTheSameName) {
  TStringCalc calc;
  calc.SetConstant("X", 7);
  // Both names resolve to the variables, hiding the constant 7 and the built-in E: 2 + 10 = 12.
  calc.SetVariable("X", 2);
  calc.SetVariable("E", 10);
  calc.SetExpression("X+E");
  calc.Parse();
  EXPECT_EQ(calc.Evaluate(), 12);
}

TEST(StringCalc, NamesWithTheSameHashStayApart) {
  // "ab"/"cj" and "ba"/"dy" share their 32-bit name hash; each must keep its own value.
  ASSERT_EQ(CalcNameHash("ab"), CalcNameHash("cj"));
  ASSERT_EQ(CalcNameHash("ba"), CalcNameHash("dy"));
  // The four values land in separate decimal digits, 1 + 2*10 + 3*100 + 4*1000 = 4321, so any
  // mix-up between colliding names changes a digit.
  TStringCalc calc;
  calc.SetConstant("ab", 1);
  calc.SetConstant("cj", 2);
  EXPECT_NE(calc.AddVariable("ba"), calc.AddVariable("dy"));
  calc.SetVariable("ba", 3);
  calc.SetVariable("dy", 4);
  calc.SetExpression("ab+cj*10+ba*100+dy*1000");
  calc.Parse();
  EXPECT_EQ(calc.Evaluate(), 4321);

  // Only one name of each colliding pair is defined here, so the other must still be reported
  // unknown rather than matched by hash.
  TStringCalc other;
  other.SetConstant("ab", 1);
  other.AddVariable("ba");
  for (const char* unknown : {"cj", "dy"}) {
    other.SetExpression(unknown);
    try {
      other.Parse();
      ADD_FAILURE() << unknown << " was taken for its namesake";
    } catch (const EStringCalc& e) {
      EXPECT_EQ(e.Code(), TCalcErrorCode::UnknownName);
    }
  }
}

// ---------------------------------------------------------------------------
// Errors

TEST(StringCalc, EachParseErrorWithItsPositionTextAndMessage) {
  struct Case {
    const char* text;
    TCalcErrorCode code;
    int position;
    const char* errorText;
    const char* message;
  };
  using C = TCalcErrorCode;
  // Positions count from 1. "sin" without "(" is looked up as a name, while "foo" followed by "("
  // is a function. "." or "," cannot start a number. A too-long name is cut to 32 characters in
  // the error text. The message is the code's message, then ": " and the text when there is any.
  const Case cases[] = {
      // A wrong sequence points just after the offending lexeme.
      {"2*-3", C::WrongOpSequence, 4, "", "Illegal operations sequence"},
      {"()", C::WrongOpSequence, 3, "", "Illegal operations sequence"},
      {"", C::WrongOpSequence, 1, "", "Illegal operations sequence"},
      {"1+", C::WrongOpSequence, 3, "", "Illegal operations sequence"},
      {"sin", C::UnknownName, 1, "sin", "Unknown variable or constant: sin"},
      {"2 # 3", C::IllegalChar, 3, "#", "Illegal character in input string: # [$23]"},
      {"1+.5", C::IllegalChar, 3, ".", "Illegal character in input string: . [$2E]"},
      {"1+,5", C::IllegalChar, 3, ",", "Illegal character in input string: , [$2C]"},
      {"2\x7f", C::IllegalChar, 2, "\x7f", "Illegal character in input string: \x7f [$7F]"},
      {"2\xc3\x97" "3", C::IllegalChar, 2, "\xc3\x97", "Illegal character in input string: \xc3\x97 [$D7]"},
      {"1+x12345678901234567890123456789012", C::TooLongExpr, 3, "x1234567890123456789012345678901",
       "Too long number or symbolic name: x1234567890123456789012345678901"},
      {"1+1..2", C::WrongNumberStr, 3, "1..2", "Wrong number string: 1..2"},
      {"3*foo(1)", C::UnsupportedFunc, 3, "foo", "Unsupported function: foo"},
      {"3*foo", C::UnknownName, 3, "foo", "Unknown variable or constant: foo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto e = ParseError(c.text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), c.code);
    EXPECT_EQ(e->Position(), c.position);
    EXPECT_EQ(e->Text(), c.errorText);
    EXPECT_STREQ(e->what(), c.message);
    // ConstName depends only on the code and agrees with the free function for that code.
    EXPECT_EQ(e->ConstName(), CalcErrorConstName(c.code));
  }
}

TEST(StringCalc, EveryErrorCodeHasItsTextConstant) {
  // Codes 6 to 11 are never raised by the calculator but belong to its message table.
  struct Case {
    TCalcErrorCode code;
    const char* constName;
    const char* message;
  };
  using C = TCalcErrorCode;
  const Case cases[] = {
      {C::WrongOpSequence, "EscWrongOpSequence", "Illegal operations sequence"},
      {C::IllegalChar, "EscIllegalChar", "Illegal character in input string"},
      {C::TooLongExpr, "EscTooLongExpr", "Too long number or symbolic name"},
      {C::WrongNumberStr, "EscWrongNumberStr", "Wrong number string"},
      {C::UnsupportedFunc, "EscUnsupportedFunc", "Unsupported function"},
      {C::UnknownName, "EscUnkownName", "Unknown variable or constant"},
      {C::WrongExprFunc, "EscWrongExprFunc", "Syntax error in nested function"},
      {C::CodeLine, "EscCodeLine", "Error in line:"},
      {C::NoAssignment, "EscNoAssignment", "No assignment operation in line"},
      {C::WrongIdent, "EscWrongIdent", "Wrong identifier"},
      {C::IdentExpected, "EscIdentExpected", "Identifier expected before assignment sign"},
      {C::FormulaExpected, "EscFormulaExpected", "Expression expected after assignment sign"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.constName);
    EXPECT_EQ(CalcErrorConstName(c.code), c.constName);
    // With empty text, the message is the bare code message with no separator.
    const EStringCalc e(c.code, 1, "");
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(e.ConstName(), c.constName);
  }
  // Copies through the base class keep the full message.
  const ECurvellaError copy = EStringCalc(C::UnknownName, 4, "Pi");
  EXPECT_STREQ(copy.what(), "Unknown variable or constant: Pi");
}

TEST(StringCalc, UnbalancedParenthesesAreRefused) {
  // Unclosed: the operators left on the stack would never run ("sin(2" would give 2).
  // Extra ")": would close the whole expression early.
  struct Case {
    const char* text;
    int position;
  };
  // The position is one past the end for an unclosed "(" (6 for the five-character "sin(2"), or
  // just after the surplus ")" (3 in "2)+(3").
  for (const Case& c : {Case{"sin(2", 6}, Case{"2*(3", 5}, Case{"((1)", 5}, Case{"2)", 3}, Case{"2)+(3", 3},
                        Case{"(1))", 5}, Case{"1)*2", 3}}) {
    SCOPED_TRACE(c.text);
    const auto e = ParseError(c.text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), TCalcErrorCode::WrongOpSequence);
    EXPECT_EQ(e->Position(), c.position);
  }
}

TEST(StringCalc, NoProgramAfterAFailedParseOrANewExpression) {
  TStringCalc calc;
  // Nothing is parsed yet, so both evaluation paths throw the base error type.
  EXPECT_FALSE(calc.IsParsed());
  EXPECT_THROW(calc.Evaluate(), ECurvellaError);
  EXPECT_THROW(calc.EvaluateUnchecked(), ECurvellaError);

  calc.SetExpression("2+3");
  calc.Parse();
  EXPECT_EQ(calc.Evaluate(), 5);
  // SetExpression alone discards the program, before the new text is even parsed.
  calc.SetExpression("2+");
  EXPECT_FALSE(calc.IsParsed()) << "a new text drops the old program";
  EXPECT_THROW(calc.Parse(), EStringCalc);
  EXPECT_THROW(calc.Evaluate(), ECurvellaError);

  // Usable again after the error.
  calc.SetExpression("(2+3)*2");
  calc.Parse();
  EXPECT_EQ(calc.Evaluate(), 10);
}

// ---------------------------------------------------------------------------
// Floating-point faults

TEST(StringCalc, FaultsDuringEvaluationAreReported) {
  struct Case {
    const char* text;
    long double x;
    const char* message;
  };
  // X is set after Parse, and the message names the fault class: 1e2000 still fits in long double,
  // but its cube overflows, and exp(20000) overflows as well.
  const Case cases[] = {
      {"1/X", 0, "Floating point division by zero"},
      {"X/X", 0, "Invalid floating point operation"},
      {"ln(X)", -1, "Invalid floating point operation"},
      {"exp(X)", 20000, "Floating point overflow"},
      {"X*X*X", 1e2000L, "Floating point overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TStringCalc calc;
    const int x = calc.AddVariable("X");
    calc.SetExpression(c.text);
    calc.Parse();
    calc.SetVariableValue(x, c.x);
    try {
      calc.Evaluate();
      ADD_FAILURE() << "no fault reported";
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The fault does not stick to the next evaluation.
    calc.SetVariableValue(x, 2);
    EXPECT_NO_THROW(calc.Evaluate());
  }
}

TEST(StringCalc, UncheckedEvaluationsShowTheirFaultsAtTheEndOfTheGuard) {
  TStringCalc calc;
  const int x = calc.AddVariable("X");
  calc.SetExpression("1/X");
  calc.Parse();
  double sum = 0;
  // EvaluateUnchecked leaves fault detection to the enclosing FpGuard, which throws EMathError
  // when it finishes if any of the five calls faulted.
  auto run = [&](long double from) {
    FpGuard([&] {
      for (int i = 0; i < 5; ++i) {
        calc.SetVariableValue(x, from + i);
        sum += static_cast<double>(calc.EvaluateUnchecked());
      }
    });
  };
  EXPECT_NO_THROW(run(1));
  // X runs from 1 to 5, so the sum is 1 + 1/2 + 1/3 + 1/4 + 1/5.
  EXPECT_NEAR(sum, 1 + 0.5 + 1.0 / 3 + 0.25 + 0.2, 1e-15);
  // Starting from -2, X takes -2 to 2 and reaches 0 at the third call; sum keeps accumulating but
  // is not checked again.
  EXPECT_THROW(run(-2), EMathError) << "X passes 0";
}

// ---------------------------------------------------------------------------
// Size

TEST(StringCalc, LongAndDeeplyNestedExpressions) {
  std::string sum = "1";
  // 99999 additions after the first 1 give 100000.
  for (int i = 0; i < 99999; ++i) sum += "+1";
  EXPECT_EQ(Calc(sum), 100000);

  // Right-nested: the evaluation stack grows with the depth.
  std::string nested;
  // 20000 levels of "1+(" around a final 1 add 20000 ones to it: 20001.
  for (int i = 0; i < 20000; ++i) nested += "1+(";
  nested += "1";
  nested += std::string(20000, ')');
  EXPECT_EQ(Calc(nested), 20001);

  // The minus is legal because it directly follows "(", and the result is -X with X = 4.
  std::string parens = std::string(50000, '(') + "-X" + std::string(50000, ')');
  EXPECT_EQ(Calc(parens, 4), -4);

  std::string functions;
  // abs applied 10000 times to -2 gives 2.
  for (int i = 0; i < 10000; ++i) functions += "abs(";
  functions += "-2" + std::string(10000, ')');
  EXPECT_EQ(Calc(functions), 2);
}

// ---------------------------------------------------------------------------
// Random numbers

TEST(StringCalc, RndDrawsFromTheGivenGenerator) {
  // Each calculator draws from the generator it is given, so equal seeds give identical sequences.
  TRandom first(42), second(42);
  TStringCalc a(&first), b(&second);
  for (TStringCalc* calc : {&a, &b}) {
    calc->SetExpression("rnd(10)+Random(0)");
    calc->Parse();
  }
  long double previous = -1;
  for (int i = 0; i < 100; ++i) {
    const long double va = a.Evaluate();
    EXPECT_EQ(va, b.Evaluate()) << "same seed, same values";
    // The whole sum must stay within [0, 10).
    EXPECT_GE(va, 0);
    EXPECT_LT(va, 10);
    EXPECT_NE(va, previous) << "a new number on every evaluation";
    previous = va;
  }
}

TEST(StringCalc, RndWithoutAGivenGeneratorStillWorks) {
  // Built without a generator, rnd still yields values in [0, 1) that differ between calls.
  TStringCalc calc;
  calc.SetExpression("rnd(1)");
  calc.Parse();
  const long double v1 = calc.Evaluate(), v2 = calc.Evaluate();
  EXPECT_GE(v1, 0);
  EXPECT_LT(v1, 1);
  EXPECT_NE(v1, v2);
}

TEST(StringCalc, BlockEvaluationGivesThePointByPointValues) {
  // Every kind of instruction, a second variable, a constant and blocks that do not fill up.
  const char* kExpressions[] = {"sin(X)*exp(-X/a) + X^2", "-(X - 3)^3 / (1 + b*b) + cos(X*b)", "2^X - X^(-2) + abs(-X)",
                                "sqrt(abs(X)) * pi", "X"};
  std::vector<double> x;
  for (int i = 0; i < 1000; ++i) x.push_back(-250.5 + i * 0.517);
  // For each expression, EvaluateBlock feeds the X slot from x, and each output is compared
  // exactly with a point-by-point EvaluateUnchecked; a is a constant and b a variable created by
  // SetVariable, both set before Parse.
  for (const char* e : kExpressions) {
    TStringCalc calc;
    calc.SetConstant("a", 10);
    calc.SetExpression(e);
    const int slot = calc.AddVariable("X");
    calc.SetVariable("b", 0.25);
    calc.Parse();
    // Block lengths are 1, 63 and all 1000 points.
    for (size_t n : {size_t{1}, size_t{63}, x.size()}) {
      std::vector<double> y(n);
      calc.EvaluateBlock(slot, x.data(), y.data(), n);
      for (size_t i = 0; i < n; ++i) {
        calc.SetVariableValue(slot, x[i]);
        ASSERT_EQ(y[i], static_cast<double>(calc.EvaluateUnchecked())) << e << " at " << x[i];
      }
    }
  }
  TStringCalc random;
  random.SetExpression("rnd(X)");
  const int slot = random.AddVariable("X");
  random.Parse();
  // rnd makes UsesRandom true, and EvaluateBlock refuses such a program with std::logic_error.
  EXPECT_TRUE(random.UsesRandom());
  double in = 1, out = 0;
  EXPECT_THROW(random.EvaluateBlock(slot, &in, &out, 1), std::logic_error);
}

TEST(StringCalc, SineAndCosineAgreeWithTheLibraryNearEveryMultipleOfHalfPi) {
  // Arguments next to k * pi/2 lose most digits in a careless reduction; the
  // library's own sinl/cosl reduce with a many-word pi and serve as reference.
  TStringCalc s, c;
  s.SetExpression("sin(X)");
  c.SetExpression("cos(X)");
  const int xs = s.AddVariable("X"), xc = c.AddVariable("X");
  s.Parse();
  c.Parse();
  std::vector<long double> args;
  for (int k = -2000; k <= 2000; ++k) {
    // k times pi/2, with pi/2 given to long double precision.
    const long double near = k * 1.5707963267948966192313216916397514L;
    args.push_back(near);
    args.push_back(static_cast<double>(near));  // the double next to it, as an X value is
    // One double step towards larger values, so the test samples both sides of the multiple.
    args.push_back(std::nextafter(static_cast<double>(near), 1e9));
    // A point shifted away from the multiple, as a contrast case.
    args.push_back(near * 1.0000001L + 0.3L);
  }
  // Large arguments, where the reduction has to remove many whole periods.
  for (long double big : {1e6L, 123456789.0L, 1073741823.5L, 1073741825.0L, 1e12L}) args.push_back(big);
  auto close = [](long double got, long double want) {
    // A few units in the last place of the extended result.
    return std::fabs(got - want) <= 4 * std::numeric_limits<long double>::epsilon() * std::fabs(want);
  };
  for (long double a : args) {
    s.SetVariableValue(xs, a);
    c.SetVariableValue(xc, a);
    EXPECT_PRED2(close, s.EvaluateUnchecked(), std::sin(a)) << static_cast<double>(a);
    EXPECT_PRED2(close, c.EvaluateUnchecked(), std::cos(a)) << static_cast<double>(a);
  }
}

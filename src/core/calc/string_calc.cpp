// Index:
//   1. Errors
//   2. Names and values
//   3. Preparation and parsing (lexer, sequence check, shunting-yard)
//   4. Evaluation
#include "core/calc/string_calc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "core/base/fp_guard.h"

namespace curvella {

// ---------------------------------------------------------------------------
// 1. Errors
// ---------------------------------------------------------------------------

namespace {

// Indexed by the numeric value of TCalcErrorCode, so this order must follow the enumerators'
// order; a code past the end makes CalcErrorConstName throw out_of_range.
constexpr std::string_view kErrorConstNames[] = {
    "EscWrongOpSequence", "EscIllegalChar",   "EscTooLongExpr", "EscWrongNumberStr",
    "EscUnsupportedFunc", "EscUnkownName",    "EscWrongExprFunc", "EscCodeLine",
    "EscNoAssignment",    "EscWrongIdent",    "EscIdentExpected", "EscFormulaExpected",
};

// Code point of the UTF-8 sequence starting at text[0], and its length in bytes.
// A malformed sequence counts as its first byte.
std::pair<std::uint32_t, size_t> DecodeUtf8(std::string_view text) {
  // The caller must pass a non-empty view: byte 0 is read without a check.
  const auto b0 = static_cast<unsigned char>(text[0]);
  // The lead byte alone sets the length: 0xF0 and up gives four bytes, 0xE0 three, 0xC0 two, and
  // anything else one, stray continuation bytes included.
  size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text falls back to its lead byte on its own.
  if (len > text.size()) return {b0, 1};
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. Example: C3 A9 gives 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  std::uint32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Any following byte that is not of the form 10xxxxxx ends the attempt, and the lead byte is
    // reported alone with length 1.
    if ((b & 0xC0) != 0x80) return {b0, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, len};
}

std::string HexCode(std::uint32_t cp) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Digits are prepended from the low end in uppercase, padded to at least two: 0x7 gives "07",
  // 0xE9 gives "E9", 0x20AC gives "20AC".
  do {
    hex.insert(hex.begin(), kDigits[cp & 0xF]);
    cp >>= 4;
  } while (cp != 0 || hex.size() < 2);
  return hex;
}

// The text for the code's constant, then ": " and the offending text; an illegal character also
// gets its code point in brackets, so "é" adds " [$E9]".
std::string ErrorMessage(TCalcErrorCode code, const std::string& text) {
  std::string message = Txt(CalcErrorConstName(code));
  // Errors raised with no text, such as sequence errors, keep the code's text alone.
  if (text.empty()) return message;
  message += ": ";
  message += text;
  if (code == TCalcErrorCode::IllegalChar) message += " [$" + HexCode(DecodeUtf8(text).first) + "]";
  return message;
}

}  // namespace

std::string_view CalcErrorConstName(TCalcErrorCode code) {
  const auto index = static_cast<size_t>(code);
  // Codes outside the table are refused rather than read past its end.
  if (index >= std::size(kErrorConstNames)) throw std::out_of_range("calculator error code");
  return kErrorConstNames[index];
}

EStringCalc::EStringCalc(TCalcErrorCode code, int position, std::string text)
    : ECurvellaError(CalcErrorConstName(code)), m_code(code), m_position(position), m_text(std::move(text)) {
  // The text table has no placeholder for the offending piece, so the message is
  // completed here; ConstName() still names the code's constant.
  static_cast<std::runtime_error&>(*this) = std::runtime_error(ErrorMessage(m_code, m_text));
}

// ---------------------------------------------------------------------------
// 2. Names and values
// ---------------------------------------------------------------------------

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kE = 2.71828182845904523536028747135266250L;

}  // namespace

// The random source may be null; Parse then creates one of its own the first time a program uses a
// random function. The predefined constants can be overwritten with SetConstant like any other.
TStringCalc::TStringCalc(TRandom* random) : m_random(random) {
  SetConstant("pi", kPi);
  SetConstant("PI", kPi);
  SetConstant("E", kE);
}

// Linear search in which the stored hash is compared first, so most non-matching names skip the
// string comparison; -1 means the name is absent. FindConstant below works the same way on the
// constant table.
int TStringCalc::FindVariable(std::string_view name, std::uint32_t hash) const {
  for (size_t i = 0; i < m_variableNames.size(); ++i)
    if (m_variableNames[i].hash == hash && m_variableNames[i].name == name) return static_cast<int>(i);
  return -1;
}

int TStringCalc::FindConstant(std::string_view name, std::uint32_t hash) const {
  for (size_t i = 0; i < m_constantNames.size(); ++i)
    if (m_constantNames[i].hash == hash && m_constantNames[i].name == name) return static_cast<int>(i);
  return -1;
}

// Names and values are parallel vectors sharing one index. An existing name is overwritten in
// place, so indexes never shift. Parse copies a constant's value into the program, so a change
// here takes effect only after the next Parse.
void TStringCalc::SetConstant(std::string_view name, long double value) {
  const std::uint32_t hash = CalcNameHash(name);
  const int index = FindConstant(name, hash);
  if (index >= 0) {
    m_constantValues[index] = value;
    return;
  }
  m_constantNames.push_back({std::string(name), hash});
  m_constantValues.push_back(value);
}

// Returns the name's slot, creating it with value 0 when new, so calling it twice with the same
// name gives the same slot. This slot is what Parse stores in PushVar and what the block
// evaluators take as `slot` and in `params`.
int TStringCalc::AddVariable(std::string_view name) {
  const std::uint32_t hash = CalcNameHash(name);
  const int index = FindVariable(name, hash);
  if (index >= 0) return index;
  m_variableNames.push_back({std::string(name), hash});
  m_variableValues.push_back(0);
  return static_cast<int>(m_variableValues.size() - 1);
}

// Adds the variable when needed, so this never fails on an unknown name. Unlike constants,
// variable values are read when the program runs and need no new Parse.
void TStringCalc::SetVariable(std::string_view name, long double value) {
  m_variableValues[AddVariable(name)] = value;
}

void TStringCalc::SetVariableValue(int index, long double value) {
  // Unlike SetVariable this never creates a slot; an index not returned by AddVariable is refused.
  if (index < 0 || static_cast<size_t>(index) >= m_variableValues.size())
    throw std::out_of_range("calculator variable index");
  m_variableValues[index] = value;
}

// ---------------------------------------------------------------------------
// 3. Preparation and parsing
// ---------------------------------------------------------------------------

namespace {

// Lexeme kinds; the values index the sequence and precedence tables.
enum TKind : std::uint8_t {
  // The order must match the rows and columns of kAllowedAfter and the entries of kPrecedence.
  kOpen, kClose, kNumber, kVariable, kFunction, kUnaryMinus, kAdd, kSubtract, kMultiply, kDivide, kPower, kKindCount
};

// kAllowedAfter[previous][current]
constexpr bool kAllowedAfter[kKindCount][kKindCount] = {
    //         (  )  num var fn ~  +  -  *  /  ^
    /* (   */ {1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    /* )   */ {0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1},
    /* num */ {0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1},
    /* var */ {0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1},
    /* fn  */ {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    /* ~   */ {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    /* +   */ {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    /* -   */ {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    /* *   */ {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    /* /   */ {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    /* ^   */ {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
};

// Only operators and functions are compared here, since numbers and variables never wait on the
// stack. "(" has 0, so no pop goes past it. Unary minus binds tighter than "^", so "-2^2" is
// (-2)^2 = 4; equal precedence pops too, so "2^3^2" is (2^3)^2 = 64 and "8/4/2" is 1.
constexpr int kPrecedence[kKindCount] = {0, 0, 5, 5, 5, 4, 1, 1, 2, 2, 3};

// A number may have 254 characters and a name 31; one more raises TooLongExpr quoting the text
// read so far plus that character.
constexpr size_t kMaxNumberLength = 254;
constexpr size_t kMaxNameLength = 31;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII letters only: any other byte that is not a digit, operator or parenthesis reaches the
// illegal-character branch.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Reads the number starting at expr[i] and moves i past it. `position` is where
// errors point.
long double ReadNumber(const std::string& expr, size_t& i, int position) {
  // Collects characters greedily and leaves the verdict to from_chars: '.' may repeat before the
  // exponent, only lowercase 'e' starts an exponent, and a sign is taken only right after that
  // 'e'.
  std::string number;
  bool exponentSeen = false;
  while (i < expr.size()) {
    const char d = expr[i];
    const bool fits = IsDigit(d) || (d == '.' && !exponentSeen) || (d == 'e' && !exponentSeen) ||
                      ((d == '+' || d == '-') && !number.empty() && number.back() == 'e');
    if (!fits) break;
    if (number.size() == kMaxNumberLength) throw EStringCalc(TCalcErrorCode::TooLongExpr, position, number + d);
    if (d == 'e') {
      exponentSeen = true;
      if (number.back() == '.') number.pop_back();  // "1.e3" is "1e3"
    }
    number += d;
    ++i;
  }
  long double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A partial parse counts as malformed: in "1.2.3" from_chars stops at the second '.', and in
  // "1e" or "1e+" it stops before the exponent, so `end` falls short of the collected string.
  if (end != number.data() + number.size() || ec == std::errc::invalid_argument)
    throw EStringCalc(TCalcErrorCode::WrongNumberStr, position, number);
  if (ec == std::errc::result_out_of_range) {
    // With at most 254 characters only a negative exponent can leave the range, downwards.
    if (number.find("e-") == std::string::npos) throw EStringCalc(TCalcErrorCode::WrongNumberStr, position, number);
    // An underflow such as "1e-99999" reads as zero.
    value = 0;
  }
  return value;
}

// A lexeme waiting on the operator stack.
struct TPending {
  TKind kind;
  // Set only for kFunction; operators carry nullptr.
  const TCalcBuiltIn* fn;
};

}  // namespace

// Wraps the text in "(" and ")" so the whole expression closes like a group, and index i of the
// result is 1-based position i in the caller's text. Clears the program, so Parse must run again
// before any evaluation.
void TStringCalc::SetExpression(std::string_view text) {
  m_source.assign(text);
  m_expression.clear();
  m_expression.reserve(text.size() + 2);
  m_expression += '(';
  // A '-' right after an opening parenthesis, the added one included, becomes '~', unary minus:
  // "-x" becomes "(~x)". Any other '-' stays binary, and the sequence table decides whether it may
  // stand there.
  for (char c : text) {
    // A comma is read as a decimal point too, so "1,5" and "1.5" give the same number.
    if (c == ',' || c == '.') c = '.';
    else if (c == '-' && m_expression.back() == '(') c = '~';
    m_expression += c;
  }
  m_expression += ')';
  m_program.clear();
}

// Tokenises the prepared text and turns it into a postfix program by shunting-yard, checking each
// lexeme against the one before it. On success the program, a stack sized to its deepest point
// and, if needed, a random engine are in place; on any error an EStringCalc with a 1-based
// position is thrown and the program stays empty.
void TStringCalc::Parse() {
  m_program.clear();
  const std::string& expr = m_expression;
  // Reached only when SetExpression has never been called.
  if (expr.empty()) throw EStringCalc(TCalcErrorCode::WrongOpSequence, 1, {});

  // Index i into expr is position i in the caller's text (expr has a leading "(").
  const int lastPosition = static_cast<int>(m_source.size()) + 1;
  // Clamps so that errors found at the added ")" point just past the caller's text: for "x+"
  // (length 2) the final ")" sits at index 3, which is lastPosition.
  auto textPosition = [&](size_t i) { return std::min(static_cast<int>(i), lastPosition); };

  std::vector<TInstruction> program;
  std::vector<TPending> operators;
  // The added "(" is on the operator stack from the start, so lexing begins at index 1 with
  // previous = kOpen.
  operators.push_back({kOpen, nullptr});
  // depth simulates the evaluation stack: pushes add one, Negate, Call and Random leave it, binary
  // operators take one away. maxDepth sizes m_stack, and a finished program must leave depth at
  // exactly 1.
  int depth = 0, maxDepth = 0;

  auto emit = [&](const TInstruction& in) {
    switch (in.op) {
      case TOp::PushConst:
      case TOp::PushVar: ++depth; break;
      case TOp::Negate:
      case TOp::Call:
      case TOp::Random: break;
      default: --depth; break;
    }
    maxDepth = std::max(maxDepth, depth);
    program.push_back(in);
  };
  auto emitOperator = [&](const TPending& p) {
    TInstruction in{TOp::Call};
    switch (p.kind) {
      case kUnaryMinus: in.op = TOp::Negate; break;
      case kAdd: in.op = TOp::Add; break;
      case kSubtract: in.op = TOp::Subtract; break;
      case kMultiply: in.op = TOp::Multiply; break;
      case kDivide: in.op = TOp::Divide; break;
      case kPower: in.op = TOp::Power; break;
      default:  // kFunction: only operators and functions wait on the stack
        // Random functions get their own opcode, which evaluation handles without calling fn.
        in.op = p.fn->IsRandom() ? TOp::Random : TOp::Call;
        in.fn = p.fn->fn;
        break;
    }
    emit(in);
  };

  TKind previous = kOpen;
  size_t i = 1;
  while (i < expr.size()) {
    const char c = expr[i];
    // Bytes up to 32 are skipped as space; the unsigned cast keeps bytes above 127 out of this
    // test even where char is signed.
    if (static_cast<unsigned char>(c) <= 32) {
      ++i;
      continue;
    }
    const size_t start = i;
    TKind kind;
    TInstruction operand{TOp::PushConst};
    const TCalcBuiltIn* fn = nullptr;

    switch (c) {
      case '(': kind = kOpen; ++i; break;
      case ')': kind = kClose; ++i; break;
      case '*': kind = kMultiply; ++i; break;
      case '+': kind = kAdd; ++i; break;
      case '-': kind = kSubtract; ++i; break;
      case '/': kind = kDivide; ++i; break;
      case '^': kind = kPower; ++i; break;
      case '~': kind = kUnaryMinus; ++i; break;
      default:
        if (IsDigit(c)) {
          kind = kNumber;
          // ReadNumber moves i past the number itself.
          operand.value = ReadNumber(expr, i, textPosition(start));
        } else if (IsNameStart(c)) {
          while (i < expr.size() && IsNameChar(expr[i])) {
            // Fires when a 32nd name character follows, so names of up to 31 characters pass.
            if (i - start == kMaxNameLength)
              throw EStringCalc(TCalcErrorCode::TooLongExpr, textPosition(start), expr.substr(start, i - start + 1));
            ++i;
          }
          const std::string_view name(expr.data() + start, i - start);
          // A function name needs "(" straight after it; with a space in between, the name is
          // looked up as a variable or constant instead.
          if (i < expr.size() && expr[i] == '(') {
            fn = FindCalcFunction(name);
            if (!fn) throw EStringCalc(TCalcErrorCode::UnsupportedFunc, textPosition(start), std::string(name));
            kind = kFunction;
          } else {
            const std::uint32_t hash = CalcNameHash(name);
            // Variables are searched before constants, so a variable named like a constant hides
            // it. A constant's value is copied into the program here.
            if (const int v = FindVariable(name, hash); v >= 0) {
              kind = kVariable;
              operand = TInstruction{TOp::PushVar};
              operand.slot = static_cast<std::uint32_t>(v);
            } else if (const int k = FindConstant(name, hash); k >= 0) {
              kind = kNumber;
              operand.value = m_constantValues[k];
            } else {
              throw EStringCalc(TCalcErrorCode::UnknownName, textPosition(start), std::string(name));
            }
          }
        } else {
          // start - 1 maps back into m_source, which lacks the leading "("; the whole UTF-8
          // sequence is quoted, so the message shows the character rather than one of its bytes.
          const size_t len = DecodeUtf8(std::string_view(m_source).substr(start - 1)).second;
          throw EStringCalc(TCalcErrorCode::IllegalChar, textPosition(start), m_source.substr(start - 1, len));
        }
    }

    // Checked before the lexeme is applied, with the position at i, the character after the
    // lexeme. Example: "(+" fails here because '+' may not follow "(".
    if (!kAllowedAfter[previous][kind]) throw EStringCalc(TCalcErrorCode::WrongOpSequence, textPosition(i), {});

    switch (kind) {
      case kOpen: operators.push_back({kOpen, nullptr}); break;
      case kClose:
        // Emits every operator and function above the matching "(".
        while (!operators.empty() && operators.back().kind != kOpen) {
          emitOperator(operators.back());
          operators.pop_back();
        }
        // Closing the outer parenthesis before the end means one ")" too many.
        if (operators.empty() || (operators.size() == 1 && i < expr.size()))
          throw EStringCalc(TCalcErrorCode::WrongOpSequence, textPosition(i), {});
        // Pops the "(" itself; a function waiting below it stays until a later operator or ")"
        // pops it, so "sin(x)^2" squares sin(x).
        operators.pop_back();
        break;
      case kNumber:
      case kVariable: emit(operand); break;
      default:
        // Pops while the waiting entry binds at least as tightly; the "(" at precedence 0 stops
        // the loop, so the stack is never emptied here.
        while (kPrecedence[operators.back().kind] >= kPrecedence[kind]) {
          emitOperator(operators.back());
          operators.pop_back();
        }
        // Functions wait like prefix operators; the table allows only "(" after them, which is
        // pushed next.
        operators.push_back({kind, fn});
        break;
    }
    previous = kind;
  }

  // An unclosed "(" leaves operators that would never run.
  if (!operators.empty() || depth != 1) throw EStringCalc(TCalcErrorCode::WrongOpSequence, lastPosition, {});

  // Assigned only now, so a failed parse leaves the program empty.
  m_program = std::move(program);
  // Exactly the deepest point of the program: EvaluateUnchecked writes through sp with no bounds
  // check and relies on this size.
  m_stack.assign(static_cast<size_t>(maxDepth), 0.0L);
  // An engine is created only when none was supplied and the program needs one; it then serves
  // later parses as well.
  if (!m_random) {
    for (const TInstruction& in : m_program)
      if (in.op == TOp::Random) {
        m_ownRandom = std::make_unique<TRandom>();
        m_random = m_ownRandom.get();
        break;
      }
  }
}

// ---------------------------------------------------------------------------
// 4. Evaluation
// ---------------------------------------------------------------------------

namespace {

// Uniform in [0, 1): 64 random bits fill the extended mantissa exactly, so the
// largest value is 1 - 2^-64 and never rounds up to 1.
long double UnitRandom(TRandom& random) {
  static_assert(std::numeric_limits<long double>::digits >= 64);
  return std::ldexp(static_cast<long double>(random.Engine()()), -64);
}

}  // namespace

namespace {

template <class T>
using TFunctionIn = T (*)(T);

// The program's functions (or their derivatives) in precision T, by instruction.
template <class T, class TProgram>
std::vector<TFunctionIn<T>> FunctionsIn(const TProgram& program, bool derivatives) {
  // One entry per instruction, nullptr where there is no function, so the evaluators look
  // functions up by instruction index.
  std::vector<TFunctionIn<T>> out(program.size(), nullptr);
  for (size_t i = 0; i < program.size(); ++i) {
    const TCalcFunction fn = program[i].fn;
    if (!fn) continue;
    // long double uses the function itself or its derivative; other precisions take the double
    // counterparts.
    if constexpr (std::is_same_v<T, long double>) out[i] = derivatives ? CalcDerivativeOf(fn) : fn;
    else out[i] = derivatives ? CalcDoubleDerivativeOf(fn) : CalcDoubleOf(fn);
  }
  return out;
}

// Points per pass, and the length of every stack row and of PowerRow's local arrays, so m there
// must not exceed it.
constexpr size_t kBlockSize = 64;

// out[i] = a[i]^b[i] for m values (out may be a). An exponent the same for all
// (`uniform`) and whole is done by the very squarings CalcPower does, a row
// at a time, which the compiler can vectorise.
template <class T>
void PowerRow(T* out, const T* a, const T* b, size_t m, bool uniform) {
  if (m == 0) return;
  // Falls back to CalcPower per element when the exponents differ, are not whole, or exceed 2^31 -
  // 1 in magnitude.
  if (!uniform || !(b[0] == std::trunc(b[0]) && std::fabs(b[0]) <= T(2147483647))) {
    for (size_t i = 0; i < m; ++i) out[i] = CalcPower(a[i], b[i]);
    return;
  }
  // Binary exponentiation on |n|: for n = 5 (binary 101) result takes a, base becomes a^2 then
  // a^4, and result takes a^4, giving a^5 with two squarings. n = 0 leaves every result at 1.
  const long long n = static_cast<long long>(b[0]);
  unsigned long long e = static_cast<unsigned long long>(n < 0 ? -n : n);
  T result[kBlockSize], base[kBlockSize];
  std::fill(result, result + m, T(1));
  std::copy(a, a + m, base);
  while (e != 0) {
    if (e & 1)
      for (size_t i = 0; i < m; ++i) result[i] *= base[i];
    e >>= 1;
    if (e != 0)
      for (size_t i = 0; i < m; ++i) base[i] *= base[i];
  }
  // A negative exponent is the reciprocal of the positive power: a^-2 is 1 / (a * a).
  if (n < 0) {
    for (size_t i = 0; i < m; ++i) out[i] = 1 / result[i];
  } else {
    std::copy(result, result + m, out);
  }
}

}  // namespace

// Runs the postfix program on m_stack, with sp at the next free slot; after a successful Parse
// exactly one value remains at m_stack[0]. Throws when no Parse has succeeded since the last
// SetExpression, which leaves the program empty.
long double TStringCalc::EvaluateUnchecked() {
  if (m_program.empty()) throw ECurvellaError::Plain("The expression has not been parsed");
  long double* sp = m_stack.data();
  const long double* vars = m_variableValues.data();
  for (const TInstruction& in : m_program) {
    switch (in.op) {
      case TOp::PushConst: *sp++ = in.value; break;
      case TOp::PushVar: *sp++ = vars[in.slot]; break;
      case TOp::Negate: sp[-1] = -sp[-1]; break;
      case TOp::Add: --sp; sp[-1] += *sp; break;
      case TOp::Subtract: --sp; sp[-1] -= *sp; break;
      case TOp::Multiply: --sp; sp[-1] *= *sp; break;
      case TOp::Divide: --sp; sp[-1] /= *sp; break;
      case TOp::Power: --sp; sp[-1] = CalcPower(sp[-1], *sp); break;
      case TOp::Call: sp[-1] = in.fn(sp[-1]); break;
      // A random function scales its argument by a uniform value in [0, 1), so rand(x) gives x
      // times that value.
      case TOp::Random: sp[-1] *= UnitRandom(*m_random); break;
    }
  }
  return m_stack[0];
}

bool TStringCalc::UsesRandom() const {
  for (const TInstruction& in : m_program)
    if (in.op == TOp::Random) return true;
  return false;
}

// Evaluates the program at n X values fed into variable `slot`, 64 points per pass. Each stack
// level is one row, and `varies` marks the levels that depend on X. Levels that do not are worked
// out at element 0 only and copied along the row, so a mix of varying and constant rows still
// combines element by element. TCompute sets the precision, TOut the output type.
template <class TCompute, class TOut>
void TStringCalc::EvaluateBlockInto(int slot, const double* x, TOut* y, size_t n) const {
  using T = TCompute;
  if (m_program.empty()) throw ECurvellaError::Plain("The expression has not been parsed");
  // Random functions are refused, both here and in the derivative evaluation.
  if (UsesRandom()) throw std::logic_error("random numbers in a block evaluation");
  constexpr size_t kBlock = kBlockSize;
  const size_t depth = m_stack.size();
  // One row of kBlock values per level of the stack that Parse sized.
  const std::unique_ptr<T[]> stack(new T[depth * kBlock]);
  std::vector<char> varies(depth);
  const std::vector<TFunctionIn<T>> fns = FunctionsIn<T>(m_program, false);
  const long double* vars = m_variableValues.data();
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t count = std::min(kBlock, n - start);
    size_t level = 0;  // the next free level
    for (size_t at = 0; at < m_program.size(); ++at) {
      const TInstruction& in = m_program[at];
      switch (in.op) {
        case TOp::PushConst:
        case TOp::PushVar: {
          T* v = stack.get() + level * kBlock;
          // Only the `slot` variable varies; any other variable contributes its current value,
          // read once per push.
          varies[level] = in.op == TOp::PushVar && in.slot == static_cast<std::uint32_t>(slot);
          if (varies[level]) {
            for (size_t i = 0; i < count; ++i) v[i] = x[start + i];
          } else {
            std::fill(v, v + count, static_cast<T>(in.op == TOp::PushConst ? in.value : vars[in.slot]));
          }
          ++level;
          break;
        }
        case TOp::Negate: {
          T* a = stack.get() + (level - 1) * kBlock;
          for (size_t i = 0; i < count; ++i) a[i] = -a[i];
          break;
        }
        case TOp::Call: {
          T* a = stack.get() + (level - 1) * kBlock;
          const TFunctionIn<T> fn = fns[at];
          // A constant argument is computed once and then copied along the row.
          const size_t m = varies[level - 1] ? count : 1;
          for (size_t i = 0; i < m; ++i) a[i] = fn(a[i]);
          std::fill(a + m, a + count, a[0]);
          break;
        }
        case TOp::Random: break;  // refused above
        default: {
          --level;
          T* a = stack.get() + (level - 1) * kBlock;
          const T* b = stack.get() + level * kBlock;
          const bool vary = varies[level - 1] || varies[level];
          const size_t m = vary ? count : 1;
          switch (in.op) {
            case TOp::Add: for (size_t i = 0; i < m; ++i) a[i] += b[i]; break;
            case TOp::Subtract: for (size_t i = 0; i < m; ++i) a[i] -= b[i]; break;
            case TOp::Multiply: for (size_t i = 0; i < m; ++i) a[i] *= b[i]; break;
            case TOp::Divide: for (size_t i = 0; i < m; ++i) a[i] /= b[i]; break;
            // The exponent counts as uniform when it does not vary with X, which lets PowerRow
            // square whole exponents a row at a time.
            default: PowerRow(a, a, b, m, !varies[level]); break;
          }
          // When neither operand varies, element 0 is copied along the row; when m equals count
          // this fills nothing.
          std::fill(a + m, a + count, a[0]);
          varies[level - 1] = vary;
          break;
        }
      }
    }
    // Level 0 holds the result row.
    for (size_t i = 0; i < count; ++i) y[start + i] = static_cast<TOut>(stack[i]);
  }
}

void TStringCalc::EvaluateBlock(int slot, const double* x, double* y, size_t n) const {
  // The long double overloads compute in long double whatever the output type;
  // EvaluateBlockInDouble computes in double.
  EvaluateBlockInto<long double>(slot, x, y, n);
}

void TStringCalc::EvaluateBlock(int slot, const double* x, long double* y, size_t n) const {
  EvaluateBlockInto<long double>(slot, x, y, n);
}

void TStringCalc::EvaluateBlockInDouble(int slot, const double* x, double* y, size_t n) const {
  EvaluateBlockInto<double>(slot, x, y, n);
}

void TStringCalc::EvaluateBlockWithDerivatives(int slot, const int* params, size_t k, const double* x,
                                               long double* y, long double* dy, size_t n) const {
  EvaluateBlockWithDerivativesIn(slot, params, k, x, y, dy, n);
}

void TStringCalc::EvaluateBlockWithDerivativesInDouble(int slot, const int* params, size_t k, const double* x,
                                                       double* y, double* dy, size_t n) const {
  EvaluateBlockWithDerivativesIn(slot, params, k, x, y, dy, n);
}

// Forward-mode differentiation over the same postfix program: for each point it gives the value
// and the derivatives with respect to the k variables in params, dy laid out point by point as
// dy[point * k + j].
template <class T>
void TStringCalc::EvaluateBlockWithDerivativesIn(int slot, const int* params, size_t k, const double* x, T* y,
                                                 T* dy, size_t n) const {
  if (m_program.empty()) throw ECurvellaError::Plain("The expression has not been parsed");
  if (UsesRandom()) throw std::logic_error("random numbers in a differentiated evaluation");
  std::vector<int> paramOf(m_variableValues.size(), -1);
  // Maps a variable slot to its column j; at() throws out_of_range for a slot past the variables.
  // With a slot listed twice, the later column wins and the earlier one stays zero.
  for (size_t j = 0; j < k; ++j) paramOf.at(static_cast<size_t>(params[j])) = static_cast<int>(j);

  // A stack level is a row of kBlock values and, when it depends on a
  // parameter, k rows of derivatives; which levels depend is the same for
  // every point, so derivatives of constants are never computed. A level that
  // does not vary with X is worked out once and copied along its rows.
  constexpr size_t kBlock = kBlockSize;
  // Row 0 holds the values, rows 1 to k the partial derivatives.
  const size_t levelSize = kBlock * (k + 1);
  const size_t depth = m_stack.size();
  const std::unique_ptr<T[]> stack(new T[depth * levelSize]);
  std::vector<char> depends(depth), varies(depth);
  const std::vector<TFunctionIn<T>> fns = FunctionsIn<T>(m_program, false);
  const std::vector<TFunctionIn<T>> derivatives = FunctionsIn<T>(m_program, true);
  const long double* vars = m_variableValues.data();
  // Copies element 0 of a level's rows along them.
  auto spread = [&](T* v, bool withDerivatives, size_t count) {
    const size_t rows = withDerivatives ? k + 1 : 1;
    for (size_t r = 0; r < rows; ++r) std::fill(v + r * kBlock + 1, v + r * kBlock + count, v[r * kBlock]);
  };
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t count = std::min(kBlock, n - start);
    size_t level = 0;  // the next free level
    for (size_t at = 0; at < m_program.size(); ++at) {
      const TInstruction& in = m_program[at];
      switch (in.op) {
        case TOp::PushConst:
        case TOp::PushVar: {
          T* v = stack.get() + level * levelSize;
          depends[level] = 0;
          // The X variable takes the varies branch and gets no derivative rows; only another
          // variable listed in params does.
          varies[level] = in.op == TOp::PushVar && in.slot == static_cast<std::uint32_t>(slot);
          if (in.op == TOp::PushConst) {
            std::fill(v, v + count, static_cast<T>(in.value));
          } else if (varies[level]) {
            for (size_t i = 0; i < count; ++i) v[i] = x[start + i];
          } else {
            std::fill(v, v + count, static_cast<T>(vars[in.slot]));
            if (const int p = paramOf[in.slot]; p >= 0) {
              depends[level] = 1;
              for (size_t j = 0; j < k; ++j)
                std::fill(v + kBlock * (1 + j), v + kBlock * (1 + j) + count, T(static_cast<int>(j) == p));
            }
          }
          ++level;
          break;
        }
        case TOp::Negate: {
          T* v = stack.get() + (level - 1) * levelSize;
          // Derivative rows are negated too, but only when the level has them.
          const size_t rows = depends[level - 1] ? k + 1 : 1;
          for (size_t r = 0; r < rows; ++r)
            for (size_t i = 0; i < count; ++i) v[r * kBlock + i] = -v[r * kBlock + i];
          break;
        }
        case TOp::Call: {
          T* v = stack.get() + (level - 1) * levelSize;
          const TFunctionIn<T> fn = fns[at];
          const size_t m = varies[level - 1] ? count : 1;
          if (depends[level - 1]) {
            // Chain rule: each derivative row is multiplied by f' of the argument, taken before
            // the value is replaced.
            const TFunctionIn<T> derivative = derivatives[at];
            T slope[kBlock];
            if (derivative == fn) {  // exp: the value is its own slope
              for (size_t i = 0; i < m; ++i) slope[i] = v[i] = fn(v[i]);
            } else {
              for (size_t i = 0; i < m; ++i) slope[i] = derivative(v[i]);
              for (size_t i = 0; i < m; ++i) v[i] = fn(v[i]);
            }
            for (size_t j = 1; j <= k; ++j)
              for (size_t i = 0; i < m; ++i) v[j * kBlock + i] *= slope[i];
          } else {
            for (size_t i = 0; i < m; ++i) v[i] = fn(v[i]);
          }
          // The slope was also worked out at element 0 only, so value and derivative rows are
          // spread together.
          if (m < count) spread(v, depends[level - 1], count);
          break;
        }
        case TOp::Random: break;  // refused above
        default: {
          --level;
          T* a = stack.get() + (level - 1) * levelSize;
          const T* b = stack.get() + level * levelSize;
          const bool da = depends[level - 1], db = depends[level];
          const bool vary = varies[level - 1] || varies[level];
          const size_t m = vary ? count : 1;
          // Derivative rows of a from those of a and b: d = fa * da + fb * db,
          // the factors worked out once per point.
          T fa[kBlock], fb[kBlock];
          // With only one dependent operand, the other's rows are never read, since they hold no
          // derivatives.
          auto combine = [&](const T* ga, const T* gb) {
            for (size_t j = 1; j <= k; ++j) {
              T* ra = a + j * kBlock;
              const T* rb = b + j * kBlock;
              if (da && db) {
                for (size_t i = 0; i < m; ++i) ra[i] = ga[i] * ra[i] + gb[i] * rb[i];
              } else if (da) {
                for (size_t i = 0; i < m; ++i) ra[i] *= ga[i];
              } else {
                for (size_t i = 0; i < m; ++i) ra[i] = gb[i] * rb[i];
              }
            }
          };
          const bool anyDerivative = da || db;
          switch (in.op) {
            case TOp::Add:
            case TOp::Subtract: {
              const T sign = in.op == TOp::Add ? T(1) : T(-1);
              // When only a depends, its rows are already right; when only b does, a's rows are
              // overwritten with plus or minus b's.
              if (da && db) {
                for (size_t j = 1; j <= k; ++j)
                  for (size_t i = 0; i < m; ++i) a[j * kBlock + i] += sign * b[j * kBlock + i];
              } else if (db) {
                for (size_t j = 1; j <= k; ++j)
                  for (size_t i = 0; i < m; ++i) a[j * kBlock + i] = sign * b[j * kBlock + i];
              }
              if (in.op == TOp::Add) {
                for (size_t i = 0; i < m; ++i) a[i] += b[i];
              } else {
                for (size_t i = 0; i < m; ++i) a[i] -= b[i];
              }
              break;
            }
            // d(uv) = v du + u dv, so combine gets b as a's factor and a as b's.
            case TOp::Multiply:
              // The factors are the values, read before a's is replaced.
              if (anyDerivative) combine(b, a);
              for (size_t i = 0; i < m; ++i) a[i] *= b[i];
              break;
            case TOp::Divide: {
              for (size_t i = 0; i < m; ++i) a[i] /= b[i];  // a is now the quotient q
              // d(u/v) = du / v - q dv / v
              if (anyDerivative) {
                for (size_t i = 0; i < m; ++i) {
                  // fa = 1/v and fb = -q/v: for u = 6 and v = 3, q = 2, fa = 1/3 and fb = -2/3.
                  fa[i] = 1 / b[i];
                  fb[i] = -a[i] * fa[i];
                }
                combine(fa, fb);
              }
              break;
            }
            default: {  // power
              T base[kBlock];
              // The base is kept, because a is overwritten by the power while the derivative
              // factors still need u.
              std::copy(a, a + m, base);
              const bool wholeExponent = !varies[level];
              PowerRow(a, base, b, m, wholeExponent);
              // d(u^w) = w u^(w-1) du + u^w ln(u) dw; the second only when the exponent varies.
              if (anyDerivative) {
                if (da) {
                  T lower[kBlock];
                  for (size_t i = 0; i < m; ++i) lower[i] = b[i] - 1;
                  // w u^(w-1) by the same PowerRow rule; a whole exponent stays whole after
                  // subtracting one.
                  PowerRow(fa, base, lower, m, wholeExponent);
                  for (size_t i = 0; i < m; ++i) fa[i] *= b[i];
                }
                if (db)
                  for (size_t i = 0; i < m; ++i) fb[i] = a[i] * std::log(base[i]);
                combine(fa, fb);
              }
              break;
            }
          }
          // The result level depends on a parameter when either operand did, and varies when
          // either operand did.
          depends[level - 1] = anyDerivative;
          varies[level - 1] = vary;
          // Spreads element 0 of the values and, where they exist, of the derivative rows.
          if (m < count) spread(a, anyDerivative, count);
          break;
        }
      }
    }
    const T* v = stack.get();
    for (size_t i = 0; i < count; ++i) y[start + i] = v[i];
    // dy's rows for this pass start at point `start`.
    T* d = dy + start * k;
    for (size_t j = 0; j < k; ++j) {
      // A result that depends on no parameter gets zero derivatives.
      const T* r = depends[0] ? v + (j + 1) * kBlock : nullptr;
      for (size_t i = 0; i < count; ++i) d[i * k + j] = r ? r[i] : T(0);
    }
  }
}

long double TStringCalc::Evaluate() {
  // Runs EvaluateUnchecked inside FpGuard; Parse must have succeeded first.
  return FpGuard([this] { return EvaluateUnchecked(); });
}

}  // namespace curvella

// Index:
//   1. The model: parameters, the evaluator, constant statements
//   2. Sums over the points (in parallel pieces)
//   3. Linear algebra on the scaled normal matrix
//   4. The Levenberg-Marquardt loop
//   5. The fitted formula
#include "core/fit/fit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <memory>
#include <span>
#include <type_traits>

#include "core/base/error.h"
#include "core/base/large_array.h"
#include "core/base/number_text.h"
#include "core/base/parallel_work.h"
#include "core/base/progress.h"
#include "core/base/texts.h"
#include "core/calc/formula.h"
#include "core/calc/string_calc.h"

namespace curvella {

namespace {

using TMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using TVector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// ---------------------------------------------------------------------------
// 1. The model
// ---------------------------------------------------------------------------

bool HasYStatement(const std::string& model) { return FormulaExpressionOffset(model) != std::string::npos; }

// Sets the model's constants and expression into the calculator and declares X.
int PrepareModel(TStringCalc& calc, const std::string& model) {
  if (HasYStatement(model)) ApplyFormulaCode(calc, model);
  else calc.SetExpression(model);
  if (TrimBlanks(calc.Expression().substr(1, calc.Expression().size() - 2)).empty())
    throw ECurvellaError("FormulaErr_EmptyY");
  return calc.AddVariable("X");
}

// Parses the model, declaring every unknown name as a parameter; the names in
// the order the parser meets them, which is the order of the text.
std::vector<std::string> ParseWithParameters(TStringCalc& calc) {
  std::vector<std::string> names;
  for (;;) {
    try {
      calc.Parse();
      return names;
    } catch (const EStringCalc& e) {
      if (e.Code() != TCalcErrorCode::UnknownName) throw;
      names.push_back(e.Text());
      calc.AddVariable(e.Text());
    }
  }
}

// ---------------------------------------------------------------------------
// 2. Sums over the points
// ---------------------------------------------------------------------------

constexpr uint64_t kPiece = 8192;
constexpr size_t kChunk = 1024;
// Fewer points are summed on the calling thread alone.
constexpr size_t kParallelFrom = 32768;

// The points that take part, with the square roots of their weights. X and Y
// are the caller's arrays when every point takes part, else copies.
struct TPoints {
  std::span<const double> X, Y;
  std::vector<double> OwnX, OwnY;
  std::vector<long double> SqrtW;  // empty: all 1
  size_t Size() const { return X.size(); }
  long double Sw(size_t i) const { return SqrtW.empty() ? 1.0L : SqrtW[i]; }
};

// One evaluation at a set of parameter values: weighted residuals, their sum
// of squares and, with derivatives, the normal matrix A = JᵀJ and g = Jᵀr.
struct TSums {
  long double Cost = 0;
  TMatrix A;
  TVector G;
  // The first point (index) where the model or a derivative is no finite number.
  size_t Bad = SIZE_MAX;
};

// The passes over the points the loop needs, whatever the precision of the
// model's evaluation.
class IModelSums {
public:
  virtual ~IModelSums() = default;
  // Residuals and Jacobian at p: their sums, and both kept for the
  // acceleration until the next call. A trial point is evaluated so at once,
  // as most are accepted and then need the derivatives anyway.
  virtual TSums WithDerivatives(const TVector& p) = 0;
  // Jᵀ·fvv at p, where fvv is the model's second derivative along v, by the
  // difference (2/h)((f(p + hv) - f(p))/h - Jv). Bad is set when the model
  // fails at p + hv.
  virtual TSums SecondDirectional(const TVector& p, const TVector& v, long double h) = 0;
  // The relative rounding of one evaluation of the model.
  virtual long double Epsilon() const = 0;
  virtual void SetValues(const TVector& p) = 0;
};

// T is the precision the model and its derivatives are evaluated in; the
// sums are extended either way.
template <class T>
class TModelSums final : public IModelSums {
public:
  TModelSums(TStringCalc& calc, int xSlot, std::vector<int> freeSlots, const TPoints& points)
      : m_calc(calc), m_xSlot(xSlot), m_free(std::move(freeSlots)), m_points(points) {
    const size_t n = points.Size(), k = m_free.size();
    if constexpr (std::is_same_v<T, double>) SizeLargeArray(m_model, n);
    else m_model.resize(n);
    SizeLargeArray(m_jacobian, n * k);
  }

  void SetValues(const TVector& p) override {
    for (size_t j = 0; j < m_free.size(); ++j) m_calc.SetVariableValue(m_free[j], p[static_cast<Eigen::Index>(j)]);
  }

  long double Epsilon() const override { return std::numeric_limits<T>::epsilon(); }

  TSums WithDerivatives(const TVector& p) override {
    SetValues(p);
    m_keptAt = p;
    return Sum();
  }

  TSums SecondDirectional(const TVector& p, const TVector& v, long double h) override {
    // After a rejected trial the kept values are the trial's.
    if (m_keptAt.size() != p.size() || m_keptAt != p) WithDerivatives(p);
    SetValues(p + h * v);
    const size_t k = m_free.size();
    TSums total;
    total.G = TVector::Zero(static_cast<Eigen::Index>(k));
    std::vector<TSums> pieces = ForPieces([&](uint64_t begin, uint64_t end, TSums& s) {
      if constexpr (std::is_same_v<T, long double>) SecondExtended(begin, end, v, h, s);
      else SecondDouble(begin, end, v, h, s);
    });
    for (const TSums& s : pieces) {
      total.G += s.G;
      total.Bad = std::min(total.Bad, s.Bad);
    }
    return total;
  }

private:
  void SecondExtended(uint64_t begin, uint64_t end, const TVector& v, long double h, TSums& s) {
    const size_t k = m_free.size();
    s.G = TVector::Zero(static_cast<Eigen::Index>(k));
    T f[kChunk];
    for (uint64_t c = begin; c < end; c += kChunk) {
      const size_t count = static_cast<size_t>(std::min<uint64_t>(kChunk, end - c));
      m_calc.EvaluateBlock(m_xSlot, m_points.X.data() + c, f, count);
      for (size_t i = 0; i < count; ++i) {
        const size_t at = c + i;
        const long double sw = m_points.Sw(at);
        const double* jrow = m_jacobian.data() + at * k;
        long double jv = 0;
        for (size_t j = 0; j < k; ++j) jv += jrow[j] * v[static_cast<Eigen::Index>(j)];
        const long double fvv = (2 / h) * ((f[i] - m_model[at]) / h - jv / sw) * sw;
        if (!std::isfinite(fvv)) {
          s.Bad = std::min(s.Bad, at);
          continue;
        }
        for (size_t j = 0; j < k; ++j) s.G[static_cast<Eigen::Index>(j)] += jrow[j] * fvv;
      }
    }
  }

  // The acceleration is a correction: double is ample for it.
  void SecondDouble(uint64_t begin, uint64_t end, const TVector& v, long double h, TSums& s) {
    const size_t k = m_free.size();
    const auto ek = static_cast<Eigen::Index>(k);
    s.G = TVector::Zero(ek);
    const Eigen::VectorXd vd = v.template cast<double>();
    const double hd = static_cast<double>(h);
    Eigen::VectorXd jv(static_cast<Eigen::Index>(kChunk)), fvv(static_cast<Eigen::Index>(kChunk)), g(ek);
    double f[kChunk];
    for (uint64_t c = begin; c < end; c += kChunk) {
      const size_t count = static_cast<size_t>(std::min<uint64_t>(kChunk, end - c));
      const auto ec = static_cast<Eigen::Index>(count);
      m_calc.EvaluateBlockInDouble(m_xSlot, m_points.X.data() + c, f, count);
      const Eigen::Map<const Eigen::MatrixXd> jt(m_jacobian.data() + c * k, ek, ec);
      jv.head(ec).noalias() = jt.transpose() * vd;
      for (size_t i = 0; i < count; ++i) {
        const size_t at = c + i;
        const auto ei = static_cast<Eigen::Index>(i);
        const double sw = static_cast<double>(m_points.Sw(at));
        fvv[ei] = (2 / hd) * ((f[i] - m_model[at]) / hd - jv[ei] / sw) * sw;
        if (!std::isfinite(fvv[ei])) {
          s.Bad = std::min(s.Bad, at);
          fvv[ei] = 0;
        }
      }
      g.noalias() = jt * fvv.head(ec);
      s.G += g.cast<long double>();
    }
  }

  template <class Body>
  std::vector<TSums> ForPieces(Body&& body) {
    const uint64_t n = m_points.Size();
    std::vector<TSums> pieces(static_cast<size_t>((n + kPiece - 1) / kPiece));
    ParallelPieces(n, kPiece, [&](uint64_t begin, uint64_t end) { body(begin, end, pieces[begin / kPiece]); },
                   nullptr, 0, n >= kParallelFrom);
    return pieces;
  }

  TSums Sum() {
    const size_t k = m_free.size();
    const auto ek = static_cast<Eigen::Index>(k);
    std::vector<TSums> pieces = ForPieces([&](uint64_t begin, uint64_t end, TSums& s) {
      if constexpr (std::is_same_v<T, long double>) SumExtended(begin, end, s);
      else SumDouble(begin, end, s);
    });
    TSums total;
    total.A = TMatrix::Zero(ek, ek);
    total.G = TVector::Zero(ek);
    // Pieces are added in their order, so the sums do not depend on the threads.
    for (const TSums& s : pieces) {
      total.Cost += s.Cost;
      total.Bad = std::min(total.Bad, s.Bad);
      total.A += s.A;
      total.G += s.G;
    }
    total.A = total.A.selfadjointView<Eigen::Upper>();
    return total;
  }

  // Every product and sum in extended precision, point by point.
  void SumExtended(uint64_t begin, uint64_t end, TSums& s) {
    const size_t k = m_free.size();
    const auto ek = static_cast<Eigen::Index>(k);
    std::vector<T> df(kChunk * k);
    // The normal matrix's upper triangle, summed flat for speed.
    std::vector<long double> a(k * k, 0.0L), g(k, 0.0L);
    long double cost = 0;
    for (uint64_t c = begin; c < end; c += kChunk) {
      const size_t count = static_cast<size_t>(std::min<uint64_t>(kChunk, end - c));
      T* f = m_model.data() + c;
      m_calc.EvaluateBlockWithDerivatives(m_xSlot, m_free.data(), k, m_points.X.data() + c, f, df.data(), count);
      for (size_t i = 0; i < count; ++i) {
        const size_t at = c + i;
        const long double sw = m_points.Sw(at);
        const long double r = (m_points.Y[at] - f[i]) * sw;
        if (!std::isfinite(r)) {
          s.Bad = std::min(s.Bad, at);
          continue;
        }
        cost += r * r;
        const T* d = df.data() + i * k;
        double* jrow = m_jacobian.data() + at * k;
        bool finite = true;
        for (size_t j = 0; j < k; ++j) {
          const long double dj = d[j] * sw;
          finite = finite && std::isfinite(dj);
          jrow[j] = static_cast<double>(dj);
          g[j] += dj * r;
          for (size_t l = j; l < k; ++l) a[j * k + l] += dj * d[l] * sw;
        }
        if (!finite) s.Bad = std::min(s.Bad, at);
      }
    }
    s.Cost = cost;
    s.A = TMatrix::Zero(ek, ek);
    s.G = TVector::Zero(ek);
    for (size_t j = 0; j < k; ++j) {
      s.G[static_cast<Eigen::Index>(j)] = g[j];
      for (size_t l = j; l < k; ++l) s.A(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(l)) = a[j * k + l];
    }
  }

  // The Jacobian straight into its keeping, and JᵀJ and Jᵀr of each chunk by
  // Eigen in double (vectorised); the chunks and the squared residuals are
  // summed in extended precision, so the rounding does not grow with the points.
  void SumDouble(uint64_t begin, uint64_t end, TSums& s) {
    const size_t k = m_free.size();
    const auto ek = static_cast<Eigen::Index>(k);
    Eigen::MatrixXd a(ek, ek);
    Eigen::VectorXd g(ek), r(static_cast<Eigen::Index>(kChunk));
    s.A = TMatrix::Zero(ek, ek);
    s.G = TVector::Zero(ek);
    long double cost = 0;
    for (uint64_t c = begin; c < end; c += kChunk) {
      const size_t count = static_cast<size_t>(std::min<uint64_t>(kChunk, end - c));
      double* f = m_model.data() + c;
      double* jac = m_jacobian.data() + c * k;
      m_calc.EvaluateBlockWithDerivativesInDouble(m_xSlot, m_free.data(), k, m_points.X.data() + c, f, jac, count);
      for (size_t i = 0; i < count; ++i) {
        const size_t at = c + i;
        const long double sw = m_points.Sw(at);
        const long double ri = (m_points.Y[at] - static_cast<long double>(f[i])) * sw;
        double* jrow = jac + i * k;
        bool finite = std::isfinite(ri);
        for (size_t j = 0; j < k; ++j) {
          jrow[j] = static_cast<double>(jrow[j] * sw);
          finite = finite && std::isfinite(jrow[j]);
        }
        if (!finite) {
          // Kept out of the sums; the evaluation fails as a whole.
          s.Bad = std::min(s.Bad, at);
          std::fill(jrow, jrow + k, 0.0);
          r[static_cast<Eigen::Index>(i)] = 0;
          continue;
        }
        cost += ri * ri;
        r[static_cast<Eigen::Index>(i)] = static_cast<double>(ri);
      }
      const Eigen::Map<const Eigen::MatrixXd> jt(jac, ek, static_cast<Eigen::Index>(count));
      a.setZero();
      a.selfadjointView<Eigen::Upper>().rankUpdate(jt);
      g.noalias() = jt * r.head(static_cast<Eigen::Index>(count));
      s.A += a.cast<long double>();
      s.G += g.cast<long double>();
    }
    s.Cost = cost;
  }

  TStringCalc& m_calc;
  int m_xSlot;
  std::vector<int> m_free;
  const TPoints& m_points;
  TVector m_keptAt;             // where the model values and the Jacobian below were taken
  std::vector<T> m_model;          // the model's values
  std::vector<double> m_jacobian;  // weighted, row-major n x k; only the acceleration reads it
};

// ---------------------------------------------------------------------------
// 3. Linear algebra
// ---------------------------------------------------------------------------

// Columns whose scale is zero count as unit columns, so a parameter the model
// does not depend on shows as a zero singular value.
TVector ColumnScales(const TMatrix& a) {
  TVector d(a.rows());
  for (Eigen::Index j = 0; j < a.rows(); ++j) {
    const long double s = std::sqrt(a(j, j));
    d[j] = s > 0 && std::isfinite(s) ? s : 1.0L;
  }
  return d;
}

// A relative singular value at or below 64 times the rounding of the model's
// evaluation (epsilon) marks a direction of the parameters that the data
// cannot fix. The names of the parameters that take part in the directions
// the scaled normal matrix cannot resolve; empty when it is regular.
std::vector<size_t> UnresolvedParameters(const TMatrix& a, long double epsilon) {
  const TVector d = ColumnScales(a);
  const TMatrix s = d.asDiagonal().inverse() * a * d.asDiagonal().inverse();
  Eigen::JacobiSVD<TMatrix> svd(s, Eigen::ComputeFullV);
  const TVector& sv = svd.singularValues();
  std::vector<size_t> out;
  const long double top = sv.size() ? sv[0] : 0;
  for (Eigen::Index c = 0; c < sv.size(); ++c) {
    if (sv[c] > 64 * epsilon * top && top > 0) continue;
    for (Eigen::Index j = 0; j < s.rows(); ++j)
      if (std::fabs(svd.matrixV()(j, c)) > 0.05L) out.push_back(static_cast<size_t>(j));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Solves (A + mu·D²) x = b through the scaled matrix.
TVector SolveDamped(const TMatrix& a, const TVector& d, long double mu, const TVector& b) {
  const TMatrix dinv = d.cwiseInverse().asDiagonal();
  TMatrix s = dinv * a * dinv;
  s.diagonal().array() += mu;
  const TVector rhs = dinv * b;
  Eigen::LDLT<TMatrix> ldlt(s);
  TVector z;
  if (ldlt.info() == Eigen::Success && ldlt.isPositive()) z = ldlt.solve(rhs);
  if (z.size() != rhs.size() || !z.allFinite()) z = s.jacobiSvd(Eigen::ComputeThinU | Eigen::ComputeThinV).solve(rhs);
  return dinv * z;
}

// ---------------------------------------------------------------------------
// 4. The loop
// ---------------------------------------------------------------------------

std::string JoinNames(const std::vector<std::string>& names, const std::vector<size_t>& which) {
  std::string text;
  for (size_t i : which) {
    if (!text.empty()) text += ", ";
    text += names[i];
  }
  return text;
}

TPoints SelectPoints(const TValueArray& x, const TValueArray& y, const TFitOptions& o) {
  const double lo = std::isnan(o.XMin) ? -HUGE_VAL : std::isnan(o.XMax) ? o.XMin : std::min(o.XMin, o.XMax);
  const double hi = std::isnan(o.XMax) ? HUGE_VAL : std::isnan(o.XMin) ? o.XMax : std::max(o.XMin, o.XMax);
  TPoints p;
  const size_t n = std::min(x.size(), y.size());
  auto takesPart = [&](size_t i) { return std::isfinite(x[i]) && std::isfinite(y[i]) && x[i] >= lo && x[i] <= hi; };
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) count += takesPart(i);
  if (count == n) {
    p.X = std::span<const double>(x.data(), n);
    p.Y = std::span<const double>(y.data(), n);
  } else {
    p.OwnX.reserve(count);
    p.OwnY.reserve(count);
    for (size_t i = 0; i < n; ++i)
      if (takesPart(i)) {
        p.OwnX.push_back(x[i]);
        p.OwnY.push_back(y[i]);
      }
    p.X = p.OwnX;
    p.Y = p.OwnY;
  }
  if (o.Weights == TFitWeights::None) return p;
  p.SqrtW.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (p.Y[i] == 0) throw ECurvellaError("Fit_ErrZeroWeight", {FormatNumber(p.X[i])});
    const long double ay = std::fabs(static_cast<long double>(p.Y[i]));
    p.SqrtW.push_back(o.Weights == TFitWeights::InverseY ? 1 / std::sqrt(ay) : 1 / ay);
  }
  return p;
}

// Restores the caller's floating-point flags: trial steps may overflow on purpose.
class TFlagsKeeper {
public:
  TFlagsKeeper() { std::fegetexceptflag(&m_flags, FE_ALL_EXCEPT); }
  ~TFlagsKeeper() { std::fesetexceptflag(&m_flags, FE_ALL_EXCEPT); }

private:
  std::fexcept_t m_flags;
};

}  // namespace

std::vector<std::string> FitParameterNames(const std::string& model) {
  TStringCalc calc;
  PrepareModel(calc, model);
  return ParseWithParameters(calc);
}

std::string FitModelExpression(const std::string& model) {
  const size_t at = FormulaExpressionOffset(model);
  if (at == std::string::npos) return std::string(TrimBlanks(model));
  const std::string_view rest = std::string_view(model).substr(at);
  return std::string(TrimBlanks(rest.substr(0, rest.find(';'))));
}

TFitResult FitCurve(const TValueArray& x, const TValueArray& y, const TFitOptions& options, IProgress* progress) {
  TFlagsKeeper flags;
  TStringCalc calc;
  const int xSlot = PrepareModel(calc, options.Model);
  const std::vector<std::string> modelNames = ParseWithParameters(calc);
  if (calc.UsesRandom()) throw ECurvellaError("Fit_ErrRandom");

  TFitResult result;
  std::vector<int> slots, freeSlots;
  std::vector<size_t> freeIndex;  // index into the result's lists
  for (const TFitParam& p : options.Params) {
    if (std::find(modelNames.begin(), modelNames.end(), p.Name) == modelNames.end())
      throw ECurvellaError("Fit_ErrUnknownParam", {p.Name});
    if (std::find(result.Names.begin(), result.Names.end(), p.Name) != result.Names.end())
      throw ECurvellaError("Fit_ErrUnknownParam", {p.Name});
    if (!std::isfinite(p.Start)) throw ECurvellaError("ParamErr_WrongFloat", {FormatNumber(p.Start)});
    const int slot = calc.AddVariable(p.Name);
    calc.SetVariableValue(slot, p.Start);
    result.Names.push_back(p.Name);
    result.Values.push_back(p.Start);
    result.Errors.push_back(0);
    result.Fixed.push_back(p.Fixed);
    slots.push_back(slot);
    if (!p.Fixed) {
      freeSlots.push_back(slot);
      freeIndex.push_back(result.Names.size() - 1);
    }
  }
  for (const std::string& name : modelNames)
    if (std::find(result.Names.begin(), result.Names.end(), name) == result.Names.end())
      throw ECurvellaError("Fit_ErrNoStart", {name});
  if (freeSlots.empty()) throw ECurvellaError("Fit_ErrNoParams");

  const TPoints points = SelectPoints(x, y, options);
  const size_t n = points.Size(), k = freeSlots.size();
  if (n < k) throw ECurvellaError("Fit_ErrTooFewPoints", {static_cast<long long>(k), static_cast<long long>(n)});
  result.FreeCount = k;
  result.Points = n;
  result.Dof = static_cast<long long>(n) - static_cast<long long>(k);

  std::vector<std::string> freeNames;
  for (size_t i : freeIndex) freeNames.push_back(result.Names[i]);
  const auto ek = static_cast<Eigen::Index>(k);
  TVector p(ek);
  for (size_t j = 0; j < k; ++j) p[static_cast<Eigen::Index>(j)] = options.Params[freeIndex[j]].Start;

  if (progress) progress->Start(Txt("Progress_Fit"), static_cast<uint64_t>(std::max(options.MaxIterations, 1)));
  std::unique_ptr<IModelSums> sums;
  if (n >= options.DoubleFrom) sums = std::make_unique<TModelSums<double>>(calc, xSlot, freeSlots, points);
  else sums = std::make_unique<TModelSums<long double>>(calc, xSlot, freeSlots, points);
  IModelSums& eval = *sums;
  TSums now = eval.WithDerivatives(p);
  if (now.Bad != SIZE_MAX) throw ECurvellaError("Fit_ErrStartFault", {FormatNumber(points.X[now.Bad])});
  // A parameter the model does not depend on at the start cannot be moved.
  // Columns that are merely close to dependent are left to the damping: hard
  // problems start so (MGH17 from its first start, to the last digit).
  {
    std::vector<size_t> idle;
    for (size_t j = 0; j < k; ++j)
      if (!(now.A(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(j)) > 0)) idle.push_back(j);
    if (!idle.empty()) throw ECurvellaError("Fit_ErrSingular", {JoinNames(freeNames, idle)});
  }

  // Moré's scaling: each parameter measured by the largest column norm seen.
  TVector d = ColumnScales(now.A);
  const long double tol = options.Tolerance > 0 ? options.Tolerance : 1e-12L;
  long double mu = 1e-3L, nu = 2;
  constexpr long double kAccelH = 0.1L, kAccelMax = 0.75L, kLinearEnough = 0.1L;
  bool accelerate = true;
  int iteration = 0;
  TFitStop stop = TFitStop::IterationLimit;
  auto smallStep = [&](const TVector& step) {
    for (Eigen::Index j = 0; j < ek; ++j)
      if (!(std::fabs(step[j]) <= tol * (std::fabs(p[j]) + tol))) return false;
    return true;
  };
  while (true) {
    // Converged already: no residual left, or the gradient at right angles to the residuals.
    if (now.Cost == 0) {
      stop = TFitStop::SmallGradient;
      break;
    }
    long double gmax = 0;
    for (Eigen::Index j = 0; j < ek; ++j) gmax = std::max(gmax, std::fabs(now.G[j]) / (d[j] * std::sqrt(now.Cost)));
    if (gmax <= tol * tol) {
      stop = TFitStop::SmallGradient;
      break;
    }
    if (iteration >= options.MaxIterations) break;
    ++iteration;
    if (progress) progress->Step(static_cast<uint64_t>(iteration));

    const TVector v = SolveDamped(now.A, d, mu, now.G);
    TVector step = v;
    bool accept = v.allFinite();
    if (accept && accelerate) {
      const TSums second = eval.SecondDirectional(p, v, kAccelH);
      if (second.Bad == SIZE_MAX) {
        const TVector a = SolveDamped(now.A, d, mu, -second.G);
        const long double ratio = 2 * (d.asDiagonal() * a).norm() / (d.asDiagonal() * v).norm();
        // A large correction means the model bends too much for the step.
        if (ratio <= kAccelMax && a.allFinite()) step = v + a / 2;
        else accept = false;
      }
    }
    long double rho = -1, actual = 0, predicted = 0;
    TSums trial;
    const TVector next = p + step;
    if (accept) {
      trial = eval.WithDerivatives(next);
      predicted = 2 * step.dot(now.G) - step.dot(now.A * step);
      actual = now.Cost - trial.Cost;
      if (trial.Bad == SIZE_MAX && predicted > 0) rho = actual / predicted;
      // Close to the minimum both changes sink below the rounding of the sum
      // (about sqrt(eps) of the parameters): the Gauss-Newton step is still
      // good, as it comes from the gradient, which keeps its digits.
      const long double noise = 1024 * eval.Epsilon() * now.Cost;
      if (trial.Bad == SIZE_MAX && rho <= 0 && predicted >= 0 && predicted <= noise && std::fabs(actual) <= noise)
        rho = 0.5L;
    }
    if (rho > 0) {
      const long double before = now.Cost;
      p = next;
      now = std::move(trial);
      const TVector dn = ColumnScales(now.A);
      d = d.cwiseMax(dn);
      mu *= std::max(1.0L / 3, 1 - std::pow(2 * rho - 1, 3));
      nu = 2;
      // Where the linear model foretold the step's gain, the model hardly bends
      // along it: the next step goes without the acceleration's pass.
      accelerate = std::fabs(rho - 1) > kLinearEnough;
      if (smallStep(step)) {
        stop = TFitStop::SmallStep;
        break;
      }
      if (actual <= tol * tol * before && predicted <= tol * tol * before) {
        stop = TFitStop::SmallChange;
        break;
      }
      continue;
    }
    // Rejected: a shorter, more gradient-like step next time.
    mu *= nu;
    nu *= 2;
    accelerate = true;
    if (v.allFinite() && smallStep(v)) {
      stop = TFitStop::SmallStep;
      break;
    }
    if (!std::isfinite(mu)) break;
  }
  eval.SetValues(p);

  if (auto unresolved = UnresolvedParameters(now.A, eval.Epsilon()); !unresolved.empty())
    throw ECurvellaError("Fit_ErrSingular", {JoinNames(freeNames, unresolved)});

  // Covariance s²·A⁻¹, from the scaled matrix's decomposition.
  const TVector dn = ColumnScales(now.A);
  const TMatrix dinv = dn.cwiseInverse().asDiagonal();
  const TMatrix s = dinv * now.A * dinv;
  const TMatrix sinv = s.jacobiSvd(Eigen::ComputeFullU | Eigen::ComputeFullV).solve(TMatrix::Identity(ek, ek));
  const TMatrix unscaled = dinv * sinv * dinv;
  const long double variance = result.Dof > 0 ? now.Cost / static_cast<long double>(result.Dof)
                                              : std::numeric_limits<long double>::quiet_NaN();
  for (size_t j = 0; j < k; ++j) {
    const auto ej = static_cast<Eigen::Index>(j);
    result.Values[freeIndex[j]] = static_cast<double>(p[ej]);
    result.Errors[freeIndex[j]] = static_cast<double>(std::sqrt(variance * unscaled(ej, ej)));
  }
  result.Correlation.resize(k * k);
  for (size_t j = 0; j < k; ++j)
    for (size_t l = 0; l < k; ++l) {
      const auto ej = static_cast<Eigen::Index>(j), el = static_cast<Eigen::Index>(l);
      result.Correlation[j * k + l] =
          j == l ? 1.0 : static_cast<double>(unscaled(ej, el) / std::sqrt(unscaled(ej, ej) * unscaled(el, el)));
    }

  // R² against the weighted mean.
  long double sw = 0, swy = 0;
  for (size_t i = 0; i < n; ++i) {
    const long double w = points.Sw(i) * points.Sw(i);
    sw += w;
    swy += w * points.Y[i];
  }
  const long double mean = swy / sw;
  long double total = 0;
  for (size_t i = 0; i < n; ++i) {
    const long double dy = (points.Y[i] - mean) * points.Sw(i);
    total += dy * dy;
  }
  result.Rss = static_cast<double>(now.Cost);
  result.Rsd = static_cast<double>(std::sqrt(variance));
  result.R2 = static_cast<double>(1 - now.Cost / total);
  result.Iterations = iteration;
  result.Stop = stop;
  return result;
}

// ---------------------------------------------------------------------------
// 5. The fitted formula
// ---------------------------------------------------------------------------

std::string FittedFormulaCode(const std::string& model, const TFitResult& result) {
  std::string code;
  for (size_t i = 0; i < result.Names.size(); ++i)
    code += result.Names[i] + " = " + FormatRoundTrip(result.Values[i]) + ";\r\n";
  if (HasYStatement(model)) return code + std::string(TrimBlanks(model));
  return code + "Y = " + std::string(TrimBlanks(model));
}

}  // namespace curvella

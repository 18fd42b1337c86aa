// The NIST StRD nonlinear regression problems, from both published starting
// points, against their certified values. A few files are kept in nist/; with
// CURVELLA_NIST_DIR set to a folder holding all of them, every one-predictor
// problem runs and a summary is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/fit/fit.h"

using namespace curvella;

namespace {

// The models in the evaluator's syntax. A minus before a bracket that is
// raised to a power is written outside its own bracket: -(u^2), not -u^2.
const std::map<std::string, std::string>& Models() {
  static const std::map<std::string, std::string> models = {
      {"Misra1a", "b1*(1-exp(-b2*X))"},
      {"Chwirut1", "exp(-b1*X)/(b2+b3*X)"},
      {"Chwirut2", "exp(-b1*X)/(b2+b3*X)"},
      {"Lanczos1", "b1*exp(-b2*X) + b3*exp(-b4*X) + b5*exp(-b6*X)"},
      {"Lanczos2", "b1*exp(-b2*X) + b3*exp(-b4*X) + b5*exp(-b6*X)"},
      {"Lanczos3", "b1*exp(-b2*X) + b3*exp(-b4*X) + b5*exp(-b6*X)"},
      {"Gauss1", "b1*exp(-b2*X) + b3*exp(-((X-b4)^2)/b5^2) + b6*exp(-((X-b7)^2)/b8^2)"},
      {"Gauss2", "b1*exp(-b2*X) + b3*exp(-((X-b4)^2)/b5^2) + b6*exp(-((X-b7)^2)/b8^2)"},
      {"Gauss3", "b1*exp(-b2*X) + b3*exp(-((X-b4)^2)/b5^2) + b6*exp(-((X-b7)^2)/b8^2)"},
      {"DanWood", "b1*X^b2"},
      {"Misra1b", "b1*(1-(1+b2*X/2)^(-2))"},
      {"Kirby2", "(b1 + b2*X + b3*X^2) / (1 + b4*X + b5*X^2)"},
      {"Hahn1", "(b1+b2*X+b3*X^2+b4*X^3)/(1+b5*X+b6*X^2+b7*X^3)"},
      {"MGH17", "b1 + b2*exp(-X*b4) + b3*exp(-X*b5)"},
      {"Misra1c", "b1*(1-(1+2*b2*X)^(-0.5))"},
      {"Misra1d", "b1*b2*X*((1+b2*X)^(-1))"},
      {"Roszman1", "b1 - b2*X - arctan(b3/(X-b4))/pi"},
      {"ENSO",
       "b1 + b2*cos(2*pi*X/12) + b3*sin(2*pi*X/12) + b5*cos(2*pi*X/b4) + b6*sin(2*pi*X/b4) + "
       "b8*cos(2*pi*X/b7) + b9*sin(2*pi*X/b7)"},
      {"MGH09", "b1*(X^2+X*b2) / (X^2+X*b3+b4)"},
      {"Thurber", "(b1 + b2*X + b3*X^2 + b4*X^3) / (1 + b5*X + b6*X^2 + b7*X^3)"},
      {"BoxBOD", "b1*(1-exp(-b2*X))"},
      {"Rat42", "b1 / (1+exp(b2-b3*X))"},
      {"MGH10", "b1 * exp(b2/(X+b3))"},
      {"Eckerle4", "(b1/b2) * exp(-0.5*((X-b3)/b2)^2)"},
      {"Rat43", "b1 / ((1+exp(b2-b3*X))^(1/b4))"},
      {"Bennett5", "b1 * (b2+X)^(-1/b3)"},
  };
  return models;
}

struct TNistParam {
  std::string Name;
  double Start[2];
  double Value, Error;
};

struct TNistProblem {
  std::vector<TNistParam> Params;
  double Rss = 0;
  TValueArray X, Y;
};

// Reads a StRD file: the "bN = start1 start2 value error" lines, the residual
// sum of squares, and the "y x" rows after the "Data:   y" line.
TNistProblem ReadNist(const std::filesystem::path& file) {
  std::ifstream in(file);
  TNistProblem p;
  std::string line;
  bool data = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (data) {
      double x = 0;
      std::istringstream row(line);
      double y = 0;
      if (row >> y >> x) {
        p.X.push_back(x);
        p.Y.push_back(y);
      }
    } else if (first.size() >= 2 && first[0] == 'b' && std::isdigit(static_cast<unsigned char>(first[1]))) {
      TNistParam param;
      std::string eq;
      param.Name = first;
      if (words >> eq >> param.Start[0] >> param.Start[1] >> param.Value >> param.Error) p.Params.push_back(param);
    } else if (line.rfind("Residual Sum of Squares:", 0) == 0) {
      p.Rss = std::stod(line.substr(line.find(':') + 1));
    } else if (first == "Data:" && line.find(" y ") != std::string::npos && line.find(" x") != std::string::npos) {
      data = true;
    }
  }
  return p;
}

// Digits of agreement (the log relative error NIST uses).
double Lre(double value, double certified) {
  if (value == certified) return 16;
  const double rel = std::fabs(value - certified) / std::fabs(certified);
  return std::min(16.0, -std::log10(rel));
}

struct TNistOutcome {
  bool Solved = false;
  double ParamDigits = 16, ErrorDigits = 16;
  std::string Message;
};

// inDouble: the model evaluated in double precision, as for large graphs.
TNistOutcome RunNist(const std::string& name, const TNistProblem& p, int start, bool inDouble = false) {
  TFitOptions o;
  if (inDouble) o.DoubleFrom = 0;
  o.Model = Models().at(name);
  for (const TNistParam& param : p.Params) o.Params.push_back({param.Name, param.Start[start], false});
  o.MaxIterations = 1000;
  TNistOutcome out;
  try {
    const TFitResult r = FitCurve(p.X, p.Y, o);
    for (size_t i = 0; i < p.Params.size(); ++i) {
      out.ParamDigits = std::min(out.ParamDigits, Lre(r.Values[i], p.Params[i].Value));
      out.ErrorDigits = std::min(out.ErrorDigits, Lre(r.Errors[i], p.Params[i].Error));
    }
    out.Solved = r.Converged() && out.ParamDigits >= 6 && out.ErrorDigits >= 4;
    out.Message = "iterations " + std::to_string(r.Iterations) + ", stop " +
                  std::to_string(static_cast<int>(r.Stop));
  } catch (const std::exception& e) {
    out.Message = e.what();
  }
  return out;
}

std::filesystem::path FixtureFolder() { return std::filesystem::path(CURVELLA_SOURCE_DIR) / "tests/core/fit/nist"; }

}  // namespace

// One lower (Misra1a), one average (Kirby2) and three higher difficulty
// problems (Thurber, MGH09, Bennett5), each from both starts, with the model
// in extended precision (small graphs) and in double (large ones).
TEST(NistStrd, KeptProblemsAgreeWithTheCertifiedValuesFromBothStarts) {
  for (const char* name : {"Misra1a", "Kirby2", "Thurber", "MGH09", "Bennett5"}) {
    const TNistProblem p = ReadNist(FixtureFolder() / (std::string(name) + ".dat"));
    ASSERT_FALSE(p.Params.empty()) << name;
    ASSERT_FALSE(p.X.empty()) << name;
    for (bool inDouble : {false, true})
      for (int start = 0; start < 2; ++start) {
        const TNistOutcome o = RunNist(name, p, start, inDouble);
        const std::string where =
            std::string(name) + " start " + std::to_string(start + 1) + (inDouble ? " in double: " : ": ") + o.Message;
        EXPECT_GE(o.ParamDigits, 6) << where;
        EXPECT_GE(o.ErrorDigits, 4) << where;
        EXPECT_TRUE(o.Solved) << where;
      }
  }
}

TEST(NistStrd, ResidualSumOfSquaresAndDegreesOfFreedom) {
  const TNistProblem p = ReadNist(FixtureFolder() / "Thurber.dat");
  TFitOptions o;
  o.Model = Models().at("Thurber");
  for (const TNistParam& param : p.Params) o.Params.push_back({param.Name, param.Start[1], false});
  const TFitResult r = FitCurve(p.X, p.Y, o);
  EXPECT_GE(Lre(r.Rss, p.Rss), 8);
  EXPECT_EQ(r.Dof, 37 - 7);
  EXPECT_EQ(r.Points, 37u);
  EXPECT_NEAR(r.Rsd, std::sqrt(p.Rss / 30), 1e-9 * r.Rsd);
}

// Every problem of a full folder (CURVELLA_NIST_DIR); skipped without one.
TEST(NistStrd, AllProblemsInAFolder) {
  const char* dir = std::getenv("CURVELLA_NIST_DIR");
  if (!dir) GTEST_SKIP() << "CURVELLA_NIST_DIR not set";
  int solved[2][2] = {{0, 0}, {0, 0}}, total = 0;
  for (const auto& [name, model] : Models()) {
    const auto file = std::filesystem::path(dir) / (name + ".dat");
    if (!std::filesystem::exists(file)) continue;
    const TNistProblem p = ReadNist(file);
    ++total;
    for (int inDouble = 0; inDouble < 2; ++inDouble)
      for (int start = 0; start < 2; ++start) {
        const TNistOutcome o = RunNist(name, p, start, inDouble);
        solved[inDouble][start] += o.Solved;
        std::printf("%-9s start %d%s: %s params %.1f digits, errors %.1f digits (%s)\n", name.c_str(), start + 1,
                    inDouble ? " in double" : "", o.Solved ? "ok  " : "FAIL", o.ParamDigits, o.ErrorDigits,
                    o.Message.c_str());
      }
  }
  for (int inDouble = 0; inDouble < 2; ++inDouble)
    std::printf("solved%s from start 1: %d of %d, from start 2: %d of %d\n", inDouble ? " in double" : "",
                solved[inDouble][0], total, solved[inDouble][1], total);
  EXPECT_GT(total, 0);
}

// The evaluator's hot path: one parsed formula evaluated for every X of a
// million-point range, as a formula graph does.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/base/fp_guard.h"
#include "core/calc/string_calc.h"

namespace {

constexpr int kPoints = 1000000;
constexpr const char* kFormula = "sin(x)*exp(-x/10)+x^2";

// One guard around the whole loop, the way a formula graph computes its points.
void BM_EvaluateFormula(benchmark::State& state) {
  curvella::TStringCalc calc;
  const int x = calc.AddVariable("x");
  calc.SetExpression(kFormula);
  calc.Parse();
  std::vector<double> y(kPoints);
  for (auto _ : state) {
    curvella::FpGuard([&] {
      for (int i = 0; i < kPoints; ++i) {
        calc.SetVariableValue(x, i * 1e-3);
        y[i] = static_cast<double>(calc.EvaluateUnchecked());
      }
    });
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_EvaluateFormula)->Unit(benchmark::kMillisecond);

// The same with the fault check of every single evaluation.
void BM_EvaluateFormulaChecked(benchmark::State& state) {
  curvella::TStringCalc calc;
  const int x = calc.AddVariable("x");
  calc.SetExpression(kFormula);
  calc.Parse();
  std::vector<double> y(kPoints);
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      calc.SetVariableValue(x, i * 1e-3);
      y[i] = static_cast<double>(calc.Evaluate());
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_EvaluateFormulaChecked)->Unit(benchmark::kMillisecond);

}  // namespace

// What a script's result costs to take over: ten million values as a numpy
// array, an array.array and a memoryview slice go through the buffer protocol
// in one copy; a list of Python floats is read element by element. The work
// happens on the interpreter's thread, so the times are wall-clock times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/scripting/py_script_host.h"
#include "core/scripting/script.h"
#include "core/scripting/script_engine.h"

using namespace curvella;

namespace {

constexpr long kValues = 10'000'000;

// One engine, so one interpreter host, for every benchmark.
TScriptEngine& Engine() {
  static TScriptEngine engine({});
  return engine;
}

TPyScriptHost& Host() { return Engine().Host(); }

void TakeResult(benchmark::State& state, const std::string& setup) {
  TPyScriptHost& host = Host();
  std::string error;
  host.OnError = [&](const std::string& m) { error = m; };
  if (!host.ExecuteText(setup)) {
    state.SkipWithError(error.c_str());
    return;
  }
  size_t n = 0;
  for (auto _ : state) {
    TScriptValues v = host.Result("ValuesX", "X");
    n = v.Values.size();
    benchmark::DoNotOptimize(v.Values.data());
  }
  state.counters["values"] = static_cast<double>(n);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
  host.ResetResults();
}

void BM_ScriptResultNumpy(benchmark::State& state) {
  TakeResult(state, "import numpy\nValuesX.Value = numpy.arange(" + std::to_string(kValues) + ", dtype=float)\n");
}
BENCHMARK(BM_ScriptResultNumpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScriptResultNumpyInt32Strided(benchmark::State& state) {
  TakeResult(state, "import numpy\nValuesX.Value = numpy.arange(" + std::to_string(2 * kValues) +
                        ", dtype=numpy.int32)[::2]\n");
}
BENCHMARK(BM_ScriptResultNumpyInt32Strided)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScriptResultArrayModule(benchmark::State& state) {
  TakeResult(state, "import array\nValuesX.Value = array.array('d', bytes(8 * " + std::to_string(kValues) + "))\n");
}
BENCHMARK(BM_ScriptResultArrayModule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScriptResultList(benchmark::State& state) {
  TakeResult(state, "ValuesX.Value = [float(i) for i in range(" + std::to_string(kValues) + ")]\n");
}
BENCHMARK(BM_ScriptResultList)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole run: a script that makes 10^7 points with numpy, its result taken
// over and checked, and the graph added to a diagram.
void BM_ScriptRunNumpyGraph(benchmark::State& state) {
  const std::string file = "/tmp/curvella_script_bench.py";
  {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + file);
    std::fputs("import numpy as np\nx = np.arange(10_000_000, dtype=float)\n"
               "ValuesX.Value = x\nValuesY.Value = x * 0.5\n", f);
    std::fclose(f);
  }
  TScriptEngine& engine = Engine();
  std::string error;
  engine.OnError = [&](const TScript*, const std::string& m) { error = m; };
  if (!Host().ExecuteText("import numpy\n")) {
    state.SkipWithError("numpy is not installed");
    return;
  }
  TPlots plots;
  TPlot* plot = plots.AddPlot();
  const TScript script = ReadScript(file);
  for (auto _ : state) {
    if (!engine.RunScript(script, *plot, {}, nullptr)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    plot->DeleteAllGraphs();
    state.ResumeTiming();
  }
  engine.OnError = nullptr;
  std::remove(file.c_str());
}
BENCHMARK(BM_ScriptRunNumpyGraph)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

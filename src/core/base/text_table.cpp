// Built-in English texts of every text constant.
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/base/texts.h"

namespace curvella {

namespace {

struct TEntry {
  std::string_view name;
  std::string text;
};

const std::vector<TEntry>& Table() {
  static const std::vector<TEntry> table = {
      {"Err_ReadData", "Error while reading data from %s"},
      {"Err_FileTryNext", "Try to open remaining files?"},
      {"Err_TooFewPoints", "%s\r\n\r\nToo few points for plotting."},
      {"Err_IllegalChar", "Illegal symbol in input data (the data may be binary)."},
      {"Plot_DefTitle", "Diagram"},
      {"EnterText_GraphTitle", "Enter new graph title"},
      {"EnterText_PlotTitle", "Enter new diagram title"},
      {"Undo_AddGraph", "append graph"},
      {"Undo_DeleteGraph", "delete graph"},
      {"Undo_DeleteGraphs", "delete graphs"},
      {"Undo_Despike", "removing spikes"},
      {"Undo_Flip", "graphs flipping"},
      {"Undo_FlipX", "flip along X axis"},
      {"Undo_FlipY", "flip along Y axis"},
      {"Undo_FormulaEdit", "formula editing"},
      {"Undo_Inverse", "graphs inverting"},
      {"Undo_Normalize", "graphs normalization"},
      {"Undo_Offset", "graphs offset"},
      {"Undo_Scale", "graphs scaling"},
      {"Undo_SwapXY", "swap axes"},
      {"Undo_TitleGraph", "rename graph"},
      {"Undo_TitlePlot", "rename diagram"},
      {"Undo_Trim", "graphs trimming"},
  };
  return table;
}

const std::unordered_map<std::string_view, const std::string*>& Index() {
  static const auto index = [] {
    std::unordered_map<std::string_view, const std::string*> m;
    for (const auto& e : Table()) m.emplace(e.name, &e.text);
    return m;
  }();
  return index;
}

}  // namespace

const std::vector<std::string_view>& TextConstantNames() {
  static const auto names = [] {
    std::vector<std::string_view> v;
    for (const auto& e : Table()) v.push_back(e.name);
    return v;
  }();
  return names;
}

const std::string& EnglishText(std::string_view name) {
  auto it = Index().find(name);
  if (it == Index().end()) throw std::logic_error("Unknown text constant: " + std::string(name));
  return *it->second;
}

}  // namespace curvella

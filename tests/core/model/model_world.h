// A small world for model tests: a project with its own history, scripted
// answers to questions, a recorder of events, and a fake reader whose "files"
// live in memory.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/model/plots.h"
#include "core/model/user_prompts.h"
#include "core/readers/data_reader.h"
#include "core/readers/file_readers.h"
#include "core/undo/history.h"

namespace curvella::test {

class TScriptedPrompts : public IUserPrompts {
public:
  std::vector<std::string> questions, errors, inputPrompts;
  std::deque<bool> answers;  // for AskYesNo; empty means Yes
  std::deque<std::optional<std::string>> inputs;

  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::optional<std::string> InputText(const std::string& prompt, const std::string& initial) override {
    inputPrompts.push_back(prompt);
    if (inputs.empty()) return std::nullopt;
    auto v = inputs.front();
    inputs.pop_front();
    return v;
  }
};

class TEventLog : public IPlotsListener {
public:
  std::vector<TPlotsEvent> events;
  void PlotsNotify(TPlotsEvent e, TPlot*, TGraph*) override { events.push_back(e); }
  size_t CountOf(TPlotsEvent e) const {
    size_t n = 0;
    for (auto x : events) n += x == e;
    return n;
  }
};

// "Files" for the fake reader: name -> number of points, or -1 for a read error.
inline std::map<std::string, int>& FakeFiles() {
  static std::map<std::string, int> files;
  return files;
}

class TFakeReader : public TDataReader {
public:
  static constexpr const char* kClassName = "TFakeReader";
  static constexpr bool kMultiGraph = false;
  using TDataReader::TDataReader;
  static void GetFileExts(std::vector<std::string>& exts) { exts.push_back("fake"); }
  void ReadData() override {
    auto it = FakeFiles().find(m_fileName);
    if (it == FakeFiles().end() || it->second < 0) throw ECurvellaError::Plain("cannot read " + m_fileName);
    for (int i = 0; i < it->second; ++i) {
      m_valuesX->push_back(i);
      m_valuesY->push_back(i * 2.0);
    }
  }
};

// A second class, claiming another extension, to see which class each file got.
class TOtherReader : public TFakeReader {
public:
  static constexpr const char* kClassName = "TOtherReader";
  using TFakeReader::TFakeReader;
  static void GetFileExts(std::vector<std::string>& exts) { exts.push_back("other"); }
  void ReadData() override {
    TFakeReader::ReadData();
    for (double& y : *m_valuesY) y = -y;
  }
};

struct TModelWorld {
  TKavHistory history;
  TScriptedPrompts prompts;
  TFileReaders readers;
  TPlots plots;
  TEventLog log;

  TModelWorld() : plots(TModelServices{&history, &prompts, &readers}) {
    readers.Register(ReaderClassOf<TFakeReader>());
    readers.Register(ReaderClassOf<TOtherReader>());
    plots.RegisterListener(&log);
    FakeFiles().clear();
  }
  ~TModelWorld() { plots.UnregisterListener(&log); }

  TPlot& Plot() {
    if (plots.Count() == 0) plots.AddPlot();
    return *plots.Items(0);
  }
  TGraph* AddValues(const std::string& title, TValueArray x, TValueArray y) {
    TGraphAppendParams params(&x, &y, "", title);
    return Plot().AppendGraph(params);
  }
};

}  // namespace curvella::test

/*
 * Keeps one diagram's chart and its ordered graphs, and is where graphs are created, loaded,
 * removed and restored. Each change records an undo step in the project's history when there is
 * one. It then calls GraphAdded, GraphDeleted, GraphTitleChanged or GraphChanged, which mark the
 * project modified and tell its callback and listeners. Graphs are held by shared_ptr so undo
 * commands can keep a removed graph alive, while this list alone decides membership. AddGraph
 * picks a reader for each file, lets multi-graph readers add their own graphs, and turns failures
 * into prompts instead of exceptions.
 */
#include "core/model/plot.h"

#include <algorithm>

#include "core/base/error.h"
#include "core/model/plots.h"
#include "core/model/read_advisor.h"
#include "core/model/user_prompts.h"
#include "core/readers/data_reader.h"
#include "core/readers/file_readers.h"
#include "core/undo/graph_commands.h"

namespace curvella {

TPlot::TPlot(TPlots* plots, const std::string& title) : m_plots(plots), m_title(title) {
  if (m_title.empty()) {
    m_title = Txt("Plot_DefTitle");
    // A diagram without a project gets the default text with no number.
    if (m_plots) m_title += " " + std::to_string(m_plots->NextDefaultTitleNumber());
  }
}

TPlot::~TPlot() {
  // Nothing is announced about a diagram that is already gone from the project,
  // but the history still goes: its commands may refer to this diagram's graphs.
  TKavHistory* history = History();
  m_plots = nullptr;
  DeleteAllGraphs();
  if (history) history->Clear();
}

TKavHistory* TPlot::History() const { return m_plots ? m_plots->History() : nullptr; }

void TPlot::SetTitle(const std::string& title) {
  if (title == m_title) return;
  m_title = title;
  if (m_plots) m_plots->PlotTitleChanged(this);
}

bool TPlot::EditTitle() {
  IUserPrompts* prompts = m_plots ? m_plots->Prompts() : nullptr;
  if (!prompts) return false;
  auto text = prompts->InputText(Txt("EnterText_PlotTitle"), m_title);
  if (!text) return false;
  if (TKavHistory* h = History()) h->Append(std::make_unique<TTitleEditCommand>(*this));
  SetTitle(*text);
  return true;
}

int TPlot::IndexOfGraph(const TGraph* g) const {
  for (size_t i = 0; i < m_graphs.size(); ++i)
    if (m_graphs[i].get() == g) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<TGraph> TPlot::NewGraph(const std::string& title) {
  auto graph = std::make_shared<TGraph>(this);
  graph->Source = title;
  // m_title is set directly, so nothing is announced; the series already joined the chart in the
  // graph's constructor.
  graph->m_title = title;
  m_graphs.push_back(graph);
  return graph;
}

TGraphArray TPlot::SelectedGraphsOr(TGraph* current) const {
  TGraphArray out;
  // Selection order is kept; each series leads back to its graph.
  for (TLineSeries* s : m_chart.SelectedSeries()) out.Append(s->Graph());
  // current is used only when no line is selected and the diagram has graphs.
  if (out.empty() && !IsEmpty() && current) out.Append(current);
  return out;
}

TGraph* TPlot::CreateGraph(const std::string& title) {
  auto graph = NewGraph(title);
  if (TKavHistory* h = History()) h->Append(std::make_unique<TGraphAppendCommand>(*graph));
  return graph.get();
}

TGraph* TPlot::AddEmptyGraph() {
  TGraph* g = CreateGraph({});
  GraphAdded(g);
  return g;
}

TGraph* TPlot::AppendGraph(TGraphAppendParams& params) {
  // The undo step is recorded only once the graph has loaded, so a failed
  // load leaves the history exactly as it was.
  auto graph = NewGraph({});
  try {
    graph->LoadFromParams(params);
  } catch (...) {
    // The graph was never announced, so taking it out of the list needs no announcement either.
    TakeOut(graph.get());
    throw;
  }
  if (TKavHistory* h = History()) h->Append(std::make_unique<TGraphAppendCommand>(*graph));
  GraphAdded(graph.get());
  return graph.get();
}

TGraph* TPlot::AddGraph(std::unique_ptr<TGraphAppendParams> params, const std::vector<std::string>* fileNames) {
  if (!params) return nullptr;
  // Readers reach this diagram through the request.
  params->Plot = this;
  IUserPrompts* prompts = m_plots ? m_plots->Prompts() : nullptr;
  const TFileReaders* readers = m_plots ? m_plots->Readers() : nullptr;
  TGraph* last = nullptr;

  // Multi-graph readers add their graphs themselves and leave last unchanged; Configure returning
  // false reads nothing and raises nothing. Other sources go through AppendGraph.
  auto readOne = [&](const TReaderClass* cls) {
    if (cls && cls->IsMultiGraph()) {
      std::unique_ptr<TDataReader> reader = readers ? readers->CreateReader(cls, *params) : cls->Create(*params);
      if (reader->Configure()) reader->ReadData();
    } else {
      last = AppendGraph(*params);
    }
  };
  // The file name is formatted into the text table's part only: an error
  // message may itself contain "%" sequences.
  auto failureText = [](const std::string& fileName, const std::exception& e) {
    // Formulas and samples come from no file: their own message says it all.
    if (fileName.empty()) return std::string(e.what());
    // "\r\r" separates paragraphs of the message.
    return TxtFmt("Err_ReadData", {fileName}) + "\r\r" + e.what();
  };

  if (fileNames) {
    // Kept because params->ReaderClass is overwritten for each file below.
    const TReaderClass* fixedClass = params->ReaderClass;
    IReadAdvisor* advisor = m_plots ? m_plots->ReadAdvisor() : nullptr;
    for (size_t i = 0; i < fileNames->size(); ++i) {
      const std::string& name = (*fileNames)[i];
      // One request is reused for all files, with its file name and reader class replaced each
      // time.
      params->FileName = name;
      const TReaderClass* cls = nullptr;
      try {
        // Without a chosen reader each file gets the reader of its own extension.
        cls = fixedClass ? fixedClass : (readers ? readers->ReaderForFile(name) : nullptr);
        params->ReaderClass = cls;
        if (!cls) throw ECurvellaError::Plain("No reader is available for " + name);
        TGraph* before = last;
        readOne(cls);
        // The advisor is told only when this file appended a new graph.
        if (advisor && last && last != before) advisor->GraphRead(name, cls, *last, params->Report);
      } catch (const std::exception& e) {
        // cls is still null when no reader was found, and the advisor receives that null.
        const std::string advice = advisor ? advisor->Advice(name, cls, e) : std::string();
        const std::string failure = failureText(name, e) + (advice.empty() ? "" : "\r\r" + advice);
        // Before the last file, the user is asked whether to go on; a No, or having no prompts,
        // stops the loop. Example: three files with the second failing leads to a question, and
        // Yes reads the third.
        if (i + 1 < fileNames->size()) {
          if (!prompts || !prompts->AskYesNo(failure + "\r\r" + Txt("Err_FileTryNext"))) break;
        } else if (prompts && !advice.empty() && advisor->CanOpenSettings()) {
          if (prompts->AskYesNo(failure + "\r\r" + Txt("ReadHint_OpenSettings"))) advisor->OpenSettings();
        } else if (prompts) {
          prompts->ShowError(failure);
        }
      }
    }
  } else {
    // Without file names there is a single read; a failure is shown and not passed on.
    try {
      readOne(params->ReaderClass);
    } catch (const std::exception& e) {
      if (prompts) prompts->ShowError(failureText(params->FileName, e));
    }
  }
  // Null when nothing was appended, for example when every read failed.
  return last;
}

TGraph* TPlot::AddGraphFromFile(std::unique_ptr<TGraphAppendParams> params, const std::string& fileName) {
  const std::vector<std::string> names{fileName};
  return AddGraph(std::move(params), &names);
}

void TPlot::InsertGraph(const std::shared_ptr<TGraph>& graph, int index) {
  // A null graph, or one already in the list, is ignored, so putting one back twice cannot
  // duplicate it.
  if (!graph || IndexOfGraph(graph.get()) >= 0) return;
  if (index < 0 || index > static_cast<int>(m_graphs.size())) m_graphs.push_back(graph);
  else m_graphs.insert(m_graphs.begin() + index, graph);
  if (!m_chart.HasSeries(&graph->Series())) {
    m_chart.AddSeries(&graph->Series());
    // The chart position follows the list index only when an index is given; a negative one leaves
    // the line at the end.
    if (index >= 0) m_chart.MoveSeries(&graph->Series(), index);
  }
  GraphAdded(graph.get());
}

void TPlot::TakeOut(TGraph* graph) {
  const int i = IndexOfGraph(graph);
  if (i >= 0) m_graphs.erase(m_graphs.begin() + i);
}

void TPlot::RemoveGraph(TGraph* graph) {
  if (IndexOfGraph(graph) < 0) return;
  auto keep = graph->shared_from_this();  // the announcement must not see a dead graph
  TakeOut(graph);
  GraphDeleted(graph);
  // GraphDeleted returns early without a project, before it could detach the line, so it is
  // detached here.
  if (!m_plots) graph->DetachSeries();
}

void TPlot::DeleteGraph(TGraph* graph) {
  const int index = IndexOfGraph(graph);
  if (index < 0) return;
  // The index is taken before removal, while the graph is still in the list.
  if (TKavHistory* h = History()) h->Append(std::make_unique<TGraphDeleteCommand>(*graph, index));
  RemoveGraph(graph);
}

void TPlot::DeleteGraphOfSeries(const TLineSeries* series) {
  for (auto& g : m_graphs)
    if (&g->Series() == series) {
      DeleteGraph(g.get());
      return;
    }
}

void TPlot::DeleteAllGraphs() {
  if (!m_graphs.empty()) {
    // Moving the list out first means IndexOfGraph finds none of these graphs while their lines
    // detach.
    auto graphs = std::move(m_graphs);
    m_graphs.clear();
    // Graphs still held by undo steps live on until the history is cleared
    // below; their lines leave the chart now.
    for (auto& g : graphs) g->DetachSeries();
    graphs.clear();
    GraphDeleted(nullptr);  // listeners hear it once
  }
  // Runs even for an empty diagram.
  if (TKavHistory* h = History()) h->Clear();
}

void TPlot::ModifyGraphs(const TGraphArray& graphs, const std::string& undoName) {
  TKavHistory* h = History();
  if (!h) return;
  // Steps are grouped only for more than one graph; a single graph's step stands alone.
  TUndoGroupScope group(h, graphs.size() > 1, Txt(undoName));
  for (TGraph* g : graphs) h->Append(std::make_unique<TFullDataGraphCommand>(*g, undoName));
}

void TPlot::GraphAdded(TGraph* graph) {
  // A diagram without a project announces nothing and leaves the series title as it is.
  if (!m_plots) return;
  graph->Series().SetTitle(graph->Title());
  graph->UpdateSeries();
  m_plots->Modified = true;
  if (m_plots->OnGraphAdded) m_plots->OnGraphAdded(*m_plots, this, graph);
  m_plots->Notify(TPlotsEvent::peGraphAdded, this, graph);
}

void TPlot::GraphDeleted(TGraph* graph) {
  if (!m_plots) return;
  // Null means all graphs; their lines were already detached by DeleteAllGraphs.
  if (graph) graph->DetachSeries();
  m_plots->Modified = true;
  if (m_plots->OnGraphDeleted) m_plots->OnGraphDeleted(*m_plots, this, graph);
  m_plots->Notify(TPlotsEvent::peGraphDeleted, this, graph);
}

void TPlot::GraphTitleChanged(TGraph* graph) {
  if (!m_plots) return;
  m_plots->Modified = true;
  if (m_plots->OnGraphTitleChanged) m_plots->OnGraphTitleChanged(*m_plots, this, graph);
  m_plots->Notify(TPlotsEvent::peGraphTitleChanged, this, graph);
}

void TPlot::GraphChanged(TGraph* graph) {
  // The series is refilled even without a project; only the announcing stops.
  graph->UpdateSeries();
  if (!m_plots) return;
  m_plots->Modified = true;
  if (m_plots->OnGraphChanged) m_plots->OnGraphChanged(*m_plots, this, graph);
  m_plots->Notify(TPlotsEvent::peGraphChanged, this, graph);
}

}  // namespace curvella

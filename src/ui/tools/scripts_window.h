// TWndScripts: the list of Python scripts that make graphs, with their kind's
// icon, a toolbar to run one and to choose whether its output is shown, and a
// status bar with the count and the selected script's file. While it exists
// it reports the script problems: in the "Script output" window or a box.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;

namespace curvella {
class IProgress;
class TPlot;
class TScriptEngine;
struct TScript;
}  // namespace curvella

namespace curvella::ui {

// What the window needs of the program.
struct TScriptsWindowServices {
  std::function<TPlot*()> CurrentPlot;
  // Runs work as a command: progress window with Cancel, errors in a box.
  std::function<void(const std::function<void()>&)> RunCommand;
  IProgress* Progress = nullptr;
  std::function<void(const std::string&)> ShowError;
  // An opener's file; none when the user cancels. Unset: the open dialog.
  std::function<std::optional<std::string>()> AskOpenFile;
};

class TWndScripts : public QWidget {
  Q_OBJECT
public:
  TWndScripts(TScriptEngine& engine, TScriptsWindowServices services, QWidget* parent);
  ~TWndScripts() override;

  // Runs the selected script; nothing without a selection.
  void ExecuteSelected();

  QListWidget* List() const { return m_list; }
  QAction* ExecuteAction() const { return m_actExecute; }
  QAction* ShowOutputAction() const { return m_actShowOutput; }
  QAction* ShowPlottersAction() const { return m_actPlotters; }
  QAction* ShowOpenersAction() const { return m_actOpeners; }
  QLabel* CountPanel() const { return m_countPanel; }
  QLabel* FilePanel() const { return m_filePanel; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillList();
  void ApplyTexts();
  void UpdateStatus();
  const TScript* SelectedScript() const;
  void ReportError(const std::string& message);
  std::optional<std::string> AskOpenFile();

  TScriptEngine& m_engine;
  TScriptsWindowServices m_services;
  QToolBar* m_toolbar;
  QAction* m_actExecute;
  QAction* m_actShowOutput;
  QAction* m_actPlotters;
  QAction* m_actOpeners;
  QLabel* m_categories;
  QListWidget* m_list;
  QMenu* m_menu;
  QAction* m_menuExecute;
  QLabel* m_countPanel;
  QLabel* m_filePanel;
  int m_languageListener = 0;
};

}  // namespace curvella::ui

/*
 * Lists the engine's scripts sorted by name, filtered by the plotter and opener toggles, and runs
 * the selected one. ExecuteSelected copies the script and asks an opener for a file. It then
 * builds a work step that finds the current plot, routes the interpreter's output to the shared
 * log window or switches it off, and calls RunScript. The work goes through RunCommand when that
 * service is set. While the window lives, the engine's OnError reports into that log window or
 * through ShowError. The destructor clears OnError and the host's output.
 */
#include "ui/tools/scripts_window.h"

#include <algorithm>

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/scripting/py_script_host.h"
#include "core/scripting/script_engine.h"
#include "ui/app/app_icons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"
#include "ui/tools/log_window.h"

namespace curvella::ui {

namespace {
// This is the registry name of the log window shared by every run's output and error reports; the
// log window also looks it up as a text for its caption.
const char* const kOutputWindow = "LogWnd_Scripts";
constexpr int kRowHeight = 24;
constexpr int kIconSide = 24;
}  // namespace

TWndScripts::TWndScripts(TScriptEngine& engine, TScriptsWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_engine(engine),
      m_services(std::move(services)),
      m_toolbar(new QToolBar(this)),
      m_categories(new QLabel(this)),
      m_list(new QListWidget(this)),
      m_menu(new QMenu(this)),
      m_countPanel(new QLabel(this)),
      m_filePanel(new QLabel(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("wndScripts"));

  m_actExecute = m_toolbar->addAction(ToolIcon("scripts.execute"), QString());
  m_toolbar->addSeparator();
  m_actShowOutput = m_toolbar->addAction(ToolIcon("scripts.output"), QString());
  m_actShowOutput->setCheckable(true);
  m_actShowOutput->setChecked(true);
  m_toolbar->addSeparator();
  m_toolbar->addWidget(m_categories);
  m_actPlotters = m_toolbar->addAction(ToolIcon("scripts.plotters"), QString());
  m_actOpeners = m_toolbar->addAction(ToolIcon("scripts.openers"), QString());
  // Both category toggles start checked and refill the list on each change, so unchecking one
  // hides that kind at once.
  for (QAction* a : {m_actPlotters, m_actOpeners}) {
    a->setCheckable(true);
    a->setChecked(true);
    connect(a, &QAction::toggled, this, [this] { FillList(); });
  }
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The category buttons show their text as a tip, so the toolbar fits the window.
  for (QAction* a : {m_actPlotters, m_actOpeners})
    if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(a)))
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  connect(m_actExecute, &QAction::triggered, this, [this] { ExecuteSelected(); });

  m_list->setIconSize(QSize(kIconSide, kIconSide));
  m_list->setUniformItemSizes(true);
  // The filter turns Return, Enter and F1 in the list into running the script and opening help.
  m_list->installEventFilter(this);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A right click on an item makes that item current first, so the menu's Execute acts on the
    // row under the mouse. Execute is disabled while nothing is selected.
    if (QListWidgetItem* item = m_list->itemAt(pos)) m_list->setCurrentItem(item);
    m_menuExecute->setEnabled(SelectedScript() != nullptr);
    m_menu->popup(m_list->viewport()->mapToGlobal(pos));
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ExecuteSelected(); });
  connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateStatus(); });
  m_menuExecute = m_menu->addAction(QString());
  m_menuExecute->setIcon(m_actExecute->icon());
  connect(m_menuExecute, &QAction::triggered, this, [this] { ExecuteSelected(); });

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(true);
  status->addWidget(m_countPanel);
  status->addWidget(m_filePanel, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolbar);
  layout->addWidget(m_list, 1);
  layout->addWidget(status);
  resize(520, 360);

  // The window reports the problems of every run while it exists.
  m_engine.OnError = [this](const TScript*, const std::string& message) { ReportError(message); };
  ApplyTexts();
  FillList();
  m_languageListener = TLanguage::Instance().AddLanguageChangedListener([this] { ApplyTexts(); });
}

TWndScripts::~TWndScripts() {
  TLanguage::Instance().RemoveLanguageChangedListener(m_languageListener);
  // OnError is cleared so the engine no longer calls into this window once it is gone.
  m_engine.OnError = nullptr;
  // The interpreter's output has nowhere to go once the window is gone.
  if (TPyScriptHost* host = m_engine.StartedHost()) host->SetOutput(nullptr);
}

void TWndScripts::ApplyTexts() {
  setWindowTitle(FormText("Scripts"));
  m_actExecute->setText(FormText("Execute"));
  m_menuExecute->setText(FormText("Execute"));
  m_actShowOutput->setText(FormText("Show script output"));
  m_categories->setText(QStringLiteral(" ") + FormText("Categories:") + QStringLiteral(" "));
  m_actPlotters->setText(FormText("Show Plotter Scripts"));
  m_actOpeners->setText(FormText("Show Opener Scripts"));
  UpdateStatus();
}

void TWndScripts::FillList() {
  const auto& scripts = m_engine.Scripts();
  std::vector<size_t> order;
  for (size_t i = 0; i < scripts.size(); ++i)
    if ((scripts[i].Opener ? m_actOpeners : m_actPlotters)->isChecked()) order.push_back(i);
  // stable_sort keeps the engine's order among equal names. std::string compares bytewise, so
  // "Zeta" sorts before "alpha".
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scripts[a].Name < scripts[b].Name; });
  const QIcon opener = m_actOpeners->icon(), plotter = m_actPlotters->icon();
  m_list->clear();
  for (size_t i : order) {
    auto* item = new QListWidgetItem(scripts[i].Opener ? opener : plotter, QString::fromStdString(scripts[i].Name));
    // The item keeps the script's index in Scripts(); SelectedScript reads it back and checks it
    // against the current size.
    item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    item->setSizeHint(QSize(0, kRowHeight));
    m_list->addItem(item);
  }
  // The first row becomes current so Execute works right after a refill; an empty list leaves no
  // selection and an empty file panel.
  if (m_list->count() > 0) m_list->setCurrentRow(0);
  UpdateStatus();
}

void TWndScripts::UpdateStatus() {
  m_countPanel->setText(QString::fromStdString(Txt("Script_Count")) + QStringLiteral(" ") +
                        QString::number(m_list->count()));
  const TScript* s = SelectedScript();
  m_filePanel->setText(s ? QString::fromStdString(s->FileName) : QString());
}

const TScript* TWndScripts::SelectedScript() const {
  QListWidgetItem* item = m_list->currentItem();
  // A current item that is not selected, as after Ctrl+click deselects it, counts as no selection.
  if (!item || !item->isSelected()) return nullptr;
  const size_t i = item->data(Qt::UserRole).toULongLong();
  const auto& scripts = m_engine.Scripts();
  // An index past the end of the engine's list gives null rather than a stale entry.
  return i < scripts.size() ? &scripts[i] : nullptr;
}

std::optional<std::string> TWndScripts::AskOpenFile() {
  // When set, the service hook replaces the dialog.
  if (m_services.AskOpenFile) return m_services.AskOpenFile();
  QFileDialog dlg(this, QString::fromStdString(Txt("Dlg_OpenGraphs")));
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilter(QStringLiteral("*.*"));
  // Cancel or an empty choice gives nullopt.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

void TWndScripts::ExecuteSelected() {
  const TScript* selected = SelectedScript();
  if (!selected) return;
  // The work below reads this local copy, not the engine's entry.
  const TScript script = *selected;
  // A cancelled dialog still runs the script; Param keeps what it held.
  std::optional<std::string> param;
  if (script.Opener) param = AskOpenFile();
  auto work = [this, &script, &param] {
    TPlot* plot = m_services.CurrentPlot ? m_services.CurrentPlot() : nullptr;
    // Without a current plot nothing runs and no error is reported.
    if (!plot) return;
    TPyScriptHost& host = m_engine.Host();
    if (m_actShowOutput->isChecked()) {
      QWidget* owner = parentWidget();
      // The engine hands the output over on this thread while it waits for the script.
      host.SetOutput([owner](std::string_view text) {
        // Named is called for each piece, so a log window closed between pieces is made again.
        TWndLog::Named(kOutputWindow, owner)->AddText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
      });
      // Made now, hidden: it shows itself when the script writes.
      TWndLog::Named(kOutputWindow, owner);
    } else {
      host.SetOutput(nullptr);
    }
    m_engine.RunScript(script, *plot, param, m_services.Progress);
  };
  // With RunCommand the work runs as a command; without it, the work runs directly here.
  if (m_services.RunCommand) m_services.RunCommand(work);
  else work();
}

void TWndScripts::ReportError(const std::string& message) {
  if (m_actShowOutput->isChecked()) {
    TWndLog* log = TWndLog::Named(kOutputWindow, parentWidget());
    QString text = QString::fromStdString(Txt("Script_Err")) + QStringLiteral("\n") + QString::fromStdString(message) +
                   QStringLiteral("\n");
    // A newline is put first when the log has text that does not end in one, so the error starts
    // on its own line. For example, output "done" then an error gives "done\n" + Script_Err + "\n"
    // + message + "\n".
    if (!log->Box()->toPlainText().isEmpty() && !log->Box()->toPlainText().endsWith(QLatin1Char('\n')))
      text.prepend(QLatin1Char('\n'));
    log->AddText(text);
    log->show();
  } else if (m_services.ShowError) {
    m_services.ShowError(message);
  }
}

bool TWndScripts::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      ExecuteSelected();
      // Returning true keeps the key from reaching the list.
      return true;
    }
    if (key->key() == Qt::Key_F1) {
      OpenHelpTopic("scripts.html");
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace curvella::ui

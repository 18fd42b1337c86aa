// A small world for driving the real main window: its own settings file in a
// temporary folder, program-wide objects, and prompts that record every box
// and answer as the test says.
#pragma once

#include <deque>
#include <ostream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "core/model/plot.h"
#include "support/temp_dir.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace curvella::ui::test {

class TFakePrompts : public IWindowPrompts {
public:
  std::vector<std::string> Questions, Errors, Infos, Inputs;
  bool YesNo = true;
  TAnswer YesNoCancelAnswer = TAnswer::No;
  std::optional<std::string> InputAnswer;
  // Called as a question, error or information box would come up.
  std::function<void()> OnBox;

  bool AskYesNo(const std::string& text) override {
    Box();
    Questions.push_back(text);
    return YesNo;
  }
  void ShowError(const std::string& text) override {
    Box();
    Errors.push_back(text);
  }
  void ShowInfo(const std::string& text) override {
    Box();
    Infos.push_back(text);
  }
  void Box() const {
    if (OnBox) OnBox();
  }
  std::optional<std::string> InputText(const std::string& prompt, const std::string&) override {
    Inputs.push_back(prompt);
    return InputAnswer;
  }
  std::optional<TFileChoice> AskOpenProject(const std::string&, int) override { return std::nullopt; }
  std::optional<TFileChoice> AskSaveProject(const std::string&, int, const std::string&) override {
    return std::nullopt;
  }
  TAnswer AskYesNoCancel(const std::string& text) override {
    Questions.push_back(text);
    return YesNoCancelAnswer;
  }
  size_t BoxCount() const { return Questions.size() + Errors.size() + Infos.size() + Inputs.size(); }
};

// Runs the event loop for a while (timers, deferred deletes).
inline void Pump(int ms = 0) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (t.elapsed() < ms);
}

// Acts on the next modal dialog as soon as it is up (then the caller's exec returns).
// The watching timer is returned, for a caller that expects no dialog to delete it.
inline QTimer* OnNextDialog(std::function<void(QDialog*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(dlg);
    }
  });
  timer->start(10);
  return timer;
}

class TWindowWorld {
public:
  explicit TWindowWorld(const std::string& settingsText = "") {
    if (!settingsText.empty()) Dir.Write("curvella.ini", settingsText);
  }
  ~TWindowWorld() { Stop(); }

  std::string SettingsFile() const { return (Dir.Path() / "curvella.ini").string(); }

  TwndCurvellaMain& Start(QStringList args = {}) {
    TAppPaths paths;
    paths.ProgramDir = Dir.Path().string();
    paths.ProgramFile = (Dir.Path() / "curvella").string();
    paths.SettingsFile = SettingsFile();
    App = std::make_unique<TAppContext>(paths);
    Window = std::make_unique<TwndCurvellaMain>(*App, std::move(args), &Prompts);
    Window->show();
    Pump(260);  // past the start-up timer, however late a loaded machine fires it
    QElapsedTimer waited;
    waited.start();
    while (Window->StartupPending() && waited.elapsed() < 10000) Pump(20);
    return *Window;
  }
  // Destroys the window (settings are written) and the program objects.
  void Stop() {
    Window.reset();
    Pump();
    App.reset();
  }

  TwndCurvellaMain& W() { return *Window; }
  TPlot& Plot() { return *Window->CurrentPlot(); }
  IChartPage& Page() { return *Window->CurrentPage(); }

  // A graph with n points y = k * x, added as the add-files flow would.
  TGraph* AddGraph(const std::string& title, int n = 5, double k = 1.0) {
    auto x = std::make_unique<TValueArray>(), y = std::make_unique<TValueArray>();
    for (int i = 0; i < n; ++i) {
      x->push_back(i);
      y->push_back(k * i);
    }
    auto params = std::make_unique<TGraphAppendParams>(x.get(), y.get(), title + ".txt", title);
    TGraph* g = Plot().AddGraph(std::move(params), nullptr);
    m_keep.push_back(std::move(x));
    m_keep.push_back(std::move(y));
    return g;
  }

  curvella::test::TTempDir Dir;
  TFakePrompts Prompts;
  std::unique_ptr<TAppContext> App;
  std::unique_ptr<TwndCurvellaMain> Window;

private:
  std::vector<std::unique_ptr<TValueArray>> m_keep;
};

}  // namespace curvella::ui::test

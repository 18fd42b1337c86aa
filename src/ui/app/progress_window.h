// The desktop program's side of long work: a progress window with Cancel that
// appears only when the work goes on for a while, and keeps the program's
// windows painted while it runs.
#pragma once

#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QPointer>

#include "core/base/progress.h"
#include "ui/app/qt_prompts.h"

class QProgressDialog;
class QWidget;

namespace curvella::ui {

class TProgressWindow : public IProgress {
public:
  explicit TProgressWindow(QWidget* parent);
  ~TProgressWindow() override;

  // One user command. The window closes when the outermost one ends; a
  // cancel holds until then, so every later step of that command stops too.
  void BeginOperation();
  void EndOperation();
  bool Showing() const { return m_dialog != nullptr; }
  // Events are being handled from inside long work: no command may start,
  // not even one queued before the work began.
  bool InsideWork() const { return m_insideWork; }
  // Takes the window down before a message box; a later step brings it back.
  void Hide();

  void Start(const std::string& text, std::uint64_t total) override;
  void Step(std::uint64_t done) override;
  // After Cancel, while work elsewhere stops: a window with the text and no
  // Cancel, the program repainted, no command let in.
  void Wait(const std::string& text) override;

  // Work shorter than this shows no window (tests set 0).
  int ShowDelayMs = 400;
  QProgressDialog* Dialog() const;

private:
  void Update(std::uint64_t done);
  void MakeDialog(bool cancel);

  QPointer<QWidget> m_parent;
  std::unique_ptr<QProgressDialog> m_dialog;
  QElapsedTimer m_since;   // from the first stage of the command
  QElapsedTimer m_update;  // from the last repaint
  std::string m_text;
  std::uint64_t m_total = 0;
  int m_depth = 0;
  bool m_cancelled = false;
  bool m_insideWork = false;
  bool m_waiting = false;  // the window is Wait's
};

// The window's boxes and file dialogs, with the progress window taken down
// before each: a question must not sit under "Reading ..." of work that waits.
class TProgressAwarePrompts : public IWindowPrompts {
public:
  TProgressAwarePrompts(IWindowPrompts& inner, TProgressWindow& progress) : m_inner(inner), m_progress(progress) {}
  void ShowInfo(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  std::optional<std::string> InputText(const std::string& prompt, const std::string& initial) override;
  std::optional<TFileChoice> AskOpenProject(const std::string& folder, int filterIndex) override;
  std::optional<TFileChoice> AskSaveProject(const std::string& folder, int filterIndex,
                                            const std::string& initialName) override;
  TAnswer AskYesNoCancel(const std::string& text) override;
  bool AskReplaceFile(const std::string& fileName) override;
  bool AskReplaceReadOnly(const std::string& fileName) override;

private:
  IWindowPrompts& m_inner;
  TProgressWindow& m_progress;
};

// Runs one command inside BeginOperation / EndOperation.
class TProgressOperation {
public:
  explicit TProgressOperation(TProgressWindow& w) : m_w(w) { m_w.BeginOperation(); }
  ~TProgressOperation() { m_w.EndOperation(); }
  TProgressOperation(const TProgressOperation&) = delete;
  TProgressOperation& operator=(const TProgressOperation&) = delete;

private:
  TProgressWindow& m_w;
};

}  // namespace curvella::ui

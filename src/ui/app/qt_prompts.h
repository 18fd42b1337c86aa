// The questions, error boxes and file dialogs that the model and the project
// commands ask for, shown as real Qt dialogs with the program's caption and
// the translated Yes/No/Cancel texts.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QWidget>

#include "core/model/project_commands.h"
#include "core/model/user_prompts.h"

namespace curvella::ui {

inline const QString kAppTitle = QStringLiteral("Curvella");

QString Qs(const std::string& s);
std::string Ss(const QString& s);
// A translated text constant as a QString, "\r\n" made plain line breaks.
QString TxtQ(std::string_view name);

// Message boxes with the program caption; the buttons carry the text table's words.
bool AskYesNo(QWidget* parent, const QString& text);
TAnswer AskYesNoCancel(QWidget* parent, const QString& text);
void ShowErrorBox(QWidget* parent, const QString& text);
void ShowInfoBox(QWidget* parent, const QString& text);

// Qt filter text from the program's "Text|*.ext|Text|*.ext" form.
QString QtFilter(const std::string& pipeFilter);

// Makes a save dialog add the extension of the filter in use ("*.cprjz" gives
// "cprjz") to a name typed without one, so that its overwrite question is
// about the name the file will have.
void FollowFilterSuffix(QFileDialog& dialog);

// Every box the main window shows goes through this, so tests can answer.
class IWindowPrompts : public IUserPrompts, public IProjectDialogs {
public:
  virtual void ShowInfo(const std::string& text) = 0;
};

// The text of the box that says a feature is not available yet.
std::string NotAvailableText(const std::string& feature);

class TQtUserPrompts : public IWindowPrompts {
public:
  explicit TQtUserPrompts(QWidget* parent) : m_parent(parent) {}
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
  QWidget* m_parent;
};

}  // namespace curvella::ui

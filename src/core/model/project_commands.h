// Open, Save, Save As and the save request of a project, with the file
// dialogs and the question behind an interface the desktop program implements.
#pragma once

#include <optional>
#include <string>

#include "core/settings/atomic_file.h"

namespace curvella {

class TPlots;
class TPlot;
class TPreferences;

struct TFileChoice {
  std::string FileName;
  int FilterIndex = 1;  // 1 plain, 2 compressed
};

enum class TAnswer { Yes, No, Cancel };

class IProjectDialogs {
public:
  virtual ~IProjectDialogs() = default;
  // Filter Proj_FileFilter, default extension "cprj"; nullopt when cancelled.
  virtual std::optional<TFileChoice> AskOpenProject(const std::string& folder, int filterIndex) = 0;
  virtual std::optional<TFileChoice> AskSaveProject(const std::string& folder, int filterIndex,
                                                    const std::string& initialName) = 0;
  virtual TAnswer AskYesNoCancel(const std::string& text) = 0;
  // Whether an existing file may be replaced, asked when the dialog's choice
  // got its extension afterwards (Dlg_ReplaceFile).
  virtual bool AskReplaceFile(const std::string& fileName);
  // Whether a read-only file may be replaced all the same (Dlg_ReplaceReadOnly).
  virtual bool AskReplaceReadOnly(const std::string& fileName);
};

// How a save may treat the file: Refuse for a file that is not read-only,
// Replace once the user agreed to replace a read-only one, nullopt when not.
std::optional<TWriteProtected> ReadOnlyPermission(IProjectDialogs& dialogs, const std::string& fileName);

class TProjectCommands {
public:
  TProjectCommands(TPlots& plots, TPreferences& prefs, IProjectDialogs& dialogs)
      : m_plots(plots), m_prefs(prefs), m_dialogs(dialogs) {}

  // Each returns whether the user went through with it.
  bool Open();
  // The whole project (plot null) or one diagram; a new project asks for a name.
  bool Save(const TPlot* plot = nullptr);
  bool SaveAs(const TPlot* plot = nullptr);
  // Whether the caller may replace the project (Yes saves first).
  bool SaveRequest();

private:
  void Remember(const TFileChoice& choice);

  TPlots& m_plots;
  TPreferences& m_prefs;
  IProjectDialogs& m_dialogs;
};

}  // namespace curvella

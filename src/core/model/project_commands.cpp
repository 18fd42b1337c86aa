/*
 * Runs the project's Open, Save, Save As and save-before-replace commands. Each asks the user
 * through IProjectDialogs and remembers the chosen folder and filter in the preferences. The
 * reading or writing itself is left to LoadProject and WriteProjectFile. Save of a never-saved
 * project falls back to SaveAs, and SaveRequest's Yes falls to Save. Only a whole-project save
 * takes the new name and form into TPlots and calls ProjectSaved; saving one diagram leaves the
 * project's own file state as it was.
 */
#include "core/model/project_commands.h"

#include <filesystem>

#include "core/base/save_name.h"
#include "core/base/texts.h"
#include "core/model/plots.h"
#include "core/model/project_file.h"
#include "core/settings/preferences.h"

namespace curvella {

bool IProjectDialogs::AskReplaceFile(const std::string& fileName) {
  return AskYesNoCancel(TxtFmt("Dlg_ReplaceFile", {fileName})) == TAnswer::Yes;
}

bool IProjectDialogs::AskReplaceReadOnly(const std::string& fileName) {
  return AskYesNoCancel(TxtFmt("Dlg_ReplaceReadOnly", {fileName})) == TAnswer::Yes;
}

std::optional<TWriteProtected> ReadOnlyPermission(IProjectDialogs& dialogs, const std::string& fileName) {
  // A file that is not write-protected needs no question, and the writer gets Refuse.
  if (!IsWriteProtected(fileName)) return TWriteProtected::Refuse;
  // Declining gives nullopt, which every caller here treats as the user backing out.
  if (!dialogs.AskReplaceReadOnly(fileName)) return std::nullopt;
  return TWriteProtected::Replace;
}

void TProjectCommands::Remember(const TFileChoice& choice) {
  m_prefs.ProjectOpenFilter = choice.FilterIndex;
  // The chosen file's folder becomes the starting folder of the next open or save dialog.
  m_prefs.ProjectOpenCurDir = std::filesystem::path(choice.FileName).parent_path().string();
}

bool TProjectCommands::Open() {
  auto choice = m_dialogs.AskOpenProject(m_prefs.ProjectOpenCurDir, m_prefs.ProjectOpenFilter);
  if (!choice) return false;
  Remember(*choice);
  // The form is taken from the extension, not from the filter index, so a ".cprjz" chosen under
  // the plain filter still reads as compressed.
  LoadProject(m_plots, choice->FileName, IsCompressedName(choice->FileName));
  return true;
}

bool TProjectCommands::Save(const TPlot* plot) {
  // A new project has no file of its own yet, so the name must be asked for.
  if (m_plots.IsNew) return SaveAs(plot);
  const auto permission = ReadOnlyPermission(m_dialogs, m_plots.FileName);
  if (!permission) return false;
  WriteProjectFile(m_plots, plot, m_plots.FileName, m_plots.Compressed, *permission);
  // Only a whole-project save is announced; writing one diagram to the project's file is not.
  if (!plot) m_plots.ProjectSaved();
  return true;
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent fails with an error code when either file does not exist yet; then the normalised
  // absolute paths are compared instead, so "dir/../p.cprj" and "p.cprj" run from the same folder
  // count as the same file.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal();
}

}  // namespace

bool TProjectCommands::SaveAs(const TPlot* plot) {
  const std::filesystem::path own(m_plots.FileName);
  // For a new project the name may be empty, which gives an empty initial name.
  const std::string initial = own.stem().string();
  // A saved project's neighbours are where its diagrams most likely belong.
  const std::string folder = !m_plots.IsNew && own.has_parent_path() ? own.parent_path().string() : m_prefs.ProjectOpenCurDir;
  auto choice = m_dialogs.AskSaveProject(folder, m_prefs.ProjectOpenFilter, initial);
  if (!choice) return false;
  // The form must be the one the name will be opened as.
  const TProjectSaveName target = ProjectSaveName(choice->FileName, choice->FilterIndex);
  // Only saving a single diagram onto the saved project's own file needs this warning.
  const bool overProject = plot && !m_plots.IsNew && SameFile(target.FileName, m_plots.FileName);
  const bool readOnly = IsWriteProtected(target.FileName);
  if (overProject) {
    // No and Cancel both abandon the save.
    if (m_dialogs.AskYesNoCancel(TxtFmt("Proj_SaveDiagramOverProject", {target.FileName})) != TAnswer::Yes)
      return false;
  } else if (!readOnly && ReplaceQuestionNeeded(choice->FileName, target.FileName) &&
             !m_dialogs.AskReplaceFile(target.FileName)) {
    return false;
  }
  // A read-only file gets its own question, which also stands for the plain one.
  const std::optional<TWriteProtected> permission =
      readOnly ? ReadOnlyPermission(m_dialogs, target.FileName) : TWriteProtected::Refuse;
  if (!permission) return false;
  Remember(*choice);
  if (plot) {
    // One diagram goes to the chosen file; the project keeps its own file.
    WriteProjectFile(m_plots, plot, target.FileName, target.Compressed, *permission);
    // Its file now lacks the other diagrams: Exit must ask again.
    if (overProject) m_plots.Modified = true;
    return true;
  }
  // The file is written before the project's name and form change, so a write that throws leaves
  // the project pointing at its old file.
  WriteProjectFile(m_plots, nullptr, target.FileName, target.Compressed, *permission);
  m_plots.IsNew = false;
  m_plots.Compressed = target.Compressed;
  m_plots.FileName = target.FileName;
  m_plots.ProjectSaved();
  return true;
}

bool TProjectCommands::SaveRequest() {
  // Nothing unsaved, so the caller may go ahead without a question.
  if (!m_plots.Modified) return true;
  const std::string text = m_plots.IsNew ? Txt("Proj_SaveReq1") : TxtFmt("Proj_SaveReq", {m_plots.FileName});
  switch (m_dialogs.AskYesNoCancel(text)) {
    case TAnswer::Cancel: return false;
    case TAnswer::No: return true;
    // Save's result is passed on, so cancelling the Save As dialog of a new project also stops the
    // caller.
    case TAnswer::Yes: return Save(nullptr);
  }
  // Reached only for a value outside the three answers.
  return false;
}

}  // namespace curvella

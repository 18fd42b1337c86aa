/*
 * Reads and writes a chart's format as an XML document or an INI file, and handles what follows a
 * choice in the format file dialogs or the recent list. On save, the file extension picks the
 * encoding; on load, HoldsXml sniffs the file's first bytes, so a file can be read back whatever
 * it is named. XML loads go through ReadSettingsDocument, and each failure there is rewrapped in
 * one error naming the file. Before loading or saving, the dialog helpers store the chosen folder
 * and filter in the forms settings, and they call the settings hook only after the file operation
 * returns normally.
 */
#include "core/chart/format_files.h"

#include <pugixml.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/base/error.h"
#include "core/base/file_read.h"
#include "core/base/save_name.h"
#include "core/base/xml_writer.h"
#include "core/chart/chart_xml.h"
#include "core/chart/chart_xml_parts.h"
#include "core/settings/atomic_file.h"
#include "core/settings/prop_saver.h"

namespace curvella {

namespace fs = std::filesystem;

namespace {

bool IsFile(const std::string& fileName) {
  // The error_code overload keeps a missing path or an unreadable folder from throwing; either
  // just gives false, as does an empty name.
  std::error_code ec;
  return !fileName.empty() && fs::is_regular_file(fs::path(fileName), ec);
}

// "dir/f.ini" gives "dir"; a bare name gives "".
std::string FolderOf(const std::string& fileName) { return fs::path(fileName).parent_path().string(); }

bool HasXmlExtension(const std::string& fileName) {
  std::string ext = fs::path(fileName).extension().string();
  // Lowercasing makes "A.XML" match; ".xmlx" or no extension does not.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".xml";
}

// What the file holds decides how it is read, not its name or the filter
// chosen: an XML document starts with "<" (after a byte-order mark and
// blanks); anything else is taken as INI. Files that are not plain files are
// left to the reader chosen by name, which refuses them with its own words.
bool HoldsXml(const std::string& fileName) {
  // Missing paths, directories and pipes fall back to the name, since reading their head could
  // block or fail.
  if (!IsFile(fileName)) return HasXmlExtension(fileName);
  std::ifstream in(fileName, std::ios::binary);
  char head[512];
  // Only the first 512 bytes are looked at; a short file gives a shorter view through gcount.
  in.read(head, sizeof head);
  std::string_view text(head, static_cast<size_t>(in.gcount()));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // UTF-16 text: the INI reader decodes it, and XML settings are never written so.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return false;
  // An empty file or one holding only blanks in its head has no '<', so it is read as INI.
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

void ReadSettingsDocument(const std::string& fileName, TChart& chart) {
  const std::string text = ReadWholeFile(fileName, TPipeUse::Refuse);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kChartXmlParseFlags);
  if (!parsed) throw ECurvellaError::Plain(parsed.description());
  // Only top-level elements are checked, so a declaration or comment before the root is passed
  // over; the first element named PlotSettings is used.
  for (pugi::xml_node n : doc.children()) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == kPlotSettingsRoot) {
      ReadChartSettings(n, chart);
      return;
    }
  }
  throw ECurvellaError::Plain("No plots root node");
}

}  // namespace

// ===========================================================================
// XML
// ===========================================================================

std::string ChartSettingsFileText(const TChart& chart) {
  std::string text;
  // The writer hands its output in chunks to the lambda, which appends them to text by reference.
  TXmlWriter w([&text](std::string_view chunk) { text.append(chunk); });
  // The order gives the document layout: declaration, root element, chart content, then the
  // document end.
  w.Declaration();
  w.StartElement(kPlotSettingsRoot);
  WriteChartSettings(w, chart);
  w.EndDocument();
  return text;
}

void SaveChartSettingsFile(const std::string& fileName, const TChart& chart, TWriteProtected protectedFile) {
  ReplaceFileContents(fileName, ChartSettingsFileText(chart), protectedFile);
}

void LoadChartSettingsFile(const std::string& fileName, TChart& chart) {
  try {
    ReadSettingsDocument(fileName, chart);
  } catch (const std::exception& e) {
    throw ECurvellaError("TChart_WrongXMLFile", {fileName, e.what()});
  }
}

// ===========================================================================
// INI
// ===========================================================================

void SaveChartIniFile(const std::string& fileName, const TChart& chart, TWriteProtected protectedFile) {
  TPropSaver ini(fileName, false);
  // The sections are written into the saver first and reach the disk only at Save, which takes the
  // read-only choice.
  WriteChartIni(ini, chart);
  ini.Save(protectedFile);
}

void LoadChartIniFile(const std::string& fileName, TChart& chart, TTextLoadOptions options) {
  // A missing file returns silently; this is what makes RestoreDefaultDiagramFormat do nothing
  // when there is no default file.
  if (!IsFile(fileName)) return;
  const TPropSaver ini(fileName, true);
  ReadChartIni(ini, chart, options);
}

// ===========================================================================
// Default format
// ===========================================================================

std::string DefaultDiagramFormatPath(const std::string& settingsFile, const std::string& programFile) {
  const fs::path program = fs::path(programFile);
  // Example: settings file "/home/u/cfg/app.ini" and program "/opt/app/curvella" give
  // "/home/u/cfg/curvella.def"; with no settings file, the result is "/opt/app/curvella.def".
  const fs::path folder = settingsFile.empty() ? program.parent_path() : fs::path(settingsFile).parent_path();
  fs::path name = program.filename();
  // A program extension is replaced, not extended: "curvella.exe" becomes "curvella.def".
  name.replace_extension(kDefaultFormatExtension);
  return (folder / name).string();
}

void SaveDefaultDiagramFormat(const std::string& defaultFile, const TChart& chart, TWriteProtected protectedFile) {
  SaveChartIniFile(defaultFile, chart, protectedFile);
}

void RestoreDefaultDiagramFormat(const std::string& defaultFile, TChart& chart, TTextLoadOptions options) {
  LoadChartIniFile(defaultFile, chart, options);
}

// ===========================================================================
// Dialog choices and the recent list
// ===========================================================================

std::string DiagramFormatSaveName(const std::string& chosen, int filterIndex) {
  return WithKnownExtension(chosen, {".ini", ".xml"}, filterIndex == kXmlFormatFilterIndex ? ".xml" : ".ini");
}

void SaveDiagramFormatChosen(TChartFormsSettings& settings, const std::string& fileName, int filterIndex,
                             const TChart& chart, TWriteProtected protectedFile) {
  // Folder and filter are stored before the save, so they stay remembered even when the save
  // throws.
  settings.CurDirWorkspace = FolderOf(fileName);
  settings.WorkspaceFilter = filterIndex;
  if (HasXmlExtension(fileName)) SaveChartSettingsFile(fileName, chart, protectedFile);
  else SaveChartIniFile(fileName, chart, protectedFile);
  // The hook is reached only after a save that did not throw.
  if (settings.OnFormatSaved) settings.OnFormatSaved(fileName);
}

void LoadDiagramFormatChosen(TChartFormsSettings& settings, const std::string& fileName, int filterIndex,
                             TChart& chart) {
  settings.CurDirWorkspace = FolderOf(fileName);
  settings.WorkspaceFilter = filterIndex;
  // The file's content, not filterIndex, decides the reader here; the filter index is only
  // remembered.
  if (HoldsXml(fileName)) LoadChartSettingsFile(fileName, chart);
  else LoadChartIniFile(fileName, chart, LoadAllTexts);
  if (settings.OnFormatLoaded) settings.OnFormatLoaded(fileName);
}

void LoadRecentDiagramFormat(const std::string& fileName, TChart& chart) {
  // Existence is checked first because LoadChartIniFile would otherwise return silently on a
  // vanished file.
  if (!IsFile(fileName)) throw ECurvellaError("Err_FileNotFound", {fileName});
  if (HoldsXml(fileName)) LoadChartSettingsFile(fileName, chart);
  else LoadChartIniFile(fileName, chart, LoadAllTexts);
}

}  // namespace curvella

// Built-in English texts of every text constant: the default language, and the
// list of names a language file may translate.
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/base/texts.h"

namespace curvella {

namespace {

// One built-in text. The name is the key that Txt, language files and TextConstantNames use; it
// views a string literal, which lives for the whole program, so the views that Index and
// TextConstantNames hand out never dangle.
struct TEntry {
  std::string_view name;
  // The English wording, often a format: printf-like placeholders (%s, %d, %g) in the form
  // FormatText reads, or numbered ones ({0}, {1}) in the form FormatNumbered reads, with "\r\n"
  // for line breaks.
  std::string text;
};

// Language files key on the names, so a name keeps its old spelling
// (EscUnkownName) while the English text may be corrected.
const std::vector<TEntry>& Table() {
  // Built on the first call and kept for the program's life; C++ runs this construction once, even
  // when several threads make the first call together. Index keeps pointers to the text members of
  // these entries, so the vector is const and is never resized or reordered after it is made.
  // Lookups go by name, so the order of entries only changes the order TextConstantNames reports.
  // Proj_FileFilter, Shortcuts_FileFilter and TChart_ConfigFilter hold "description|pattern" pairs
  // joined by '|'.
  static const std::vector<TEntry> table = {
      // Action categories of the keyboard setup window.
      {"ActnCtgr_Add", "Add"},
      {"ActnCtgr_All", "(All)"},
      {"ActnCtgr_Diagram", "Diagram"},
      {"ActnCtgr_Edit", "Edit"},
      {"ActnCtgr_Find", "Find"},
      {"ActnCtgr_Format", "Format"},
      {"ActnCtgr_Graph", "Graph"},
      {"ActnCtgr_Help", "Help"},
      {"ActnCtgr_Limits", "Limits"},
      {"ActnCtgr_Modify", "Modify"},
      {"ActnCtgr_Plot", "Plot"},
      {"ActnCtgr_Project", "Project"},
      {"ActnCtgr_Scripting", "Scripting"},
      {"ActnCtgr_Tools", "Tools"},

      // Bug report, update check, about box.
      {"Bug_Msg",
       "Please write a short error description here.%0D%0AIf the error is connected to a specific "
       "project or graph file, please attach that file to the email."},
      {"Update_Available",
       "Curvella v.%d.%d.%d.%d is now available.\r\n"
       "You are using the version %d.%d.%d.%d at this time.\r\n\r\n"
       "Would you like to visit the download page?"},
      {"Update_NoNew", "You are using the latest version of Curvella."},
      {"Update_NoUrl", "Could not download update info from the program website."},
      {"Version", "Version: %s"},
      {"Version_Build", "Build %s from %s"},

      // Clipboard.
      {"Clipbrd_NoTrueData", "Clipboard does not contain data in an appropriate format"},
      {"Info_ImageCopied", "Image has been copied to the clipboard"},

      // File and folder dialogs.
      {"Dlg_OpenFolder", "Add graphs from folder"},
      {"Dlg_OpenGraphs", "Add graphs"},
      {"Dlg_OpenTable", "Add table"},
      {"Filter_All", "All files"},
      {"Filter_AllData", "All data files"},
      {"Filter_AllCSV", "All text data files"},
      {"Filter_CSV", "Data files with separators"},
      {"Filter_Dag", "Dagatron counter files"},
      {"Filter_DAT", "Data files"},
      {"Filter_OO", "Analyzer Ocean Optics HR2000 files"},
      {"Filter_RS", "Analyzer Rohde&Schwarz files"},
      {"Filter_TXT", "Text files"},

      // Title input boxes.
      {"EnterText_GraphTitle", "Enter new graph title"},
      {"EnterText_PlotTitle", "Enter new diagram title"},
      {"EnterText_PlotTitleNew", "Enter title for new plot"},

      // Reading errors.
      {"Err_FileNotFound", "File \"%s\" not found"},
      {"Help_NotShown",
       "No program to show the help page was found (is a web browser set up?).\r\n\r\nThe page is:\r\n%s"},
      {"Help_NotShownTitle", "Help"},
      {"Err_FileTryNext", "Try to open remaining files?"},
      {"Err_IllegalChar", "Illegal symbol in input data (the data may be binary)."},
      {"Err_NoRSSetFile", "Unable to find a graph settings file %s"},
      {"Err_ReadData", "Error while reading data from %s"},
      {"Err_RSUnknownVersion",
       "Could not automatically determine the version of the analyzer file.\r\n"
       "Try to set one of the predefined version numbers manually: "
       "0 - Auto, 1 - FSE 40GHz, 2 - FSE 3GHz.\r\n"
       "(Parameter RSFileVersion in main section of program configuration file)."},
      {"Err_TooFewPoints", "%s\r\n\r\nToo few points for plotting."},
      // Our own: a floating-point fault (named with the operation and the graph); graphs
      // combined by X whose X values run in no order.
      {"Err_OperationFault", "%s of \"%s\": %s"},
      {"Err_FpDivByZero", "Floating point division by zero"},
      {"Err_FpInvalidOp", "Invalid floating point operation"},
      {"Err_FpOverflow", "Floating point overflow"},
      {"Err_XNotSorted", "X values of graph \"%s\" must be in ascending or descending order."},
      // Our own: an analyser trace or settings file shorter than the offsets read.
      {"Err_RSShortFile", "File %s is too short for an analyzer trace."},
      // Our own: files that are not plain files, and text encodings that can not be read.
      {"Err_NotRegularFile", "Cannot open file \"%s\". It is not a regular file."},
      {"Err_FifoNoReader", "Cannot write file \"%s\". No program reads from this pipe."},
      // Our own: saves that must not, or cannot, replace the file the usual way.
      {"Err_FileReadOnly", "Cannot write file \"%s\". The file is read-only."},
      {"Err_SaveNoNewFile", "Cannot write file \"%s\". No new file can be made in the folder \"%s\": %s."},
      {"Err_SaveNotInPlace",
       "Cannot write file \"%s\". No new file can be made in the folder \"%s\" (%s), and the file itself cannot be "
       "written: %s."},
      {"Err_SaveNoScratch",
       "Cannot write file \"%s\". No new file can be made in the folder \"%s\" (%s), and the temporary folder "
       "\"%s\" cannot hold the copies that writing it in place needs: %s."},
      {"Err_SaveInPlace", "Cannot write file \"%s\" in place: %s. The file is as it was."},
      {"Err_SaveInPlaceKept", "Cannot write file \"%s\" in place: %s. Its old content is kept in \"%s\"."},
      {"Err_PipeTooLong", "Cannot read file \"%s\". More than %d MB came through the pipe."},
      {"Err_NumberTooLarge",
       "\"%s\" is too large for a 64-bit floating point value (at most 1.7976931348623157E308 either way)."},
      {"Err_Utf32Text", "File %s is written in UTF-32, which can not be read. Save it as UTF-8 text."},
      // Our own: a settings file that could not be read is kept aside, or left as it is.
      {"Err_SettingsUnreadable",
       "The settings file \"%s\" could not be read:\r\n\r\n%s\r\n\r\n"
       "The program goes on with default settings and leaves the file unchanged."},
      {"Err_SettingsKeptAside",
       "The settings file \"%s\" could not be read:\r\n\r\n%s\r\n\r\n"
       "The program goes on with default settings and saves them there; the file as it was is kept as \"%s\"."},
      {"Err_SettingsNoSection", "The file holds settings lines but no [section] line."},
      // Our own: a save name that got its extension after the file dialog.
      {"Dlg_ReplaceFile", "File \"%s\" already exists.\r\n\r\nReplace it?"},
      {"Dlg_ReplaceReadOnly", "File \"%s\" is read-only.\r\n\r\nReplace it anyway?"},
      // Our own: the progress window of long reads and writes.
      {"Progress_ReadFile", "Reading %s"},
      {"Progress_LoadProject", "Loading %s"},
      {"Progress_SaveProject", "Saving %s"},
      {"Progress_Compute", "Computing %s"},
      // Our own: printing that did not happen is reported, not announced as sent.
      {"TChart_PrintFailed", "The diagram could not be printed on \"%s\"."},
      // Our own: a logarithmic axis whose lines have no value above zero says so in the plot area.
      {"TChart_NoPositiveX", "No positive X values to show on a logarithmic axis"},
      {"TChart_NoPositiveY", "No positive Y values to show on a logarithmic axis"},

      // Expression evaluator.
      {"EscCodeLine", "Error in line:"},
      {"EscFormulaExpected", "Expression expected after assignment sign"},
      {"EscIdentExpected", "Identifier expected before assignment sign"},
      {"EscIllegalChar", "Illegal character in input string"},
      {"EscNoAssignment", "No assignment operation in line"},
      {"EscTooLongExpr", "Too long number or symbolic name"},
      {"EscUnkownName", "Unknown variable or constant"},
      {"EscUnsupportedFunc", "Unsupported function"},
      {"EscWrongExprFunc", "Syntax error in nested function"},
      {"EscWrongIdent", "Wrong identifier"},
      {"EscWrongNumberStr", "Wrong number string"},
      {"EscWrongOpSequence", "Illegal operations sequence"},

      // Formula window and parameter dialogs.
      {"FormulaEditor_Add", "Add Formula"},
      {"FormulaEditor_Edit", "Edit Formula"},
      {"FormulaErr_EmptyY",
       "Expression for Y is not set. Check if you have \"Y=...\" statement in your formula code."},
      {"FormulaErr_AtX", "The formula cannot be computed at X = %s: %s"},
      {"Formula_OK", "Formula is written correctly."},
      {"Formula_UnaryPower",
       "%s is %s here: a minus sign before a value is taken before the power. For the negative of the power "
       "write %s."},
      {"Formula_AddAnyway", "Add the graph as it is?"},
      {"Func_Flip", "Flip"},
      {"Func_Inverse", "Inverse"},
      {"ParamErr_WrongFloat", "\"%s\" is not a valid number."},
      // Our own: a range or a point count outside what can be computed.
      {"ParamErr_PointCount", "Number of points (%g) must be from 2 to %d."},
      {"ParamErr_Tau0Positive",
       "The measurement interval (tau0) must be greater than zero. Leave it empty to take it from the X values."},
      {"ParamErr_NoTau0", "X values of %s do not advance. Enter the measurement interval (tau0)."},
      // Our own: the axis titles of a variance diagram.
      {"Variance_AxisTau", "τ, s"},
      {"Variance_AxisSigma", "σ(τ)"},
      // Our own: curve fitting.
      {"Progress_Fit", "Fitting"},
      {"Fit_ErrNoParams", "The model has no parameter to fit."},
      {"Fit_ErrNoStart", "No start value for parameter %s."},
      {"Fit_ErrUnknownParam", "%s is not a parameter of the model (or is given twice)."},
      {"Fit_ErrTooFewPoints", "%d parameters cannot be fitted to %d points."},
      {"Fit_ErrRandom", "A model with random numbers cannot be fitted."},
      {"Fit_ErrZeroWeight", "Weights 1/Y and 1/Y² need Y different from zero (X = %s)."},
      {"Fit_ErrStartFault",
       "The model cannot be evaluated at X = %s with the start values. Change the start values or the model."},
      {"Fit_ErrSingular",
       "The data cannot tell these parameters apart: %s. Fix one of them, change the start values or the model."},
      {"Fit_NotConverged", "The fit did not converge in %d iterations."},
      {"ParamErr_WrongStep",
       "Wrong step value: %g.\r\n\r\n"
       "Step must be greater than zero but less than the range between minimum and maximum (%g)."},
      {"ParamErr_ZeroNormFactor", "Normalizing factor can not be zero"},
      {"ParamErr_ZeroRange", "Range can not be zero (Min = Max)."},
      {"Param_Arbitrary", "Arbitrary value"},
      {"Param_Max", "Max"},
      {"Param_Min", "Min"},
      {"Param_Minus", "Minus"},
      {"Param_Plus", "Plus"},

      // Open-table window.
      {"frmOpenTable_ButtonHint", "Delete graph"},
      {"frmOpenTable_EditHint", "Graph title"},

      // Graphs and diagrams.
      {"Graph_DeleteConfirm", "Removing graphs:\r\n\r\n%s\r\n\r\nConfirm?"},
      {"Graph_NoFormula", "Graph \"%s\" was not created from a formula and has no linked data source."},
      {"Graph_SourceNoFile", "Graph \"%s\" was not created from a file, or its file has been deleted."},
      {"Viewer_NotStarted", "Could not start the viewer \"%s\".\r\n%s"},
      {"Plot_ClearConfirm", "Confirm deletion of all graphs from diagram \"%s\""},
      {"Plot_DefTitle", "Diagram"},
      {"Plot_DeleteConfirm", "Confirm deletion of diagram \"%s\"\r\n\r\nThis operation can't be undone!"},
      {"PlotErr_LoadFormat",
       "Error while loading settings of diagram \"%s\".\r\n"
       "Some settings (maybe all) have not been loaded properly\r\n\r\n"
       "%s: %s"},
      {"PlotErr_LoadLine",
       "Error while loading settings of graph \"%s\".\r\n"
       "Some settings (maybe all) have not been loaded properly\r\n\r\n"
       "%s: %s"},

      // Project files.
      {"Proj_FileFilter", "Curvella projects (*.cprj)|*.cprj|Compressed Curvella project (*.cprjz)|*.cprjz"},
      {"Proj_LoadDlg", "Open Project"},
      {"Proj_SaveDlg", "Save Project"},
      {"Proj_SaveDiagramOverProject",
       "\"%s\" is the file of the open project. Saving this diagram there leaves only this diagram in the file; "
       "the project's other diagrams would then exist only in the program until the project is saved again."
       "\r\n\r\nSave the diagram there?"},
      {"Proj_SaveReq", "Project \"%s\" has been changed.\r\n\r\nSave changes?"},
      {"Proj_SaveReq1", "Project has not been saved yet.\r\n\r\nSave project?"},
      {"ProjErr_DoesNotExist", "File \"%s\" does not exist."},
      {"ProjErr_Load", "Error while loading project \"%s\":\r\n\r\n%s"},
      {"ProjErr_NoRoot", "Project data not found. Maybe the file version is not supported"},
      {"ProjErr_WrongVersion", "Unsupported file version"},

      // Script host.
      {"Script_Count", "Scripts:"},
      {"Script_Err", "ERROR:"},
      {"Script_ErrValueType", "Wrong type of result value {0} ({1}), expected {2}."},
      {"Script_ErrValueTypeAtIndex", "{0}: wrong value type at index {1} ({2}), expected {3}. Value skipped."},
      {"ScriptErr_CountXY", "The count of X values (%d) differs from the count of Y values (%d)."},
      {"LogWnd_Scripts", "Script output"},
      {"Script_ErrMoreValues", "{0}: {1} more values of a wrong type skipped."},
      {"Progress_RunScript", "Running script %s"},
      {"Progress_WaitScript", "Script %s waits for the previous script to end"},
      {"Progress_StopScript", "Stopping script %s"},
      {"Script_AskAbandon",
       "Script %s does not stop.\r\n\r\nLeave it to end on its own? Its result is dropped and you can go on "
       "working; the next script runs once it has ended.\r\n\r\nNo: wait for it a while longer."},
      {"Script_Abandoned",
       "Script %s does not stop after the interrupt; it was left to end on its own and its result is dropped."},

      // Keyboard setup.
      {"Shortcuts_FileFilter", "Configuration files (*.cfg)|*.cfg"},
      {"Shortcuts_Load", "Load Shortcuts Configuration"},
      {"Shortcuts_ResetDefault",
       "Are you sure you want to restore default shortcuts? All custom shortcuts will be deleted "
       "after that."},
      {"Shortcuts_Save", "Save Shortcut Configuration"},
      {"Shortcuts_FileUnreadable", "Shortcuts were not loaded from \"%s\":\r\n%s"},
      {"Shortcuts_FileEmpty", "The file \"%s\" holds no keyboard shortcuts. The shortcuts stay as they were."},

      // Advice on delimited files that read badly.
      {"ReadHint_Separator",
       "The file reads with \"%s\" as a value delimiter (%d points). Value delimiters are set on the \"Files\" "
       "page of the program settings."},
      {"ReadHint_DecimalPoint",
       "The file reads with the point (.) as decimal separator (%d points). The decimal separator is set on the "
       "\"Files\" page of the program settings."},
      {"ReadHint_SeparatorPoint",
       "The file reads with \"%s\" as a value delimiter and the point (.) as decimal separator (%d points). Both "
       "are set on the \"Files\" page of the program settings."},
      {"ReadHint_OpenSettings", "Open the program settings now?"},
      {"ReadHint_Options", "The file reads with %s (%d points)."},
      {"ReadNote_RowsSkipped", "%s: %d rows without a number skipped (first: line %d)"},
      {"ReadNote_RowSkipped", "%s: 1 row without a number skipped (line %d)"},
      {"ReadNote_Columns", "%s: X and Y are read from columns %d and %d, the first that hold numbers"},
      {"ReadHint_OneComma",
       "%s: every line holds one comma, read as a decimal comma: %s\r\nFor X and Y separated by commas add \",\" "
       "to the value delimiters in the program settings."},

      // Main window.
      {"Status_Count", "Graphs:"},
      {"Status_Modified", "Modified"},
      {"Status_Points", "Points:"},
      {"Toolbar_GraphColor", "Graph line color"},
      {"Toolbar_GraphName", "Graph name"},
      {"Toolbar_GraphStyle", "Graph line style"},
      {"Toolbar_GraphWidth", "Graph line width"},
      {"wndGraphsVisibility_Title", "Graphs Visibility"},

      // Chart dialogs, format files, printing, chart undo titles.
      {"TChart_ConfigFilter", "Configuration files (*.ini)|*.ini|XML configuration files (*.xml)|*.xml"},
      {"TChart_ConfigLoad", "Load Diagram Format"},
      {"TChart_ConfigSave", "Save Diagram Format"},
      {"TChart_DefaultSaved", "Default diagram settings have been saved"},
      {"TChart_FmtAxisX", "X-axis Format"},
      {"TChart_FmtAxisY", "Y-axis Format"},
      {"TChart_FmtFoot", "First Caption Format"},
      {"TChart_FmtSubfoot", "Second Caption Format"},
      {"TChart_FmtSubtitle", "Subtitle Format"},
      {"TChart_FmtTitle", "Title Format"},
      {"TChart_Limits", "Limits of Both Axes"},
      {"TChart_LimitX", "Limits of X-axis"},
      {"TChart_LimitY", "Limits of Y-axis"},
      {"TChart_Load", "Load"},
      {"TChart_LoadAlso", "Load also"},
      {"TChart_PreviewButton", "Preview"},
      {"TChart_PrintDlg", "Print"},
      {"TChart_Printed", "Current diagram has been sent to the printer."},
      {"TChart_NoPrinter", "No printer is set up.\r\n\r\nPrint the diagram to a PDF file instead?"},
      {"TChart_PrintToPdf", "Print to PDF File"},
      {"TChart_TemplatesEdit", "Edit Templates..."},
      {"TChart_TemplatesEmpty", "(empty)"},
      {"TChart_TitleLegend", "Legend Text"},
      {"TChart_TitleNote", "Annotation Text"},
      {"TChart_TitleX", "X-axis Title"},
      {"TChart_TitleY", "Y-axis Title"},
      {"TChart_AxisEnds", "The beginning of the axis must be less than its ending."},
      {"TChart_LogBase", "The logarithm base must be a number greater than 1."},
      {"TChart_MinNotBelowMax", "The minimum must be less than the maximum."},
      {"TChart_NegativeStep", "The step must not be negative."},
      {"TChart_RangeTooWide", "The range from the minimum to the maximum is too wide to draw."},
      {"TChart_UndoAddAnnotation", "add annotation"},
      {"TChart_UndoDelAnnotation", "delete annotation"},
      {"TChart_UndoFactor", "axis factor"},
      {"TChart_UndoFont", "chart font"},
      {"TChart_UndoFormatAxis", "format axis"},
      {"TChart_UndoFormatFoot", "format first caption"},
      {"TChart_UndoFormatLegend", "format legend"},
      {"TChart_UndoFormatNote", "format annotation"},
      {"TChart_UndoFormatPen", "format pen"},
      {"TChart_UndoFormatSeries", "format graph line"},
      {"TChart_UndoFormatSubFoot", "format second caption"},
      {"TChart_UndoFormatSubTitle", "format subtitle"},
      {"TChart_UndoFormatTitle", "format title"},
      {"TChart_UndoLimits", "axis limits"},
      {"TChart_UndoLoadFormat", "load diagram format"},
      {"TChart_UndoMove", "move"},
      {"TChart_UndoPasteFormat", "paste format"},
      {"TChart_UndoTitleText", "title text"},
      {"TChart_UndoVisibility", "show or hide"},
      {"TChart_WrongXMLFile", "File \"%s\" is not a correct diagram settings file\r\n\r\n%s"},

      // Undo titles of graph commands.
      {"Undo_AddGraph", "append graph"},
      {"Undo_DeleteGraph", "delete graph"},
      {"Undo_DeleteGraphs", "delete graphs"},
      {"Undo_Despike", "removing spikes"},
      {"Despike_Confirm", "Remove Spikes would replace %d of %d points.\r\n\r\nContinue?"},
      {"Despike_Replaced", "Remove Spikes replaced %d of %d points."},
      {"Despike_Would", "Remove Spikes would replace %d of %d points."},
      {"Undo_Flip", "graphs flipping"},
      {"Undo_FlipX", "flip along X axis"},
      {"Undo_FlipY", "flip along Y axis"},
      {"Undo_FormulaEdit", "formula editing"},
      {"Undo_Inverse", "graphs inverting"},
      {"Undo_Normalize", "graphs normalization"},
      {"Undo_Offset", "graphs offset"},
      {"Undo_Scale", "graphs scaling"},
      {"Undo_SwapXY", "swap axes"},
      {"Undo_TitleGraph", "rename graph"},
      {"Undo_TitlePlot", "rename diagram"},
      {"Undo_Trim", "graphs trimming"},

      // Generic controls: balloons, message-box buttons, dialog buttons, edit menus, toolbars.
      {"KavBalloon_Error", "Error"},
      {"KavBalloon_Information", "Information"},
      {"KavBalloon_Warning", "Warning"},
      {"KavButton_Abort", "&Abort"},
      {"KavButton_All", "&All"},
      {"KavButton_Cancel", "Cancel"},
      {"KavButton_Help", "&Help"},
      {"KavButton_Ignore", "&Ignore"},
      {"KavButton_No", "&No"},
      {"KavButton_NoToAll", "N&o to all"},
      {"KavButton_OK", "OK"},
      {"KavButton_Retry", "&Retry"},
      {"KavButton_Yes", "&Yes"},
      {"KavButton_YesToAll", "Yes to &all"},
      {"KavDialog_Apply", "Apply"},
      {"KavDialog_Cancel", "Cancel"},
      {"KavDialog_Help", "Help"},
      {"KavDialog_OK", "OK"},
      {"KavEdit_Undo", "Undo"},
      {"KavEdit_Redo", "Redo"},
      {"KavEdit_Cut", "Cut"},
      {"KavEdit_Copy", "Copy"},
      {"KavEdit_Paste", "Paste"},
      {"KavEdit_Delete", "Delete"},
      {"KavEdit_SelectAll", "Select all"},
      {"KavToolbar_Customize", "Add or remove buttons"},
  };
  // A reference to the static vector, valid until the program ends; no caller gets a copy.
  return table;
}

// Name-to-text map, so lookups take constant time on average instead of a scan of the whole table.
// Its keys copy the entries' string_views and so point at the same literals; its values point at
// the text members of Table's static vector. Both stay valid for the program's life.
const std::unordered_map<std::string_view, const std::string*>& Index() {
  // Built once by the lambda on first use. Because the lambda calls Table, the table always exists
  // before the map, whichever of the two is called first.
  static const auto index = [] {
    std::unordered_map<std::string_view, const std::string*> m;
    // emplace never overwrites, so if a name were listed twice, lookups would find the first
    // entry's text while TextConstantNames would still list the name twice.
    for (const auto& e : Table()) m.emplace(e.name, &e.text);
    return m;
  }();
  return index;
}

}  // namespace

// Every name in table order, collected once on first call. The views point at the literals in
// Table, so the list can be kept and compared against a language file's keys at any time.
const std::vector<std::string_view>& TextConstantNames() {
  static const auto names = [] {
    std::vector<std::string_view> v;
    for (const auto& e : Table()) v.push_back(e.name);
    return v;
  }();
  return names;
}

// Looks the name up in Index; an unknown name gives nullptr instead of throwing, which lets
// TxtExists test for a name. A pointer that is found stays valid for the program's life.
const std::string* FindEnglishText(std::string_view name) {
  auto it = Index().find(name);
  return it == Index().end() ? nullptr : it->second;
}

const std::string& EnglishText(std::string_view name) {
  // Known names return the table's own string, so the reference stays valid after the call.
  if (const std::string* t = FindEnglishText(name)) return *t;
  // An unknown name here is a slip in the program rather than bad input, so it throws
  // std::logic_error with the name, for example "Unknown text constant: Foo", instead of showing
  // an empty text.
  throw std::logic_error("Unknown text constant: " + std::string(name));
}

}  // namespace curvella

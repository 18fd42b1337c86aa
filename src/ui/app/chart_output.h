// The ways a diagram leaves the program from the main window: saved as a
// picture (file dialog, "Image Saving" window, the exporter), copied as a
// picture, and its selected graphs' points copied as text.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/model/project_commands.h"

namespace curvella::ui {

class TAppContext;
class IChartPage;
class IWindowPrompts;

// The save dialog: folder, the filter lines ("A|*.a|B|*.b") and the 1-based
// filter index; the chosen name and filter, or none on Cancel.
using TImageFileAsker =
    std::function<std::optional<TFileChoice>(QWidget* parent, const std::string& folder, const std::string& filter,
                                             int filterIndex)>;
std::optional<TFileChoice> AskImageFileName(QWidget* parent, const std::string& folder, const std::string& filter,
                                            int filterIndex);

// True when a file was written. Failures raise; the chart's looks are back either way.
bool SaveDiagramImage(QWidget* parent, TAppContext& app, IChartPage& page, IWindowPrompts& prompts,
                      const TImageFileAsker& askFile = AskImageFileName);

// The chart on the clipboard in the preference's picture format (and PNG and SVG).
void CopyChartImage(TAppContext& app, IChartPage& page);

// "Copy Graph Data": true when text went to the clipboard. helpTopic: a page
// under help/ beside the program; empty for no help button.
bool CopyGraphDataText(QWidget* parent, TAppContext& app, IChartPage& page, const std::string& helpTopic);

}  // namespace curvella::ui

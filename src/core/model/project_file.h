// The project file: the whole project (or one diagram) as one XML document,
// plain (.cprj, indented) or as a zlib stream (.cprjz, without line breaks).
#pragma once

#include <string>

#include "core/settings/atomic_file.h"

namespace curvella {

class TPlots;
class TPlot;
class TXmlWriter;
class IProgress;

// True for the extension ".cprjz" in any letter case.
bool IsCompressedName(const std::string& fileName);

// What the save dialog's choice becomes: a name without ".cprj" or ".cprjz"
// (any case) gets the chosen filter's (1 plain, 2 compressed), and the form
// follows the extension, as opening the file will.
struct TProjectSaveName {
  std::string FileName;
  bool Compressed = false;
};
TProjectSaveName ProjectSaveName(const std::string& chosen, int filterIndex);

// The document for the whole project (plot null) or for one diagram. The
// progress, when given, counts the points written.
void WriteDocument(const TPlots& plots, const TPlot* plot, TXmlWriter& writer, IProgress* progress = nullptr);
// Writes the file through a temporary file renamed over the target when complete.
// A read-only file is replaced only when the caller says so.
void WriteProjectFile(const TPlots& plots, const TPlot* plot, const std::string& fileName, bool compressed,
                      TWriteProtected protectedFile = TWriteProtected::Refuse);

// Adds the file's diagrams to the project. Every failure is raised as
// ProjErr_Load with the file name and the inner message.
void ReadDocument(TPlots& plots, const std::string& fileName, bool compressed);
// Replaces the project by the file's content: history off while loading,
// reset, read, then the project's file state; the history is cleared after.
void LoadProject(TPlots& plots, const std::string& fileName, bool compressed);

}  // namespace curvella

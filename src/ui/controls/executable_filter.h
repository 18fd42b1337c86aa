// The external viewer's browse dialog lists folders and the files the user may
// run (the executable bit), as there is no name pattern for programs here.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QWidget>

namespace curvella::ui {

bool IsProgramChoice(const QFileInfo& info);

// An open-file dialog over programs only, starting at the current choice; empty when cancelled.
QString AskProgramFile(QWidget* parent, const QString& title, const QString& filterName, const QString& current);

}  // namespace curvella::ui

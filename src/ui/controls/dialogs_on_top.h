// Tool windows kept on top (the console, search windows, the scripts) would
// cover every dialog and message box opened while they show, and the program
// would look frozen behind a modal window the user cannot see. A dialog shown
// while such a window is visible is kept on top as well.
#pragma once

class QApplication;

namespace curvella::ui {

// Once per application; later calls do nothing.
void InstallDialogsOnTop(QApplication& app);

}  // namespace curvella::ui

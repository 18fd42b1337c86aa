// Texts the user controls (file and graph names, script headers, language
// files) are shown as they are: a label that was not made rich on purpose
// shows no markup, and a tooltip that looks like markup is shown escaped.
#pragma once

class QApplication;

namespace curvella::ui {

// Once per application; later calls do nothing.
void InstallPlainTextGuard(QApplication& app);

}  // namespace curvella::ui

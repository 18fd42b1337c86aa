/*
 * Limits Qt's file dialog to folders and executable files through a proxy over its file-system
 * model, and returns the one existing file chosen.
 */
#include "ui/controls/executable_filter.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace curvella::ui {

namespace {

class TProgramFilter : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Everything passes when the source is not a file-system model.
    if (!files) return true;
    // Folders stay listed so the user can browse into them.
    return IsProgramChoice(files->fileInfo(files->index(row, 0, parent)));
  }
};

}  // namespace

bool IsProgramChoice(const QFileInfo& info) { return info.isDir() || (info.isFile() && info.isExecutable()); }

QString AskProgramFile(QWidget* parent, const QString& title, const QString& filterName, const QString& current) {
  QFileDialog dialog(parent, title);
  // The proxy model works only in Qt's own dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // "(*)" matches every name; the proxy does the real filtering.
  dialog.setNameFilter(filterName + QStringLiteral(" (*)"));
  dialog.setProxyModel(new TProgramFilter(&dialog));
  const QFileInfo info(current);
  // The current choice is preselected only when it exists, so a stale path is ignored.
  if (!current.isEmpty() && info.exists()) dialog.selectFile(info.absoluteFilePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace curvella::ui

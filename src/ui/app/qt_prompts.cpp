/*
 * Turns the model's prompt requests into Qt dialogs. TQtUserPrompts converts each std::string with
 * Qs and hands it to the free box functions; every message box goes through RunBox, which parents
 * it on the window in use, shows the text unformatted and relabels the standard buttons from the
 * text table. The project file dialogs take their filters from the pipe-separated Proj_FileFilter
 * text via FilterLines, and pass the filter index in and out counting from 1. Save dialogs also
 * get FollowFilterSuffix, so a name typed without an extension gets the chosen filter's one.
 */
#include "ui/app/qt_prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "core/base/texts.h"

namespace curvella::ui {

// The std::string side is UTF-8 in both directions.
QString Qs(const std::string& s) { return QString::fromStdString(s); }
std::string Ss(const QString& s) { return s.toStdString(); }

QString TxtQ(std::string_view name) {
  QString t = Qs(Txt(name));
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

namespace {

// "\r\n" is replaced first; otherwise its '\r' would become a second line break.
QString Plain(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

// Returns the standard button that closed the box.
QMessageBox::StandardButton RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons) {
  // Over the window the user is in, even when that is a tool window kept on
  // top (the console, a search window), or the box would open beneath it.
  if (QWidget* active = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                          : QApplication::activeWindow())
    parent = active;
  QMessageBox box(icon, kAppTitle, Plain(text), buttons, parent);
  // File names and texts from files are shown as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  // The parent's top-level window is tested, because the flag sits on windows, not on the widgets
  // inside them.
  if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // button() gives null for buttons not asked for, so only the buttons present are relabelled.
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(TxtQ("KavButton_Yes"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(TxtQ("KavButton_No"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(TxtQ("KavButton_Cancel"));
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(TxtQ("KavButton_OK"));
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// "Text (*.a)|*.a|All|*.*" → "Text (*.a);;All (*.*)": Qt shows the patterns
// itself when the text has none in parentheses.
QStringList FilterLines(const std::string& pipeFilter) {
  const QStringList parts = Qs(pipeFilter).split(QChar('|'));
  QStringList out;
  // Reads description and pattern in pairs; a last part with no pattern after it is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    // "*.a;*.b" becomes "*.a *.b", the separator Qt expects inside the parentheses.
    const QString patterns = QString(parts[i + 1]).replace(QChar(';'), QChar(' '));
    // A description that already has parentheses keeps them if they contain the patterns;
    // otherwise it is cut at the first '(' and given the real ones, e.g. "Text (*.txt)" with "*.a"
    // gives "Text (*.a)".
    if (!text.contains(QChar('('))) text += QStringLiteral(" (") + patterns + QChar(')');
    else if (!text.contains(patterns, Qt::CaseInsensitive)) text = text.left(text.indexOf(QChar('('))).trimmed() +
                                                                   QStringLiteral(" (") + patterns + QChar(')');
    out << text;
  }
  return out;
}

}  // namespace

// Qt separates filters with ";;".
QString QtFilter(const std::string& pipeFilter) { return FilterLines(pipeFilter).join(QStringLiteral(";;")); }

bool AskYesNo(QWidget* parent, const QString& text) {
  return RunBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TAnswer AskYesNoCancel(QWidget* parent, const QString& text) {
  // Any result other than Yes or No counts as Cancel.
  switch (RunBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return TAnswer::Cancel;
  }
}

void ShowErrorBox(QWidget* parent, const QString& text) { RunBox(parent, QMessageBox::Critical, text, QMessageBox::Ok); }

void ShowInfoBox(QWidget* parent, const QString& text) {
  RunBox(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

std::string NotAvailableText(const std::string& feature) {
  return "\"" + feature + "\" is not available yet in this version of Curvella.";
}

void TQtUserPrompts::ShowInfo(const std::string& text) { ShowInfoBox(m_parent, Qs(text)); }

bool TQtUserPrompts::AskYesNo(const std::string& text) { return ui::AskYesNo(m_parent, Qs(text)); }

void TQtUserPrompts::ShowError(const std::string& text) { ShowErrorBox(m_parent, Qs(text)); }

std::optional<std::string> TQtUserPrompts::InputText(const std::string& prompt, const std::string& initial) {
  bool ok = false;
  // ok stays false when the dialog is cancelled, which returns nothing rather than an empty
  // string.
  const QString text = QInputDialog::getText(m_parent, kAppTitle, Plain(Qs(prompt)), QLineEdit::Normal, Qs(initial), &ok);
  if (!ok) return std::nullopt;
  return Ss(text);
}

std::optional<TFileChoice> TQtUserPrompts::AskOpenProject(const std::string& folder, int filterIndex) {
  // The caller's filterIndex counts from 1 into this list.
  const QStringList filters = FilterLines(Txt("Proj_FileFilter"));
  QFileDialog dlg(m_parent, TxtQ("Proj_LoadDlg"), Qs(folder));
  dlg.setNameFilters(filters);
  // An index outside 1..size, 0 included, leaves Qt's default filter selected.
  if (filterIndex >= 1 && filterIndex <= filters.size()) dlg.selectNameFilter(filters[filterIndex - 1]);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // The filter in use goes back as its position counted from 1.
  return TFileChoice{Ss(dlg.selectedFiles().first()), static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1};
}

std::optional<TFileChoice> TQtUserPrompts::AskSaveProject(const std::string& folder, int filterIndex,
                                                          const std::string& initialName) {
  const QStringList filters = FilterLines(Txt("Proj_FileFilter"));
  QFileDialog dlg(m_parent, TxtQ("Proj_SaveDlg"), Qs(folder));
  dlg.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dlg.selectNameFilter(filters[filterIndex - 1]);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  // Called after the filter is selected, since it reads selectedNameFilter() for its first suffix.
  FollowFilterSuffix(dlg);
  if (!initialName.empty()) dlg.selectFile(Qs(initialName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // The name as chosen: the project commands decide its extension and form.
  const int index = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  // indexOf gives -1 for a filter not in the list; -1 + 1 = 0 is reported as 1.
  return TFileChoice{Ss(dlg.selectedFiles().first()), index < 1 ? 1 : index};
}

TAnswer TQtUserPrompts::AskYesNoCancel(const std::string& text) { return ui::AskYesNoCancel(m_parent, Qs(text)); }

bool TQtUserPrompts::AskReplaceFile(const std::string& fileName) {
  // TxtFmt puts the file name into the translated question.
  return ui::AskYesNo(m_parent, Qs(TxtFmt("Dlg_ReplaceFile", {fileName})));
}

bool TQtUserPrompts::AskReplaceReadOnly(const std::string& fileName) {
  return ui::AskYesNo(m_parent, Qs(TxtFmt("Dlg_ReplaceReadOnly", {fileName})));
}

// Sets the suffix for the filter selected now, and again each time the user picks another one.
void FollowFilterSuffix(QFileDialog& dialog) {
  const auto apply = [&dialog](const QString& filter) {
    // "Name (*.ext)" -> "ext"
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    // Only the first pattern counts: "(*.a *.b)" gives "a", "(*.CPRJZ)" gives "cprjz", and "All
    // (*.*)" matches nothing, which clears the suffix.
    dialog.setDefaultSuffix(m.hasMatch() ? m.captured(1).toLower() : QString());
  };
  apply(dialog.selectedNameFilter());
  // The dialog is the context object, so the connection ends with it.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, apply);
}

}  // namespace curvella::ui

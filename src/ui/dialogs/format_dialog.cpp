/*
 * Provides the dialogs' shared frame and their box helpers. Number boxes show values in the user's
 * locale and also accept C-locale text. A program-wide map keyed by dialog kind remembers each
 * kind's place and page. TFormatDialog shows a wait cursor from construction until it is first
 * shown, then restores the remembered page and position. Preview and OK both run CheckControls and
 * then WriteControls inside the TFormatSession. done saves the place, the page and the recent
 * fonts, then closes the session.
 */
#include "ui/dialogs/format_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/chart_forms_settings.h"
#include "core/settings/value_text.h"
#include "ui/controls/font_row.h"
#include "ui/controls/form_text.h"
#include "ui/controls/window_place.h"

namespace curvella::ui {

namespace {

// A function-local static, built on first use. Its entries last until ForgetDialogPlaces or the
// end of the program.
std::map<std::string, TDialogPlace>& Places() {
  static std::map<std::string, TDialogPlace> places;
  return places;
}

// Both the main Return key and the keypad Enter count. Control must be held, and other modifiers
// are allowed as well.
bool IsCtrlEnter(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier);
}

}  // namespace

// operator[] adds a default entry (Known false) the first time a kind is asked for.
TDialogPlace& RememberedDialogPlace(const std::string& kind) { return Places()[kind]; }
void ForgetDialogPlaces() { Places().clear(); }

QSpinBox* NewSpin(QWidget* parent, int min, int max, int value) {
  auto* box = new QSpinBox(parent);
  box->setRange(min, max);
  box->setValue(value);
  return box;
}

// An extent of zero or less means the chart's size is unknown, and the box keeps its range.
void LimitPlaceBox(QSpinBox* box, int extent) {
  if (extent <= 0) return;
  // A place stored earlier stays as it is; only typing is held in.
  box->setRange(std::min(0, box->value()), std::max(box->value(), extent - 1));
}

QLineEdit* NewNumberBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  // Wide enough for "-0.000000000001" in the box's own font.
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000001")));
  return box;
}

// Up to 15 significant digits, with the locale's decimal separator: 0.1 shows as "0,1" in a comma
// locale.
void SetNumber(QLineEdit* box, double value) { box->setText(QLocale().toString(value, 'g', 15)); }

// Tries the user's locale first, then the C locale, so a value written with a point is still
// accepted. Infinity, NaN and unreadable text all return old.
double NumberOf(const QLineEdit* box, double old) {
  bool ok = false;
  const double v = QLocale().toDouble(box->text().trimmed(), &ok);
  if (ok && std::isfinite(v)) return v;
  const double c = QLocale::c().toDouble(box->text().trimmed(), &ok);
  return ok && std::isfinite(c) ? c : old;
}

// Empty text gives no lines rather than one empty line, and a trailing newline gives a final empty
// line.
std::vector<std::string> BoxLines(const QPlainTextEdit* box) {
  std::vector<std::string> out;
  const QString text = box->toPlainText();
  if (text.isEmpty()) return out;
  for (const QString& l : text.split(QChar('\n'))) out.push_back(l.toStdString());
  return out;
}

void SetBoxLines(QPlainTextEdit* box, const std::vector<std::string>& lines) {
  QStringList text;
  for (const auto& l : lines) text << QString::fromStdString(l);
  box->setPlainText(text.join(QChar('\n')));
}

// The wait cursor is set here and restored exactly once: in showEvent, or in the destructor if the
// dialog is never shown. Both Ctrl+Return and Ctrl+Enter are bound to accept.
TFormatDialog::TFormatDialog(const char* kind, TChart& chart, const TFormatContext& context,
                             TFormatSession::TMakeCommand make, QWidget* parent)
    : QDialog(parent), m_chart(chart), m_context(context), m_kind(kind), m_session(context.History, std::move(make)) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (m_context.Forms) m_recentFonts = ParseCommaText(m_context.Forms->ComboFontsMRU);
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, &TFormatDialog::accept);
  }
}

// m_placed is still false only when showEvent never ran, so the cursor is restored here just in
// that case.
TFormatDialog::~TFormatDialog() {
  if (!m_placed) QApplication::restoreOverrideCursor();
}

// Preview and Cancel are not auto-default and OK is the default, so a plain Enter presses OK.
QHBoxLayout* TFormatDialog::MakeButtonRow(bool preview, QCheckBox* visible, TTemplatesButton* templates) {
  auto* row = new QHBoxLayout;
  if (visible) row->addWidget(visible);
  if (templates) row->addWidget(templates);
  row->addStretch(1);
  if (preview) {
    m_preview = new QPushButton(QString::fromStdString(Txt("TChart_PreviewButton")), this);
    m_preview->setObjectName(QStringLiteral("butPreview"));
    m_preview->setAutoDefault(false);
    connect(m_preview, &QPushButton::clicked, this, &TFormatDialog::Preview);
    row->addWidget(m_preview);
  }
  m_ok = new QPushButton(QString::fromStdString(Txt("KavDialog_OK")), this);
  m_ok->setObjectName(QStringLiteral("butOK"));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &TFormatDialog::accept);
  m_cancel = new QPushButton(QString::fromStdString(Txt("KavDialog_Cancel")), this);
  m_cancel->setObjectName(QStringLiteral("butCancel"));
  m_cancel->setAutoDefault(false);
  connect(m_cancel, &QPushButton::clicked, this, &TFormatDialog::reject);
  row->addWidget(m_ok);
  row->addWidget(m_cancel);
  return row;
}

TFontRow* TFormatDialog::NewFontRow(QWidget* parent) { return new TFontRow(m_recentFonts, parent); }

TTemplatesButton* TFormatDialog::NewTemplatesButton(QPlainTextEdit* target) {
  auto* b = new TTemplatesButton(m_context.Presets, this);
  // The chosen text goes in at the target's cursor, and focus moves to the target.
  connect(b, &TTemplatesButton::Chosen, this, [target](const QString& text) {
    target->insertPlainText(text);
    target->setFocus();
  });
  return b;
}

QTabWidget* TFormatDialog::NewPages() {
  m_pages = new QTabWidget(this);
  connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { PageShown(index); });
  return m_pages;
}

void TFormatDialog::WatchTextBox(QPlainTextEdit* box) { box->installEventFilter(this); }

// Ctrl+Enter in any watched plain text box accepts the dialog and swallows the key; every other
// event goes to QDialog.
bool TFormatDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched) &&
      IsCtrlEnter(static_cast<QKeyEvent*>(event))) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Runs only on the first showing. A remembered page is clamped to the pages that exist: page 5
// with four pages becomes 3. PageShown is called directly because setting the index that is
// already current emits no currentChanged.
void TFormatDialog::showEvent(QShowEvent* event) {
  if (!m_placed) {
    m_placed = true;
    QApplication::restoreOverrideCursor();
    const TDialogPlace& place = RememberedDialogPlace(m_kind);
    if (m_pages) {
      const int page = place.Known ? place.Page : FirstPage();
      m_pages->setCurrentIndex(std::clamp(page, 0, m_pages->count() - 1));
      PageShown(m_pages->currentIndex());
    }
    if (place.Known) move(place.Position);
    else PlaceOverOwner(this, parentWidget());
  }
  QDialog::showEvent(event);
}

// Switches to the page that holds the control, warns in plain text, then focuses the control and
// selects its text. Always false, so callers can return its result.
bool TFormatDialog::Refuse(QWidget* control, const std::string& text) {
  if (m_pages && control) {
    for (int i = 0; i < m_pages->count(); ++i)
      if (m_pages->widget(i)->isAncestorOf(control)) m_pages->setCurrentIndex(i);
  }
  QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromStdString(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  if (control) {
    control->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) spin->selectAll();
  }
  return false;
}

// Writes through the session without closing; the dialog stays open for more changes.
void TFormatDialog::Preview() {
  if (!CheckControls()) return;
  m_session.Preview([this] { WriteControls(); });
  m_chart.Changed();
}

// Once done has set m_closing, further OK requests, such as a shortcut fired while closing, are
// ignored.
void TFormatDialog::accept() {
  if (m_closing) return;
  if (!CheckControls()) return;
  m_session.Ok([this] { WriteControls(); });
  m_chart.Changed();
  QDialog::accept();
}

void TFormatDialog::reject() {
  if (m_closing) return;
  m_session.Cancel();
  QDialog::reject();
}

// m_closing is set first, so accept and reject do nothing from here on. The position and size are
// saved only if the dialog was shown; the page is always saved. The session is closed with the
// outcome before QDialog finishes.
void TFormatDialog::done(int result) {
  m_closing = true;
  TDialogPlace& place = RememberedDialogPlace(m_kind);
  if (m_placed) {
    place.Known = true;
    place.Position = pos();
    place.Size = size();
  }
  if (m_pages) place.Page = m_pages->currentIndex();
  if (m_context.Forms) m_context.Forms->ComboFontsMRU = FormatCommaText(m_recentFonts);
  m_session.Close(result == QDialog::Accepted);
  QDialog::done(result);
}

}  // namespace curvella::ui

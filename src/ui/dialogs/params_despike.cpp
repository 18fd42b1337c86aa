/*
 * Builds the Remove Spikes window on the shared parameter dialog: a two-way interval kind, an
 * upper and a lower bound field whose labels follow the kind, and a preview row. Params lays the
 * controls over the remembered parameters. done puts the bounds in order before closing, and
 * ShowPreview does the same on a copy before calling the preview function. Editing either bound or
 * switching the kind clears the preview text, so a count never stays beside values it was not
 * computed for.
 */
#include "ui/dialogs/params_despike.h"

#include <utility>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"
#include "ui/controls/radio_group.h"

namespace curvella::ui {

TwndParamsDespike::TwndParamsDespike(const TDespikeParams& params, IWindowPrompts& prompts, QWidget* parent)
    : TKavParamsDialog("func-despike.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsDespike"));
  setWindowTitle(FormText("Remove Spikes"));
  m_kind = new TKavRadioGroup(FormText("Interval"), {FormText("Percents"), FormText("Absolute values")}, this);
  m_kind->setObjectName(QStringLiteral("rgKind"));
  // Any stored kind other than 1 opens on percents (index 0); for example, a stored 2 shows as
  // percents.
  m_kind->SetIndex(params.Kind == 1 ? 1 : 0);
  m_layout->addWidget(m_kind);

  auto* form = new QFormLayout;
  m_max = new TKavFloatEdit(this);
  m_min = new TKavFloatEdit(this);
  m_max->setObjectName(QStringLiteral("edMax"));
  m_min->setObjectName(QStringLiteral("edMin"));
  m_max->SetValue(params.Max);
  m_min->SetValue(params.Min);
  m_maxLabel = new QLabel(this);
  m_minLabel = new QLabel(this);
  m_maxLabel->setBuddy(m_max);
  m_minLabel->setBuddy(m_min);
  form->addRow(m_maxLabel, m_max);
  form->addRow(m_minLabel, m_min);
  m_layout->addLayout(form);

  auto* previewRow = new QHBoxLayout;
  m_preview = new QPushButton(FormText("Preview"), this);
  m_preview->setObjectName(QStringLiteral("btnPreview"));
  // With auto-default off, focusing this button does not make it the one Enter presses. It stays
  // hidden until SetPreview gives it a function.
  m_preview->setAutoDefault(false);
  m_preview->hide();
  m_previewText = new QLabel(this);
  m_previewText->setObjectName(QStringLiteral("lblPreview"));
  m_previewText->setWordWrap(true);
  previewRow->addWidget(m_preview);
  previewRow->addWidget(m_previewText, 1);
  m_layout->addLayout(previewRow);
  FinishLayout();
  // Runs once after the layout is built, so the labels match the starting kind before any Changed
  // signal arrives.
  Relabel();

  connect(m_preview, &QPushButton::clicked, this, &TwndParamsDespike::ShowPreview);
  // A count of other values must not stay beside the new ones.
  connect(m_kind, &TKavRadioGroup::Changed, m_previewText, &QLabel::clear);
  for (TKavFloatEdit* edit : {m_max, m_min}) connect(edit, &QLineEdit::textEdited, m_previewText, &QLabel::clear);
  connect(m_kind, &TKavRadioGroup::Changed, this, &TwndParamsDespike::Relabel);
  // The filter lets the Up and Down arrows move between the two bound fields.
  m_max->installEventFilter(this);
  m_min->installEventFilter(this);
  m_max->setFocus();
}

void TwndParamsDespike::Relabel() {
  // Index 1 means absolute bounds and gets plain Max and Min labels; index 0 means percents and
  // gets Plus and Minus labels with a "(%)" suffix.
  if (m_kind->Index() == 1) {
    m_maxLabel->setText(TxtQ("Param_Max"));
    m_minLabel->setText(TxtQ("Param_Min"));
  } else {
    m_maxLabel->setText(TxtQ("Param_Plus") + QStringLiteral(" (%)"));
    m_minLabel->setText(TxtQ("Param_Minus") + QStringLiteral(" (%)"));
  }
}

bool TwndParamsDespike::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_max || watched == m_min) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      (watched == m_max ? m_min : m_max)->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return TKavParamsDialog::eventFilter(watched, event);
}

void TwndParamsDespike::SetPreview(std::function<std::string(const TDespikeParams&)> preview) {
  m_previewOf = std::move(preview);
  // An empty function hides the button again.
  m_preview->setVisible(static_cast<bool>(m_previewOf));
}

void TwndParamsDespike::ShowPreview() {
  // Without a preview function, or while either bound does not read as a number, nothing is
  // computed and the old text stays.
  if (!m_previewOf || !m_max->CheckedValue(m_prompts) || !m_min->CheckedValue(m_prompts)) return;
  TDespikeParams p = Params();
  if (p.Max < p.Min) std::swap(p.Max, p.Min);  // as OK puts them
  try {
    // An exception from the preview function is shown as an error and leaves the label empty,
    // instead of escaping the click slot.
    m_previewText->setText(Qs(m_previewOf(p)));
  } catch (const std::exception& e) {
    m_previewText->clear();
    m_prompts.ShowError(e.what());
  }
}

TDespikeParams TwndParamsDespike::Params() const {
  TDespikeParams p = m_params;
  // Any index other than 1, including -1 for no choice, is stored as 0 (percents).
  p.Kind = static_cast<std::uint8_t>(m_kind->Index() == 1 ? 1 : 0);
  // A field that does not read as a number keeps the remembered bound.
  p.Max = m_max->Value().value_or(p.Max);
  p.Min = m_min->Value().value_or(p.Min);
  return p;
}

void TwndParamsDespike::done(int result) {
  // Only OK requires both bounds to read; Cancel closes without the check.
  if (result == Accepted && (!m_max->CheckedValue(m_prompts) || !m_min->CheckedValue(m_prompts))) return;
  // Bounds given the wrong way round are put in order, by either button.
  const TDespikeParams p = Params();
  // For example, Max 5 and Min 10 make the fields show 10 and 5, so a Params call after the dialog
  // closes returns them in order.
  if (p.Max < p.Min) {
    m_max->SetValue(p.Min);
    m_min->SetValue(p.Max);
  }
  TKavParamsDialog::done(result);
}

}  // namespace curvella::ui

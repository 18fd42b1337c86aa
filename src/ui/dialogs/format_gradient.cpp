/*
 * Edits a TTeeGradient held by reference, with a painted sample and Preview, OK and Cancel. The
 * constructor loads the controls from the gradient and only then connects them. After that, every
 * change rebuilds m_sample through FromControls and repaints the sample widget, which reads
 * m_sample by reference. Preview and OK write FromControls into the real gradient and call the
 * chart's Changed. Preview saves the untouched gradient once in m_before, so Cancel can put it
 * back.
 */
#include "ui/dialogs/format_gradient.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "ui/chart/shape_painter.h"
#include "ui/controls/color_button.h"
#include "ui/controls/form_text.h"
#include "ui/controls/window_place.h"

namespace curvella::ui {

namespace {

// Paints what the chart would, so the sample and the pictures never disagree.
class TGradientSample : public QWidget {
public:
  // Only a reference is kept: it is the dialog's m_sample, so each repaint shows the latest
  // FromControls result without copying.
  TGradientSample(const TTeeGradient& gradient, QWidget* parent) : QWidget(parent), m_gradient(gradient) {
    setMinimumSize(120, 90);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The half-pixel inset puts the one-pixel border drawn by drawRect on pixel centres inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    TTeeGradient shown = m_gradient;
    // Visible is forced on the copy, so the sample still shows colours and direction while the
    // Visible box is unchecked.
    shown.Visible = true;
    p.fillRect(r, GradientBrush(shown, r));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
  }

private:
  const TTeeGradient& m_gradient;
};

// A black-to-white gradient in the given direction is painted into a transparent square, so each
// button pictures its own direction.
QIcon DirectionIcon(TGradientDirection direction, int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  TTeeGradient g;
  g.Visible = true;
  g.Direction = direction;
  g.StartColor = kClBlack;
  g.EndColor = kClWhite;
  const QRectF r(0.5, 0.5, side - 1, side - 1);
  p.fillRect(r, GradientBrush(g, r));
  p.setPen(Qt::gray);
  p.drawRect(r);
  return QIcon(pixmap);
}

}  // namespace

// m_sample starts as a copy of the gradient, so the sample is right before any control changes.
TwndFormatGradient::TwndFormatGradient(TChart& chart, TTeeGradient& gradient, QWidget* parent)
    : QDialog(parent), m_chart(chart), m_gradient(gradient), m_sample(gradient) {
  setObjectName(QStringLiteral("wndFormatGradient"));
  setWindowTitle(FormText("Gradient Settings"));
  auto* layout = new QVBoxLayout(this);
  m_visible = new QCheckBox(FormText("Visible"), this);
  layout->addWidget(m_visible);

  auto* view = new QGroupBox(FormText("View"), this);
  auto* viewGrid = new QGridLayout(view);
  m_direction = new QButtonGroup(this);
  // hints is read by direction ordinal, so its order must follow TGradientDirection and it needs
  // an entry for each of the EnumCount values.
  const char* hints[] = {"Bottom to top", "Top to bottom", "Right to left", "Left to right", "From center",
                         "Square 1",      "Square 2",      "Radial",        "Diagonal 1",    "Diagonal 2"};
  // Icons are twice the font's line height, so they scale with the font.
  const int side = fontMetrics().height() * 2;
  for (int i = 0; i < EnumCount<TGradientDirection>(); ++i) {
    auto* b = new QToolButton(view);
    b->setCheckable(true);
    b->setToolTip(FormText(hints[i]));
    b->setIcon(DirectionIcon(static_cast<TGradientDirection>(i), side));
    b->setIconSize(QSize(side, side));
    // The button id is the direction's ordinal; FromControls maps the checked id back, and the
    // loading step below selects by it.
    m_direction->addButton(b, i);
    // Five buttons per row: ordinal 7 goes to row 7/5 = 1, column 7%5 = 2.
    viewGrid->addWidget(b, i / 5, i % 5);
  }
  layout->addWidget(view);

  auto* middle = new QHBoxLayout;
  auto* form = new QFormLayout;
  m_start = new TKavColorButton(this);
  m_mid = new TKavColorButton(this);
  m_end = new TKavColorButton(this);
  form->addRow(FormText("Start color"), m_start);
  form->addRow(FormText("Middle color"), m_mid);
  auto* noMiddle = new QToolButton(this);
  noMiddle->setText(FormText("None"));
  noMiddle->setToolTip(FormText("No middle color"));
  form->addRow(QString(), noMiddle);
  form->addRow(FormText("End color"), m_end);
  auto* exchange = new QPushButton(FormText("Exchange start and end colors"), this);
  exchange->setAutoDefault(false);
  form->addRow(exchange);
  m_balance = new QSpinBox(this);
  m_balance->setRange(0, 100);
  m_radialX = new QSpinBox(this);
  m_radialY = new QSpinBox(this);
  for (QSpinBox* s : {m_radialX, m_radialY}) s->setRange(-1000, 1000);
  form->addRow(FormText("Balance"), m_balance);
  form->addRow(FormText("Offset X"), m_radialX);
  form->addRow(FormText("Offset Y"), m_radialY);
  middle->addLayout(form);
  m_sampleBox = new TGradientSample(m_sample, this);
  middle->addWidget(m_sampleBox, 1);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_preview = new QPushButton(QString::fromStdString(Txt("TChart_PreviewButton")), this);
  m_preview->setAutoDefault(false);
  auto* ok = new QPushButton(QString::fromStdString(Txt("KavDialog_OK")), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromStdString(Txt("KavDialog_Cancel")), this);
  cancel->setAutoDefault(false);
  buttons->addWidget(m_preview);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(m_preview, &QPushButton::clicked, this, &TwndFormatGradient::Preview);
  connect(ok, &QPushButton::clicked, this, &TwndFormatGradient::accept);
  connect(cancel, &QPushButton::clicked, this, &TwndFormatGradient::reject);

  // The controls show the gradient as it is.
  m_visible->setChecked(gradient.Visible);
  // A direction with no button leaves none checked; FromControls then keeps the gradient's own
  // direction.
  if (QAbstractButton* b = m_direction->button(static_cast<int>(gradient.Direction))) b->setChecked(true);
  m_start->SetColor(gradient.StartColor);
  m_mid->SetColor(gradient.MidColor);
  m_end->SetColor(gradient.EndColor);
  m_balance->setValue(gradient.Balance);
  m_radialX->setValue(gradient.RadialX);
  m_radialY->setValue(gradient.RadialY);

  // These connections come after loading, so the setValue and SetColor calls above do not trigger
  // SampleChanged. The Visible box is not connected; the sample forces Visible anyway.
  connect(m_direction, &QButtonGroup::idClicked, this, [this] { SampleChanged(); });
  for (TKavColorButton* c : {m_start, m_mid, m_end})
    connect(c, &TKavColorButton::ColorChanged, this, [this] { SampleChanged(); });
  for (QSpinBox* s : {m_balance, m_radialX, m_radialY})
    connect(s, &QSpinBox::valueChanged, this, [this] { SampleChanged(); });
  connect(noMiddle, &QToolButton::clicked, this, [this] {
    // kClNone clears the middle colour; the button changes only m_mid.
    m_mid->SetColor(kClNone);
    SampleChanged();
  });
  // The start colour is saved first because m_start is overwritten before m_end gets it.
  connect(exchange, &QPushButton::clicked, this, [this] {
    const TColor start = m_start->Color();
    m_start->SetColor(m_end->Color());
    m_end->SetColor(start);
    SampleChanged();
  });
  PlaceOverOwner(this, parent);
}

// The exec result is dropped; any change has already reached the caller's gradient through the
// reference.
void TwndFormatGradient::Execute(TChart& chart, TTeeGradient& gradient, QWidget* parent) {
  TwndFormatGradient dlg(chart, gradient, parent);
  dlg.exec();
}

TTeeGradient TwndFormatGradient::FromControls() const {
  // Starting from a copy of the gradient keeps every field that has no control.
  TTeeGradient g = m_gradient;
  g.Visible = m_visible->isChecked();
  TGradientDirection d = g.Direction;
  // The direction is taken only when OrdinalToEnum accepts the checked id; otherwise the
  // gradient's current direction stays.
  if (OrdinalToEnum<TGradientDirection>(m_direction->checkedId(), d)) g.Direction = d;
  g.StartColor = m_start->Color();
  g.MidColor = m_mid->Color();
  g.EndColor = m_end->Color();
  g.Balance = m_balance->value();
  g.RadialX = m_radialX->value();
  g.RadialY = m_radialY->value();
  return g;
}

void TwndFormatGradient::SampleChanged() {
  m_sample = FromControls();
  m_sampleBox->update();
}

void TwndFormatGradient::Preview() {
  // m_before is set only on the first Preview, so after several previews Cancel still returns to
  // the gradient as the dialog found it.
  if (!m_before) m_before = m_gradient;
  m_gradient = FromControls();
  m_chart.Changed();
}

void TwndFormatGradient::accept() {
  m_gradient = FromControls();
  m_chart.Changed();
  QDialog::accept();
}

void TwndFormatGradient::reject() {
  // Without a Preview the gradient was never written, so Cancel restores nothing and does not call
  // Changed.
  if (m_before) {
    m_gradient = *m_before;
    m_chart.Changed();
  }
  QDialog::reject();
}

}  // namespace curvella::ui

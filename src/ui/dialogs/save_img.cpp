/*
 * Builds the image-saving dialog over a settings object the caller owns. It shows size boxes, two
 * look options and one option group per format, of which only the chosen format's group is
 * visible. Size edits go through SizeEdited, which keeps the ratio when proportions are
 * constrained and then re-derives the same-as-visible box; m_updating stops the boxes' own change
 * signals from re-entering that path. The two look boxes act on the looks guard at once, so the
 * chart changes while the dialog is open. The settings change only in accept, and only for the
 * visible format group; cancelling leaves them as they were.
 */
#include "ui/dialogs/save_img.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/export/chart_looks.h"

namespace curvella::ui {

namespace {


// Fills a combo box with translated items and selects current clamped into the item range, so a
// value outside the list selects the first or last item instead of none; e.g. current 9 with seven
// items selects index 6.
QComboBox* Combo(QWidget* parent, std::initializer_list<const char*> items, int current) {
  auto* box = new QComboBox(parent);
  for (const char* item : items) box->addItem(FormText(item));
  box->setCurrentIndex(std::clamp(current, 0, box->count() - 1));
  return box;
}

// Height over width, as kept in m_ratio; a zero or negative width gives 0 instead of a division by
// zero.
double Ratio(int width, int height) { return width > 0 ? static_cast<double>(height) / width : 0.0; }

}  // namespace

TwndSaveImg::TwndSaveImg(TImageExportSettings& settings, TExportOptions format, QSize chartSize,
                         TChartLooksGuard& looks, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_chartSize(chartSize), m_looks(looks) {
  setObjectName(QStringLiteral("wndSaveImg"));
  setWindowTitle(FormText("Image Saving"));
  auto* layout = new QVBoxLayout(this);

  // ---- size
  auto* size = new QGroupBox(FormText("Size"), this);
  auto* sizeForm = new QFormLayout(size);
  m_width = new QSpinBox(size);
  m_height = new QSpinBox(size);
  for (QSpinBox* box : {m_width, m_height}) box->setRange(0, kMaxImageSide);
  // The starting size comes from the stored settings together with the chart's on-screen size, and
  // the ratio is taken from these shown numbers.
  const TPixelSize shown = EffectiveImageSize(settings, {chartSize.width(), chartSize.height()});
  m_width->setValue(shown.Width);
  m_height->setValue(shown.Height);
  m_ratio = Ratio(shown.Width, shown.Height);
  sizeForm->addRow(FormText("Width:"), m_width);
  sizeForm->addRow(FormText("Height:"), m_height);
  m_constrain = new QCheckBox(FormText("Constrain proportions"), size);
  m_constrain->setChecked(settings.Proportional);
  m_sameAsVisible = new QCheckBox(FormText("Use same size as visible"), size);
  // On a scaled screen that is fewer pixels than the screen shows.
  m_sameAsVisible->setToolTip(FormText("The diagram's size on the screen in points (logical pixels)"));
  sizeForm->addRow(m_constrain);
  sizeForm->addRow(m_sameAsVisible);
  layout->addWidget(size);
  // Runs after both boxes have their values, so the box starts checked exactly when the shown size
  // equals the chart's size.
  UpdateSameAsVisible();
  // Connected only after the initial setValue calls, so filling the boxes triggers no proportional
  // adjustment.
  connect(m_width, &QSpinBox::valueChanged, this, [this] { SizeEdited(true); });
  connect(m_height, &QSpinBox::valueChanged, this, [this] { SizeEdited(false); });
  // Turning the constraint on freezes the ratio of the size shown at that moment; turning it off
  // leaves the old ratio, which is not used again until the constraint is back on.
  connect(m_constrain, &QCheckBox::toggled, this, [this](bool on) {
    if (on) m_ratio = Ratio(m_width->value(), m_height->value());
  });
  // clicked fires only on user clicks, not on the setChecked calls from UpdateSameAsVisible, so
  // re-deriving the box never changes the size. Unchecking does nothing; checking copies the chart
  // size in with m_updating set, so neither setValue rescales the other box, and the box is then
  // re-derived once.
  connect(m_sameAsVisible, &QCheckBox::clicked, this, [this](bool on) {
    if (!on) return;
    m_updating = true;
    m_width->setValue(m_chartSize.width());
    m_height->setValue(m_chartSize.height());
    m_updating = false;
    UpdateSameAsVisible();
  });

  // ---- options
  auto* options = new QGroupBox(FormText("Options"), this);
  auto* optionsLayout = new QVBoxLayout(options);
  m_white = new QCheckBox(FormText("White background"), options);
  m_hideSelector = new QCheckBox(FormText("Hide selector"), options);
  m_white->setChecked(settings.WhiteBackground);
  m_hideSelector->setChecked(settings.HideSelector);
  optionsLayout->addWidget(m_white);
  optionsLayout->addWidget(m_hideSelector);
  layout->addWidget(options);
  // The chart takes the stored looks at once, so it matches the two boxes before either is
  // toggled; the guard puts the old looks back when it goes.
  m_looks.SetWhiteBackground(settings.WhiteBackground);
  m_looks.SetHideSelector(settings.HideSelector);
  connect(m_white, &QCheckBox::toggled, this, [this](bool on) { m_looks.SetWhiteBackground(on); });
  connect(m_hideSelector, &QCheckBox::toggled, this, [this](bool on) { m_looks.SetHideSelector(on); });

  // ---- the format's group
  m_bmp = new QGroupBox(FormText("BMP"), this);
  auto* bmpForm = new QFormLayout(m_bmp);
  m_bmpDepth = Combo(m_bmp,
                     {"Monochrome (1 bpp)", "16 colors (4 bpp)", "256 colors (8 bpp)", "32 768 colors (15 bpp)",
                      "65 536 colors (16 bpp)", "16M colors (24 bpp)", "16M colors (32 bpp)"},
                     static_cast<int>(settings.BmpDepth) - 1);
  bmpForm->addRow(FormText("Color count:"), m_bmpDepth);
  layout->addWidget(m_bmp);

  m_jpeg = new QGroupBox(FormText("JPEG"), this);
  auto* jpegForm = new QFormLayout(m_jpeg);
  m_jpegQuality = new QSpinBox(m_jpeg);
  m_jpegQuality->setRange(1, 100);
  m_jpegQuality->setValue(settings.JpgQuality);
  m_jpegGray = new QCheckBox(FormText("Grayscale"), m_jpeg);
  m_jpegGray->setChecked(settings.JpgGrayscale);
  m_jpegProgressive = new QCheckBox(FormText("Progressive encoding"), m_jpeg);
  m_jpegProgressive->setChecked(settings.JpgProgressive);
  jpegForm->addRow(FormText("Quality:"), m_jpegQuality);
  jpegForm->addRow(m_jpegGray);
  jpegForm->addRow(m_jpegProgressive);
  layout->addWidget(m_jpeg);

  m_gif = new QGroupBox(FormText("GIF"), this);
  auto* gifForm = new QFormLayout(m_gif);
  // The GIF enums map straight to list indices, with no offset.
  m_gifCompression = Combo(m_gif, {"LZW", "RLE"}, static_cast<int>(settings.GifCompression));
  m_gifDithering = Combo(m_gif,
                         {"Nearest colors", "Floyd-Steinberg", "Stucki", "Sierra", "Jarvis, Judice & Ninke",
                          "Stevenson & Arce", "Burkes"},
                         static_cast<int>(settings.GifDithering));
  m_gifPalette = Combo(m_gif,
                       {"None", "Windows system, 20 colors", "Windows halftone, 256 colors",
                        "Windows grayscale, 4 colors", "Monochrome black/white", "Grayscale, 256 shades",
                        "Netscape, 216 colors", "Optimized, 2^n colors", "Optimized, 256 colors"},
                       static_cast<int>(settings.GifPalette));
  gifForm->addRow(FormText("Compression:"), m_gifCompression);
  gifForm->addRow(FormText("Dithering:"), m_gifDithering);
  gifForm->addRow(FormText("Palette:"), m_gifPalette);
  layout->addWidget(m_gif);

  // At most one format group is shown; accept uses this visibility to decide which format's fields
  // to store.
  m_bmp->setVisible(format == TExportOptions::Bmp);
  m_jpeg->setVisible(format == TExportOptions::Jpeg);
  m_gif->setVisible(format == TExportOptions::Gif);

  auto* buttons = MakeDialogButtons(this);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // the height fits the groups shown
}

// Runs on every change of either size box. With the constraint on it sets the other box from
// m_ratio; the m_updating flag makes the valueChanged this causes return at once, so the
// adjustment does not bounce back onto the box being edited.
void TwndSaveImg::SizeEdited(bool widthChanged) {
  if (m_updating) return;
  if (m_constrain->isChecked()) {
    m_updating = true;
    if (widthChanged) m_height->setValue(HeightForWidth(m_width->value(), m_ratio, m_height->value()));
    else m_width->setValue(WidthForHeight(m_height->value(), m_ratio, m_width->value()));
    m_updating = false;
  }
  UpdateSameAsVisible();
}

// Checked exactly when both boxes equal the chart's on-screen size, so editing either away
// unchecks it and typing the size back checks it again.
void TwndSaveImg::UpdateSameAsVisible() {
  m_sameAsVisible->setChecked(m_width->value() == m_chartSize.width() && m_height->value() == m_chartSize.height());
}

// Size and looks are always stored; a format's fields only when its group is shown, so saving as
// JPEG leaves the stored BMP depth and GIF options as they were.
void TwndSaveImg::accept() {
  m_settings.Width = m_width->value();
  m_settings.Height = m_height->value();
  m_settings.Proportional = m_constrain->isChecked();
  m_settings.AsScreenSize = m_sameAsVisible->isChecked();
  m_settings.WhiteBackground = m_white->isChecked();
  m_settings.HideSelector = m_hideSelector->isChecked();
  // Plus one undoes the minus one used when the list was filled.
  if (m_bmp->isVisibleTo(this)) m_settings.BmpDepth = static_cast<TBmpDepth>(m_bmpDepth->currentIndex() + 1);
  if (m_jpeg->isVisibleTo(this)) {
    m_settings.JpgQuality = m_jpegQuality->value();
    m_settings.JpgGrayscale = m_jpegGray->isChecked();
    m_settings.JpgProgressive = m_jpegProgressive->isChecked();
  }
  if (m_gif->isVisibleTo(this)) {
    m_settings.GifCompression = static_cast<TGifCompression>(m_gifCompression->currentIndex());
    m_settings.GifDithering = static_cast<TGifDithering>(m_gifDithering->currentIndex());
    m_settings.GifPalette = static_cast<TGifPalette>(m_gifPalette->currentIndex());
  }
  QDialog::accept();
}

}  // namespace curvella::ui

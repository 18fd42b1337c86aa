// TwndSaveImg, "Image Saving": the picture's size and looks, and the options of
// the chosen format (BMP depth, JPEG quality, GIF coding). The two look boxes
// act on the chart at once; OK stores everything shown for the next time.
#pragma once

#include <QDialog>
#include <QSize>

#include "core/chart/image_export.h"
#include "ui/export/chart_exporter.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace curvella::ui {

class TChartLooksGuard;

class TwndSaveImg : public QDialog {
  Q_OBJECT
public:
  // chartSize: the chart's size on the screen; looks: the chart's looks, changed while the window is open.
  TwndSaveImg(TImageExportSettings& settings, TExportOptions format, QSize chartSize, TChartLooksGuard& looks,
              QWidget* parent);

  QSpinBox* WidthBox() const { return m_width; }
  QSpinBox* HeightBox() const { return m_height; }
  QCheckBox* ConstrainBox() const { return m_constrain; }
  QCheckBox* SameAsVisibleBox() const { return m_sameAsVisible; }
  QCheckBox* WhiteBackgroundBox() const { return m_white; }
  QCheckBox* HideSelectorBox() const { return m_hideSelector; }
  QGroupBox* BmpGroup() const { return m_bmp; }
  QGroupBox* JpegGroup() const { return m_jpeg; }
  QGroupBox* GifGroup() const { return m_gif; }

  void accept() override;

private:
  void SizeEdited(bool widthChanged);
  void UpdateSameAsVisible();

  TImageExportSettings& m_settings;
  QSize m_chartSize;
  TChartLooksGuard& m_looks;
  double m_ratio = 0;  // height / width while proportions are kept
  bool m_updating = false;

  QSpinBox* m_width;
  QSpinBox* m_height;
  QCheckBox* m_constrain;
  QCheckBox* m_sameAsVisible;
  QCheckBox* m_white;
  QCheckBox* m_hideSelector;
  QGroupBox* m_bmp;
  QComboBox* m_bmpDepth;
  QGroupBox* m_jpeg;
  QSpinBox* m_jpegQuality;
  QCheckBox* m_jpegGray;
  QCheckBox* m_jpegProgressive;
  QGroupBox* m_gif;
  QComboBox* m_gifCompression;
  QComboBox* m_gifDithering;
  QComboBox* m_gifPalette;
};

}  // namespace curvella::ui

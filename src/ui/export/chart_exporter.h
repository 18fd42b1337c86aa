// The image exporters: one class per file format, each drawing the diagram
// through TChartPainter into its device (bitmap, metafile, SVG, PDF) and
// encoding it; TChartExporter keeps them in the save dialog's filter order.
// Widget-free, so curvella-cli exports with the same code.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QSize>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/image_export.h"
#include "core/settings/atomic_file.h"

class QPainter;

namespace curvella {
class TPlot;
class TMultiSelectorTool;
}  // namespace curvella

namespace curvella::ui {

// What an export draws.
struct TChartPicture {
  const TPlot* Plot = nullptr;
  QSize Size;
  const TMultiSelectorTool* Selector = nullptr;  // its marks are drawn while it is active
  QLocale Locale;
};

// The diagram painted into (0, 0, Size) of the painter's device.
void PaintChartPicture(QPainter& painter, const TChartPicture& picture);
// A 24-bit rendering on white, 96 dots per inch.
QImage RenderChartImage(const TChartPicture& picture);

// The options window shows the group of the chosen format.
enum class TExportOptions { None, Bmp, Jpeg, Gif };

class TChartExporterBase {
public:
  virtual ~TChartExporterBase() = default;
  // The file gets the bytes of SaveToStream through a temporary file renamed
  // over it, so a failed render or encoding leaves the old picture.
  // A read-only file is replaced only when the caller says so.
  virtual void SaveToFile(const std::string& fileName, const TChartPicture& picture,
                          const TImageExportSettings& options,
                          TWriteProtected protectedFile = TWriteProtected::Refuse) const;
  virtual QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const = 0;
  virtual std::string Extension() const = 0;  // without the dot
  // "Description (*.ext)|*.ext", translated.
  virtual std::string Filter() const = 0;
  virtual TExportOptions Options() const { return TExportOptions::None; }
};

class TChartExporterBMP : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "bmp"; }
  std::string Filter() const override;
  TExportOptions Options() const override { return TExportOptions::Bmp; }
};

class TChartExporterWMF : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "wmf"; }
  std::string Filter() const override;
};

class TChartExporterEMF : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "emf"; }
  std::string Filter() const override;
};

class TChartExporterJPG : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "jpg"; }
  std::string Filter() const override;
  TExportOptions Options() const override { return TExportOptions::Jpeg; }
};

class TChartExporterGIF : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "gif"; }
  std::string Filter() const override;
  TExportOptions Options() const override { return TExportOptions::Gif; }
};

class TChartExporterPNG : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "png"; }
  std::string Filter() const override;
};

class TChartExporterSVG : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "svg"; }
  std::string Filter() const override;
};

class TChartExporterPDF : public TChartExporterBase {
public:
  QByteArray SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const override;
  std::string Extension() const override { return "pdf"; }
  std::string Filter() const override;
};

class TChartExporter {
public:
  // BMP, WMF, EMF, JPG, GIF, PNG, then SVG and PDF.
  TChartExporter();

  size_t Count() const { return m_exporters.size(); }
  const TChartExporterBase& At(size_t i) const { return *m_exporters[i]; }
  std::vector<std::string> Extensions() const;
  // The filter lines joined by "|".
  std::string FilterText() const;
  // By extension (letter case aside); null when none has it.
  const TChartExporterBase* ForExtension(std::string_view extension) const;

private:
  std::vector<std::unique_ptr<TChartExporterBase>> m_exporters;
};

}  // namespace curvella::ui

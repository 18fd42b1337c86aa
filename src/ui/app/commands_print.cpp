// Print, Print With Preview and Printer Setup: the remembered settings, the
// program's printer, and the chart printed with its print looks.
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "core/base/texts.h"
#include "core/model/plot.h"
#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/dialogs/print_chart.h"
#include "ui/dialogs/print_window.h"

namespace curvella::ui {

// The printer is created on first use, at high resolution, and kept, so Printer Setup, Print and
// Print With Preview all work on the same object and share the choices made in any of them.
QPrinter& TwndCurvellaMain::Printer() {
  if (!m_printer) m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  return *m_printer;
}

// The settings are read from the settings file once, on the first call, and cached; later calls
// return the cache, which StorePrintSettings replaces.
const TPrintSettings& TwndCurvellaMain::PrintSettings() {
  if (!m_printSettings) {
    const TPropSaver saver(m_app.Paths.SettingsFile, true);
    ReadPrintSettings(saver, m_printSettings.emplace());
  }
  return *m_printSettings;
}

void TwndCurvellaMain::StorePrintSettings(const TPrintSettings& settings) {
  m_printSettings = settings;
  // The save procedure is registered only on the first store. Later stores just replace the cache,
  // which the procedure reads at save time, so nothing is registered twice.
  if (m_printSettingsStored) return;
  m_printSettingsStored = true;
  m_app.SaveStates.RegisterSaveStateProcedure(kSectionChartPrint, [this](TPropSaver& s) {
    if (m_printSettings) WritePrintSettings(s, *m_printSettings);
  });
}

// Without a printer the system prints nothing and names none: the user is
// offered a PDF file instead of a failure "on \"\"".
bool TwndCurvellaMain::EnsurePrintTarget(QPrinter& printer) {
  // Without a print system Qt falls back to PDF output with no file named.
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  // The printer is ready if it is in PDF mode and has a file name, or if it is a native printer
  // with a name.
  if (pdf ? !printer.outputFileName().isEmpty() : !printer.printerName().isEmpty()) return true;
  // A native printer with no name still prints when any printer is installed.
  if (!pdf && !QPrinterInfo::availablePrinters().isEmpty()) return true;
  if (!m_prompts->AskYesNo(Txt("TChart_NoPrinter"))) return false;
  // When the ChoosePrintFile hook is set, it takes the place of the save dialog.
  const QString file = ChoosePrintFile
                           ? ChoosePrintFile()
                           : QFileDialog::getSaveFileName(this, TxtQ("TChart_PrintToPdf"), QDir::homePath(),
                                                          QStringLiteral("PDF (*.pdf)"));
  if (file.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  // ".pdf" is added only when it is missing, ignoring case: "chart" becomes "chart.pdf", while
  // "Chart.PDF" stays as it is.
  printer.setOutputFileName(file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? file
                                                                                       : file + QStringLiteral(".pdf"));
  return true;
}

void TwndCurvellaMain::PrintDiagram(bool preview) {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  // If the user declines the PDF offer or cancels the file choice, the command ends with no
  // message.
  if (!EnsurePrintTarget(Printer())) return;
  IChartPage* page = CurrentPage();
  // The chart's size on screen gives the aspect for proportional margins. Without a page widget, a
  // 4:3 ratio is used.
  const QSize onScreen = page && page->Widget() ? page->Widget()->size() : QSize(4, 3);
  const TPrintSettings settings = PrintSettings();
  QPrinter& printer = Printer();
  TPrintLook look(plot->Chart());
  std::string error;
  if (preview) {
    TwndPrint window(*plot, printer, settings, onScreen, this);
    const bool confirmed = window.exec() == QDialog::Accepted;
    // The preview's settings are stored even when it is cancelled, so changes made there are kept.
    StorePrintSettings(window.Settings());
    if (!confirmed) return;
    error = window.Print();
  } else {
    ApplyPrintSettings(printer, settings);
    TPrintMargins margins = settings.Margins.value_or(kDefaultPrintMargins);
    if (settings.Proportional) {
      const QSizeF paper = PaperSize(printer);
      margins = ProportionalMargins(margins, paper.width(), paper.height(), onScreen.width(), onScreen.height());
    }
    error = PrintChart(printer, *plot, margins, settings.PrintAsImage, 1);
    if (error.empty()) ShowStatusInfo(TxtQ("TChart_Printed"));
  }
  if (!error.empty()) m_prompts->ShowError(error);
}

void TwndCurvellaMain::SetUpPrinter() {
  TPrintSettings settings = PrintSettings();
  QPrinter& printer = Printer();
  ApplyPrintSettings(printer, settings);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  // The setup only stores the choice: its button must not promise a print.
  for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(TxtQ("KavDialog_OK"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Orientation is stored as 0 for portrait and 1 for anything else.
  settings.Orientation = printer.pageLayout().orientation() == QPageLayout::Portrait ? 0 : 1;
  // The copy count is stored as at least 1.
  settings.Copies = std::max(1, printer.copyCount());
  settings.PrinterName = printer.printerName().toStdString();
  StorePrintSettings(settings);
}

}  // namespace curvella::ui

// Every formatting dialog and page laid out as it opens: no control smaller
// than it needs or outside the window, at the scale the run is made with
// (QT_SCALE_FACTOR=2 for high DPI). With CURVELLA_DOC_IMAGES set, a contact
// sheet of all of them goes there for a look by eye.
#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/chart/chart.h"
#include "core/chart/chart_forms_settings.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "ui/dialogs/axis_limits.h"
#include "ui/dialogs/chart_text.h"
#include "ui/dialogs/format_axis.h"
#include "ui/dialogs/format_frame.h"
#include "ui/dialogs/format_gradient.h"
#include "ui/dialogs/format_graph.h"
#include "ui/dialogs/format_legend.h"
#include "ui/dialogs/format_title.h"

namespace curvella::ui {
namespace {

// One captured page and its title, for the contact sheet.
struct TShot {
  QString name;
  QImage image;
};

// Searches the layout and its nested layouts for the widget. A null layout gives false, so a
// widget whose parent has no layout counts as not laid out.
bool InLayout(QLayout* layout, const QWidget* w) {
  if (!layout) return false;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w || InLayout(item->layout(), w)) return true;
  }
  return false;
}

// Widgets squeezed below what they need, or reaching out of the window.
QStringList CutOff(QWidget* window) {
  // Problems are collected as text, so every one of them can be reported, not only the first.
  QStringList bad;
  const QRect inside = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Hidden widgets and separate windows such as popups are skipped.
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    // Parts of a compound control (a spin box's editor) are sized by their control.
    if (!w->parentWidget() || !InLayout(w->parentWidget()->layout(), w)) continue;
    // minimumSizeHint is invalid for widgets without a preferred minimum; those are only checked
    // for reaching out of the window.
    const QSize need = w->minimumSizeHint();
    const QString who = QString::fromLatin1(w->metaObject()->className()) + " '" + w->objectName() + "'";
    if (need.isValid() && (w->width() < need.width() || w->height() < need.height()))
      bad << who + QStringLiteral(" %1x%2 < %3x%4").arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height());
    // The widget's rectangle in the window's coordinates, found by mapping its top-left corner.
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!inside.contains(r)) bad << who + QStringLiteral(" outside the window");
  }
  return bad;
}

class TSheet {
public:
  // Shows the dialog, visits each tab (or the single page if there are none), checks it and grabs
  // it, then rejects it so nothing is applied.
  void Add(QDialog& dlg) {
    dlg.show();
    // Processing events lets the layouts settle before anything is measured.
    QApplication::processEvents();
    auto* pages = dlg.findChild<QTabWidget*>();
    const int count = pages ? pages->count() : 1;
    for (int i = 0; i < count; ++i) {
      if (pages) pages->setCurrentIndex(i);
      QApplication::processEvents();
      QString name = dlg.windowTitle();
      if (pages) name += " - " + pages->tabText(i);
      // ADD_FAILURE does not stop the test, so every cut-off control on every page is reported.
      for (const QString& problem : CutOff(&dlg)) ADD_FAILURE() << name.toStdString() << ": " << problem.toStdString();
      m_shots.push_back({name, dlg.grab().toImage()});
    }
    dlg.reject();
  }

  // Arranges the shots in rows of three. Each column is as wide as its widest shot, each row as
  // tall as its tallest shot plus the 22-pixel label strip, with 16-pixel gaps all round. For
  // example, 7 shots give 3 rows, the last holding one.
  QImage Compose() const {
    const int gap = 16;
    const int label = 22;
    const int columns = 3;
    std::vector<int> widths(columns, 0);
    std::vector<int> heights((m_shots.size() + columns - 1) / columns, 0);
    for (size_t i = 0; i < m_shots.size(); ++i) {
      // Device-independent sizes keep the layout in logical pixels when the grabs are taken at a
      // higher pixel ratio.
      const QSize s = m_shots[i].image.deviceIndependentSize().toSize();
      widths[i % columns] = std::max(widths[i % columns], s.width());
      heights[i / columns] = std::max(heights[i / columns], s.height() + label);
    }
    int w = gap, h = gap;
    for (int c : widths) w += c + gap;
    for (int r : heights) h += r + gap;
    // The whole sheet uses the first shot's pixel ratio, so it is drawn at the same scale as the
    // grabs.
    const qreal dpr = m_shots.empty() ? 1 : m_shots.front().image.devicePixelRatio();
    QImage sheet(QSize(w, h) * dpr, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(90, 90, 90));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    int y = gap;
    for (size_t r = 0; r < heights.size(); ++r) {
      int x = gap;
      for (int c = 0; c < columns; ++c) {
        const size_t i = r * columns + c;
        if (i < m_shots.size()) {
          p.drawText(QRect(x, y, widths[c], label), Qt::AlignLeft | Qt::AlignVCenter, m_shots[i].name);
          p.drawImage(QPoint(x, y + label), m_shots[i].image);
        }
        x += widths[c] + gap;
      }
      y += heights[r] + gap;
    }
    return sheet;
  }

private:
  std::vector<TShot> m_shots;
};

TEST(FormatDialogsLayout, EveryDialogAndPageFitsItsControls) {
  // Remembered pages and places are cleared, so each dialog opens without a saved page or
  // position.
  ForgetDialogPlaces();
  TKavHistory history;
  TChartFormsSettings forms;
  forms.ComboFontsMRU = "Arial,\"Courier New\"";
  std::vector<std::string> presets{"Time, s", "Voltage, mV"};
  // A preset list of two entries and an edit callback that reports no change.
  TFormatContext context{&history, &forms, {&presets, [](QWidget*) { return false; }}, {}};
  TPlot plot(nullptr, "gallery");
  TChart& chart = plot.Chart();
  TGraph* g = plot.CreateGraph("sine");
  chart.LeftAxis.Title.Caption = "Voltage, mV";
  chart.Foot.Lines = {"first", "second"};
  chart.Legend.TitleLines = {"Curves"};
  TAnnotationTool note;
  note.Text = "Peak at 3.2 s";

  TSheet sheet;
  {
    TwndFormatAxis d(chart, chart.LeftAxis, context);
    sheet.Add(d);
  }
  {
    TwndFormatLegend d(chart, chart.Legend, context);
    sheet.Add(d);
  }
  {
    TwndFormatTitle d(chart, chart.Foot, context);
    sheet.Add(d);
  }
  {
    TwndChartText d(chart, note, context);
    sheet.Add(d);
  }
  {
    TwndFormatGraph d(chart, {&g->Series()}, context);
    sheet.Add(d);
  }
  {
    // The gradient is turned on before its dialog opens.
    chart.Title.Gradient.Visible = true;
    TwndFormatGradient d(chart, chart.Title.Gradient);
    sheet.Add(d);
  }
  {
    TwndFormatFrame d(chart, chart.Frame, context);
    sheet.Add(d);
  }
  {
    // true asks for the limits dialog of both axes.
    TwndAxisLimits d(chart, chart.BottomAxis, true, context);
    sheet.Add(d);
  }
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  if (!folder.isEmpty()) {
    const QImage image = sheet.Compose();
    // A pixel ratio above 1.5 marks a run at QT_SCALE_FACTOR=2, which is saved under its own file
    // name.
    const bool high = image.devicePixelRatio() > 1.5;
    image.save(folder + (high ? "/format_dialogs_200.png" : "/format_dialogs.png"));
  }
}

}  // namespace
}  // namespace curvella::ui

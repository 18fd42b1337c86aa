// The main window's status bar: seven panels with the counts, the modified
// mark, the factors and the current graph's source; the information balloon.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "core/model/plot.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/color_button.h"
#include "ui/controls/line_style_button.h"

namespace curvella::ui {

namespace {

// Builds and refreshes the main window's status bar, plus a short-lived information balloon
// anchored to its last panel. CreateStatusBar makes seven labels kept in m_panels by index: 0
// count, 1 modified mark, 2 points, 3 and 4 factors, 5 source, 6 balloon icon. UpdateStatus
// rewrites chosen panels from the current plot and graph, and also loads the line toolbar
// controls. ShowStatusInfo and CloseStatusInfo share m_balloon and m_balloonText. A timer closes a
// balloon after kBalloonMs unless a newer balloon has replaced it.
constexpr int kPanelWidths[7] = {67, 60, 62, 45, 45, 0, 16};
constexpr int kBalloonMs = 5000;

// Right-clicking the factor panels opens their factor menu.
class TFactorPanel : public QLabel {
public:
  TFactorPanel(QMenu* menu, QWidget* parent) : QLabel(parent), m_menu(menu) {}

protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Only a right-button release opens the menu, at the cursor's screen position; other buttons
    // are ignored without passing the event on to QLabel.
    if (e->button() == Qt::RightButton) m_menu->popup(e->globalPosition().toPoint());
  }

private:
  QMenu* m_menu;
};

}  // namespace

void TwndCurvellaMain::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  for (int i = 0; i < 7; ++i) {
    // Panels 3 and 4 get the X and Y factor menus, so m_mnuFactorX and m_mnuFactorY must already
    // exist.
    QLabel* label = (i == 3 || i == 4) ? new TFactorPanel(i == 3 ? m_mnuFactorX : m_mnuFactorY, bar) : new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setAlignment(i == 5 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    label->setContentsMargins(4, 0, 4, 0);
    label->setTextFormat(Qt::PlainText);  // graph and file names are no markup
    // A zero width, as for panel 5, sets no minimum; that panel takes the stretch of 1 below and
    // fills the rest of the bar.
    if (kPanelWidths[i]) label->setMinimumWidth(kPanelWidths[i]);
    if (i == 5) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(label, i == 5 ? 1 : 0);
    m_panels[i] = label;
  }
  bar->setSizeGripEnabled(true);
}

QString TwndCurvellaMain::PanelText(int panel) const { return m_panels.at(panel)->text(); }

// Powers -2 to 2 are written out with the locale's decimal separator: -1 under a comma locale
// gives " Y: ×0,1". Any other exponent uses the 1eN form: 3 gives " X: ×1e3".
QString TwndCurvellaMain::FactorText(char axis, int factor) const {
  const QString sep = QLocale().decimalPoint();
  QString n;
  switch (factor) {
    case 0: n = QStringLiteral("1"); break;
    case 1: n = QStringLiteral("10"); break;
    case 2: n = QStringLiteral("100"); break;
    case -1: n = QStringLiteral("0") + sep + QStringLiteral("1"); break;
    case -2: n = QStringLiteral("0") + sep + QStringLiteral("01"); break;
    default: n = QStringLiteral("1e%1").arg(factor);
  }
  return QStringLiteral(" %1: ").arg(QChar(axis)) + QChar(0x00D7) + n;
}

void TwndCurvellaMain::UpdateModifiedPanel() {
  m_panels[1]->setText(m_plots && m_plots->Modified ? TxtQ("Status_Modified") : QString());
}

void TwndCurvellaMain::UpdateStatus(int parts) {
  // parts is a bit mask of panels to refresh, and 0 means all of them. For example, 4|8 rewrites
  // just the factor panels, though the modified panel is refreshed on every call.
  auto has = [parts](int bit) { return parts == 0 || (parts & bit); };
  TPlot* plot = CurrentPlot();
  TGraph* graph = CurrentGraph();
  if (has(1) && plot) {
    size_t visible = 0;
    for (size_t i = 0; i < plot->GraphCount(); ++i)
      if (plot->GraphAt(i)->Series().Visible) ++visible;
    QString text = TxtQ("Status_Count") + QStringLiteral(" %1").arg(visible);
    // The total appears only when some graphs are hidden: 3 of 5 visible shows 3 (5).
    if (visible != plot->GraphCount()) text += QStringLiteral(" (%1)").arg(plot->GraphCount());
    m_panels[0]->setText(text);
  }
  UpdateModifiedPanel();
  if (has(2))
    m_panels[2]->setText(graph ? QStringLiteral(" ") + TxtQ("Status_Points") + QStringLiteral(" %1").arg(graph->ValueCount())
                               : TxtQ("Status_Points") + QStringLiteral(" 0"));
  if (has(4)) m_panels[3]->setText(FactorText('X', m_factorX));
  if (has(8)) m_panels[4]->setText(FactorText('Y', m_factorY));
  if (has(16)) m_panels[5]->setText(graph ? Qs(graph->Source) : QString());
  // Without a current graph the line controls keep their last values.
  if (!graph) return;
  // The flag is raised only while the controls are loaded from the graph, since
  // QSpinBox::valueChanged fires on setValue too and reaches LineWidthChange.
  m_updatingLineControls = true;
  const TSeriesFormat& f = graph->Series().Format();
  if (has(32)) m_seLineWidth->setValue(f.LinePen.Width);
  if (has(64)) m_butLineStyle->SetStyle(Ordinal(f.LinePen.Style), f.LinePen.SmallDots);
  if (has(128)) m_butLineColor->SetColor(f.Color);
  m_updatingLineControls = false;
}

// ===========================================================================
// status balloon
// ===========================================================================

QString TwndCurvellaMain::StatusInfoText() const { return m_balloon ? m_balloonText : QString(); }

void TwndCurvellaMain::CloseStatusInfo() {
  if (m_balloon) m_balloon->deleteLater();
  m_balloon = nullptr;
  m_panels[6]->clear();
}

void TwndCurvellaMain::ShowStatusInfo(const QString& text) {
  // Only one balloon exists at a time; any earlier one is closed first.
  CloseStatusInfo();
  auto* balloon = new QFrame(this, Qt::ToolTip | Qt::FramelessWindowHint);
  balloon->setObjectName(QStringLiteral("StatusBalloon"));
  balloon->setFrameShape(QFrame::StyledPanel);
  balloon->setStyleSheet(QStringLiteral("#StatusBalloon { background: palette(tool-tip-base); border: 1px solid "
                                        "palette(mid); border-radius: 6px; }"));
  auto* layout = new QVBoxLayout(balloon);
  // The title is HTML-escaped before going into rich text, while the body stays plain text.
  auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(TxtQ("KavBalloon_Information").toHtmlEscaped()), balloon);
  title->setTextFormat(Qt::RichText);
  layout->addWidget(title);
  auto* body = new QLabel(text, balloon);
  body->setTextFormat(Qt::PlainText);
  layout->addWidget(body);
  balloon->adjustSize();
  const QLabel* anchor = m_panels[6];
  const QPoint centre = anchor->mapToGlobal(anchor->rect().center());
  // The balloon's bottom-right corner sits 12 pixels right of and 12 above the icon panel's
  // centre.
  balloon->move(centre.x() - balloon->width() + 12, centre.y() - balloon->height() - 12);
  balloon->show();
  m_balloon = balloon;
  m_balloonText = text;
  const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
  m_panels[6]->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
  // A deleted balloon cancels the call as its context object; the pointer check skips closing when
  // a newer balloon has replaced this one.
  QTimer::singleShot(kBalloonMs, balloon, [this, balloon] {
    if (m_balloon == balloon) CloseStatusInfo();
  });
}

}  // namespace curvella::ui

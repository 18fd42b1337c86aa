/*
 * A tool button whose drop-down menu embeds a grid of palette swatches and a "More Colors..."
 * entry. Both ways end in ChooseColor, which stores the colour, redraws the 20-pixel icon and
 * emits ColorChanged.
 */
#include "ui/controls/color_button.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include "ui/controls/color_palette.h"

namespace curvella::ui {

namespace {

// Colours are held as 0x00BBGGRR with red in the low byte, so 0x0000FF gives pure red.
QColor Q(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// One palette cell.
class TSwatch : public QToolButton {
public:
  TSwatch(std::uint32_t color, QWidget* parent) : QToolButton(parent), m_color(color) {
    setFixedSize(14, 14);
    setAutoRaise(true);
    setToolTip(Q(color).name().toUpper());
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect().adjusted(1, 1, -1, -1), Q(m_color));
    p.setPen(underMouse() ? palette().color(QPalette::Highlight) : QColor(0, 0, 0, 60));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

private:
  std::uint32_t m_color;
};

}  // namespace

TKavColorButton::TKavColorButton(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(this);
  auto* grid = new QWidget(menu);
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(1);
  layout->setContentsMargins(4, 4, 4, 4);
  for (int r = 0; r < kPaletteRows; ++r)
    for (int c = 0; c < kPaletteColumns; ++c) {
      const std::uint32_t color = PaletteColor(r, c);
      auto* sw = new TSwatch(color, grid);
      // The popup is closed by hand, since a click on a swatch inside the embedded grid is not a
      // menu action.
      connect(sw, &QToolButton::clicked, this, [this, menu, color] {
        menu->close();
        ChooseColor(color);
      });
      layout->addWidget(sw, r, c);
    }
  auto* wa = new QWidgetAction(menu);
  wa->setDefaultWidget(grid);
  menu->addAction(wa);
  menu->addSeparator();
  menu->addAction(tr("More Colors..."), this, [this] {
    // The dialog starts at the current colour. A cancelled dialog gives an invalid QColor, and
    // nothing changes.
    const QColor c = QColorDialog::getColor(Q(m_color), this);
    // Packs the colour back into 0x00BBGGRR, the reverse of Q.
    if (c.isValid()) ChooseColor(static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16)));
  });
  setMenu(menu);
  UpdateIcon();
}

void TKavColorButton::SetColor(std::uint32_t color) {
  m_color = color;
  UpdateIcon();
}

void TKavColorButton::ChooseColor(std::uint32_t color) {
  SetColor(color);
  emit ColorChanged(color);
}

void TKavColorButton::UpdateIcon() {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0, 0, 0, 90));
  p.setBrush(Q(m_color));
  // The half-pixel offset puts the one-pixel outline on pixel centres, so antialiasing keeps it
  // sharp.
  p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 3, 3);
  p.end();
  setIcon(QIcon(pm));
}

}  // namespace curvella::ui

#include "ui/app/app_icons.h"

#include <QDir>
#include <QPainter>

namespace curvella::ui {

void SetUpIconTheme() {
  const QString theme = QIcon::themeName();
  if (!theme.isEmpty() && theme != QStringLiteral("hicolor")) return;
  for (const QString& dir : QIcon::themeSearchPaths())
    if (QDir(dir + QStringLiteral("/Adwaita")).exists()) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      return;
    }
}

namespace {

QIcon Badge(const QString& caption) {
  QString letters;
  for (const QString& word : caption.split(QChar(' '), Qt::SkipEmptyParts)) {
    if (word.front().isLetter()) letters += word.front().toUpper();
    if (letters.size() == 2) break;
  }
  QIcon icon;
  for (int size : {16, 24, 32}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0x6F, 0xA5));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont f;
    f.setPixelSize(size * (letters.size() > 1 ? 0.42 : 0.6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

QIcon ActionIcon(const char* themeName, const QString& caption) {
  if (themeName) {
    const QString name = QString::fromLatin1(themeName);
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    if (!icon.isNull()) return icon;
  }
  return Badge(caption);
}

}  // namespace curvella::ui

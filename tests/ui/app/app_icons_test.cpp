// Command icons: every command has its own picture, the own drawings share one
// grid and stroke, and all commands keep a picture when the desktop has no theme.
#include <map>
#include <set>
#include <string>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "ui/app/action_table.h"
#include "ui/app/app_icons.h"

namespace curvella::ui::test {
namespace {

// True when the icon draws something at the size (not a blank square).
bool Draws(const QIcon& icon, int size) {
  // Converted to ARGB32 so that qAlpha reads real alpha. A single pixel with nonzero alpha counts
  // as drawn.
  const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
  // A null pixmap converts to a null image, which counts as drawing nothing.
  if (image.isNull()) return false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

// The theme the desktop (or SetUpIconTheme) chose, put back after a test that removes it.
class ThemeGuard {
public:
  // Records the theme name and search paths at construction; the destructor restores both, so
  // later tests see the earlier theme.
  ThemeGuard() : m_name(QIcon::themeName()), m_paths(QIcon::themeSearchPaths()) {}
  ~ThemeGuard() {
    QIcon::setThemeSearchPaths(m_paths);
    QIcon::setThemeName(m_name);
  }

private:
  QString m_name;
  QStringList m_paths;
};

// Maps each icon source to the first command that used it. A failed emplace means a duplicate, and
// it then points to the earlier command, which the message names.
void ExpectEveryCommandHasItsOwnIcon(const char* situation) {
  std::map<QString, std::string> owner;
  for (const TActionDef& a : ActionTable()) {
    const QString source = ActionIconSource(a.Name, a.Icon);
    const auto [it, fresh] = owner.emplace(source, a.Name);
    EXPECT_TRUE(fresh) << situation << ": " << a.Name << " and " << it->second << " both show "
                       << source.toStdString();
    const QIcon icon = ActionIcon(a.Name, QString::fromUtf8(a.Caption), a.Icon);
    // The icon has to draw something at both 16 and 24 pixels.
    EXPECT_TRUE(Draws(icon, 16) && Draws(icon, 24)) << situation << ": " << a.Name << " from " << source.toStdString();
    // A disabled button must look disabled.
    EXPECT_NE(icon.pixmap(24, QIcon::Disabled).toImage(), icon.pixmap(24, QIcon::Normal).toImage())
        << situation << ": " << a.Name;
  }
}

// Checks the icon table against the command table both ways. No entry may be listed twice, each
// entry must name a command, and each must have exactly one of Theme and Own. An Own drawing must
// exist as ":/icons/<Own>.svg", and every command must have an entry.
TEST(AppIcons, EveryCommandIsListedAndNoEntryNamesAMissingCommand) {
  std::set<std::string> listed;
  for (const TActionIconDef& d : ActionIconTable()) {
    EXPECT_TRUE(listed.insert(d.Action).second) << d.Action << " listed twice";
    EXPECT_NE(FindActionDef(d.Action), nullptr) << d.Action << " is no command";
    // Two booleans compared with NE: this passes only when exactly one of the two is null.
    EXPECT_NE(d.Theme == nullptr, d.Own == nullptr) << d.Action << " needs exactly one of theme name and drawing";
    if (d.Own) {
      EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(d.Own))) << d.Own;
    }
  }
  for (const TActionDef& a : ActionTable()) EXPECT_TRUE(listed.count(a.Name)) << a.Name << " has no icon entry";
}

TEST(AppIcons, NoTwoCommandsShareAnIconWithTheInstalledTheme) {
  SetUpIconTheme();
  ExpectEveryCommandHasItsOwnIcon("installed theme");
  // The own drawings stand for the theme only where it lacks a picture.
  if (QIcon::hasThemeIcon(QStringLiteral("document-new-symbolic"))) {
    EXPECT_EQ(ActionIconSource("actnProjectNew"), QStringLiteral("theme:document-new-symbolic"));
  }
}

TEST(AppIcons, WithoutAnyIconThemeEveryCommandStillShowsADistinctPicture) {
  ThemeGuard guard;
  // Empty search paths and an unknown theme name leave no theme, so every picture must come from
  // the own drawings.
  QIcon::setThemeSearchPaths({});
  QIcon::setThemeName(QStringLiteral("no-such-theme"));
  ExpectEveryCommandHasItsOwnIcon("no theme");
  // Our stand-ins for the theme's pictures, never a badge of initials.
  for (const TActionDef& a : ActionTable())
    EXPECT_TRUE(ActionIconSource(a.Name, a.Icon).startsWith(QStringLiteral(":/icons/")))
        << a.Name << ": " << ActionIconSource(a.Name, a.Icon).toStdString();
}

// The buttons of one tool window never look alike, and none is a badge of letters.
void ExpectEveryToolButtonHasItsOwnIcon(const char* situation) {
  // Uniqueness is checked per window. The window is the part of the name before the first '.', so
  // "w.b" belongs to "w"; a name without '.' is its own window, since substr with npos takes the
  // whole name.
  std::map<std::string, std::map<QString, std::string>> owners;  // window -> source -> button
  for (const TActionIconDef& d : ToolIconTable()) {
    const std::string name = d.Action;
    const std::string window = name.substr(0, name.find('.'));
    const QString source = ToolIconSource(name);
    EXPECT_FALSE(source.startsWith(QStringLiteral("badge:"))) << situation << ": " << name;
    const auto [it, fresh] = owners[window].emplace(source, name);
    EXPECT_TRUE(fresh) << situation << ": " << name << " and " << it->second << " both show " << source.toStdString();
    const QIcon icon = ToolIcon(name);
    EXPECT_TRUE(Draws(icon, 16) && Draws(icon, 24)) << situation << ": " << name;
  }
  // Exactly two distinct window prefixes must appear in the table.
  EXPECT_EQ(owners.size(), 2u) << "the search and the scripts window";
}

TEST(AppIcons, ToolWindowButtonsHaveDistinctPicturesWithAndWithoutATheme) {
  SetUpIconTheme();  // registers the drawings
  for (const TActionIconDef& d : ToolIconTable()) {
    EXPECT_NE(d.Theme == nullptr, d.Own == nullptr) << d.Action;
    if (d.Own) EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(d.Own))) << d.Own;
  }
  ExpectEveryToolButtonHasItsOwnIcon("installed theme");
  // The guard is made after the themed check, so it restores the theme that SetUpIconTheme set.
  ThemeGuard guard;
  QIcon::setThemeSearchPaths({});
  QIcon::setThemeName(QStringLiteral("no-such-theme"));
  ExpectEveryToolButtonHasItsOwnIcon("no theme");
}

TEST(AppIcons, OwnDrawingsShareOneGridAndStrokeWidth) {
  int count = 0;
  SetUpIconTheme();  // registers the drawings
  // The iterator is not recursive, so only SVG files directly in ":/icons" are checked.
  for (QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.svg")}); it.hasNext();) {
    const QString path = it.next();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString svg = QString::fromUtf8(f.readAll());
    ++count;
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 24 24\""))) << path.toStdString();
    // The attribute must appear exactly once and, as the next line checks, have the value 2.5.
    EXPECT_EQ(svg.count(QStringLiteral("stroke-width=")), 1) << path.toStdString() << ": one stroke width, set once";
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke-width=\"2.5\""))) << path.toStdString();
    // Each file's base name must also load through OwnIcon.
    EXPECT_TRUE(OwnIcon(QFileInfo(path).completeBaseName()).isNull() == false);
  }
  EXPECT_GT(count, 30);
}

// For a look by eye: every command's icon at 16, 24 and 48 pixels with its caption
// and name, into the folder of the documentation pictures.
TEST(AppIcons, ContactSheetForTheEye) {
  // Without the variable the test is skipped, so normal runs write nothing.
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  if (folder.isEmpty()) GTEST_SKIP() << "CURVELLA_DOC_IMAGES not set";
  SetUpIconTheme();
  const auto actions = ActionTable();
  const int columns = 4, cellW = 320, cellH = 58;
  // Rounds up: 10 commands in 4 columns give (10 + 3) / 4 = 3 rows.
  const int rows = (static_cast<int>(actions.size()) + columns - 1) / columns;
  QImage sheet(columns * cellW, rows * cellH, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  QFont small = p.font();
  small.setPixelSize(11);
  for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
    const TActionDef& a = actions[i];
    // Row-major cells: index 5 is column 1, row 1, at (320, 58).
    const QPoint at((i % columns) * cellW, (i / columns) * cellH);
    // Every other row gets a light grey background.
    if ((i / columns) % 2) p.fillRect(QRect(at, QSize(cellW, cellH)), QColor(0xF4, 0xF4, 0xF4));
    const QIcon icon = ActionIcon(a.Name, QString::fromUtf8(a.Caption), a.Icon);
    // The three sizes share one vertical centre, 29 pixels into the cell: 21 + 8, 17 + 12 and 5 +
    // 24.
    p.drawPixmap(at + QPoint(6, 21), icon.pixmap(16, 16));
    p.drawPixmap(at + QPoint(28, 17), icon.pixmap(24, 24));
    p.drawPixmap(at + QPoint(58, 5), icon.pixmap(48, 48));
    p.setFont(small);
    p.setPen(Qt::black);
    // The text column starts at x = 112 and leaves a 4-pixel margin on the right.
    p.drawText(QRect(at + QPoint(112, 8), QSize(cellW - 116, 18)), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(a.Caption));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(QRect(at + QPoint(112, 26), QSize(cellW - 116, 16)), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(a.Name));
    p.drawText(QRect(at + QPoint(112, 40), QSize(cellW - 116, 16)), Qt::AlignLeft | Qt::AlignVCenter,
               ActionIconSource(a.Name, a.Icon).section(QChar('/'), -1));
  }
  p.end();
  EXPECT_TRUE(sheet.save(folder + QStringLiteral("/icons.png")));
}

}  // namespace
}  // namespace curvella::ui::test

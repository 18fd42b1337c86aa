// TwndAbout: the about box. Program picture, version and build, the web site
// and mail links, the system's description and its physical memory.
#pragma once

#include <QDialog>
#include <QLocale>

#include <cstdint>
#include <optional>
#include <string_view>

class QLabel;

namespace curvella {
class TVersionInfo;
struct TWebAddresses;
}  // namespace curvella

namespace curvella::ui {

class TwndAbout : public QDialog {
  Q_OBJECT
public:
  TwndAbout(const TVersionInfo& version, const TWebAddresses& web, QWidget* parent);

  QLabel* VersionLabel() const { return m_version; }
  QLabel* BuildLabel() const { return m_build; }
  // Null when /proc/meminfo tells no total.
  QLabel* MemoryLabel() const { return m_memory; }

private:
  QLabel* m_version;
  QLabel* m_build;
  QLabel* m_memory = nullptr;
};

// MemTotal of a /proc/meminfo text, in kilobytes.
std::optional<std::uint64_t> MemTotalKb(std::string_view meminfo);
// The build date ("YYYY-MM-DD") in the locale's short form; as given when unreadable.
QString ShortDate(const std::string& isoDate, const QLocale& locale = QLocale());

}  // namespace curvella::ui

// The program's own version (major.minor.release.build, set once in CMake) and
// build date, and the rules of the update check that need no network: reading
// the published version text, comparing, and the web addresses.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace curvella {

struct TVersionNumbers {
  std::array<int, 4> n{};  // major, minor, release, build
  auto operator<=>(const TVersionNumbers&) const = default;
};

class TVersionInfo {
public:
  // The running program's, from the build.
  static const TVersionInfo& Program();
  // `version` "a.b.c.d"; `buildDate` "YYYY-MM-DD". An empty version makes an
  // invalid object: empty texts and no numbers.
  TVersionInfo(std::string version, std::string buildDate);

  bool Valid() const { return m_numbers.has_value(); }
  const std::string& FileVersion() const { return m_version; }
  const std::string& ProductVersion() const { return m_version; }
  const std::optional<TVersionNumbers>& FileVersionNumbers() const { return m_numbers; }
  // ISO date of the build; empty when unknown.
  const std::string& FileDate() const { return m_date; }

private:
  std::string m_version;
  std::string m_date;
  std::optional<TVersionNumbers> m_numbers;
};

// Where the web commands go; empty addresses hide them. Set by the build.
struct TWebAddresses {
  std::string Site;        // "https://example.org"
  std::string UpdateText;  // the published version text
  std::string SupportMail; // may be empty: the mail program asks
  static const TWebAddresses& Program();
};

// The published text with blanks and line ends around it dropped must be four
// decimal numbers of 0 to 65535 separated by "."; anything else is refused, so
// a broken page never reads as a version.
std::optional<TVersionNumbers> ParseVersionText(std::string_view text);

enum class TUpdateOutcome { Newer, NotNewer, NoInfo };
// NoInfo when either side has no numbers.
TUpdateOutcome CompareWithPublished(const std::optional<TVersionNumbers>& own,
                                    const std::optional<TVersionNumbers>& published);

// Site address for a language: "/ru" after it for Russian (1049).
std::string SiteAddress(std::string_view site, int localeId);
std::string DownloadPageAddress(std::string_view site, int localeId);

}  // namespace curvella

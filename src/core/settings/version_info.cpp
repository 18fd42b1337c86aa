/*
 * Parses and compares four-part version numbers for the update check and builds the site
 * addresses. TVersionInfo keeps the build's version text only when that text parses.
 */
#include "core/settings/version_info.h"

#include <charconv>

namespace curvella {

namespace {

constexpr int kRussianLocaleId = 1049;

std::string_view Trimmed(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string WithoutTrailingSlash(std::string_view s) {
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

TVersionInfo::TVersionInfo(std::string version, std::string buildDate)
    : m_version(std::move(version)), m_date(std::move(buildDate)) {
  m_numbers = ParseVersionText(m_version);
  // Any text that does not parse, not just an empty one, clears both texts, so Valid() and the
  // texts agree.
  if (!m_numbers) {
    m_version.clear();
    m_date.clear();
  }
}

std::optional<TVersionNumbers> ParseVersionText(std::string_view text) {
  text = Trimmed(text);
  TVersionNumbers v;
  for (int i = 0; i < 4; ++i) {
    const size_t dot = text.find('.');
    const bool last = i == 3;
    // There must be exactly three dots: "1.2.3" fails at the third piece for lack of a dot, and
    // "1.2.3.4.5" fails at the fourth for having one.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::string_view piece = text.substr(0, dot);
    // Five digits at most keeps from_chars within int; a signed piece such as "-1" parses but
    // fails the range check.
    if (piece.empty() || piece.size() > 5) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size() || value < 0 || value > 65535) return std::nullopt;
    v.n[i] = value;
    if (!last) text.remove_prefix(dot + 1);
  }
  return v;
}

TUpdateOutcome CompareWithPublished(const std::optional<TVersionNumbers>& own,
                                    const std::optional<TVersionNumbers>& published) {
  if (!own || !published) return TUpdateOutcome::NoInfo;
  return *published > *own ? TUpdateOutcome::Newer : TUpdateOutcome::NotNewer;
}

std::string SiteAddress(std::string_view site, int localeId) {
  std::string s = WithoutTrailingSlash(site);
  if (localeId == kRussianLocaleId) s += "/ru";
  return s;
}

std::string DownloadPageAddress(std::string_view site, int localeId) {
  return SiteAddress(site, localeId) + "/index.php?page=dload";
}

}  // namespace curvella

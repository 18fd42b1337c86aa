// Plain metafiles carry 8-bit text whose code page the selected font's
// character set names. A text is cut into runs that each fit one Windows code
// page (Western, Cyrillic, Greek, Central European, Turkish, Baltic), so a
// reader converts every run back to the characters we drew.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace curvella::ui::metafile {

inline constexpr std::uint8_t kAnsiCharset = 0;

struct TCharsetRun {
  std::uint8_t Charset = kAnsiCharset;  // the font record's lfCharSet
  qsizetype From = 0;                   // first UTF-16 unit of the run
  QByteArray Bytes;                     // one byte per UTF-16 unit
};

// Runs in text order; empty when a character fits none of the code pages
// (then the text has to be drawn some other way).
std::optional<std::vector<TCharsetRun>> CharsetRuns(const QString& text);

}  // namespace curvella::ui::metafile

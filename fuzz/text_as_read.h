// What the readers make of a text's byte-order mark, for the reference readers
// of the fuzz targets: a UTF-8 mark is stepped over, UTF-16 is decoded, and
// UTF-32 is refused (no value: the reader must raise Err_Utf32Text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/file_read.h"

namespace curvella::test {

inline std::optional<std::string> TextAsRead(const std::string& raw) {
  const TTextBom bom = DetectBom(raw);
  switch (bom) {
    case TTextBom::None: return raw;
    case TTextBom::Utf8: return raw.substr(BomSize(bom));
    case TTextBom::Utf16LE:
    case TTextBom::Utf16BE:
      return Utf16ToUtf8(std::string_view(raw).substr(BomSize(bom)), bom == TTextBom::Utf16BE);
    case TTextBom::Utf32LE:
    case TTextBom::Utf32BE: break;
  }
  return std::nullopt;
}

}  // namespace curvella::test

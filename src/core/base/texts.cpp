#include "core/base/texts.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/base/language.h"
#include "core/base/number_text.h"

namespace curvella {

std::string TFmtArg::AsText() const {
  if (auto s = std::get_if<std::string>(&m_value)) return *s;
  if (auto i = std::get_if<std::int64_t>(&m_value)) return std::to_string(*i);
  return FormatNumber(std::get<double>(m_value));
}

const std::string& Txt(std::string_view name) {
  if (const std::string* t = TLanguage::Instance().Translation(name)) return *t;
  return EnglishText(name);
}

bool TxtExists(std::string_view name) {
  for (auto n : TextConstantNames())
    if (n == name) return true;
  return false;
}

namespace {

std::string Pad(std::string s, int width, bool left) {
  if (width > 0 && static_cast<int>(s.size()) < width) {
    if (left) s.append(width - s.size(), ' ');
    else s.insert(0, width - s.size(), ' ');
  }
  return s;
}

std::string RenderArg(const TFmtArg& a, char type, int precision) {
  const auto& v = a.Value();
  switch (type) {
    case 'd':
    case 'u':
      if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
      if (auto d = std::get_if<double>(&v)) {
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return std::to_string(static_cast<long long>(std::llround(*d)));
        return FormatNumber(*d);
      }
      return std::get<std::string>(v);
    case 'x': {
      if (auto i = std::get_if<std::int64_t>(&v)) {
        char b[32];
        std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(*i));
        return b;
      }
      return a.AsText();
    }
    case 'f':
    case 'e':
    case 'n': {
      double d;
      if (auto i = std::get_if<std::int64_t>(&v)) d = static_cast<double>(*i);
      else if (auto p = std::get_if<double>(&v)) d = *p;
      else return std::get<std::string>(v);
      if (!std::isfinite(d)) return FormatNumber(d);
      char b[512];
      const int prec = precision < 0 ? 2 : std::min(precision, 100);
      std::snprintf(b, sizeof b, type == 'e' ? "%.*E" : "%.*f", prec, d);
      return b;
    }
    case 'g':
      if (auto d = std::get_if<double>(&v)) return FormatNumber(*d);
      return a.AsText();
    case 's':
    default:
      if (auto s = std::get_if<std::string>(&v)) return precision >= 0 ? s->substr(0, precision) : *s;
      return a.AsText();
  }
}

}  // namespace

std::string FormatText(std::string_view f, const TFmtArgs& args) {
  std::string out;
  out.reserve(f.size() + 32);
  size_t next = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %[-][width][.precision]type
    size_t j = i + 1;
    bool left = false;
    if (j < f.size() && f[j] == '-') { left = true; ++j; }
    int width = 0, precision = -1;
    while (j < f.size() && f[j] >= '0' && f[j] <= '9' && width < 10000) width = width * 10 + (f[j++] - '0');
    if (j < f.size() && f[j] == '.') {
      ++j;
      precision = 0;
      while (j < f.size() && f[j] >= '0' && f[j] <= '9' && precision < 10000) precision = precision * 10 + (f[j++] - '0');
    }
    if (j >= f.size()) {
      out.append(f.substr(i));
      break;
    }
    char type = static_cast<char>(f[j] | 0x20);
    if (std::string_view("sdugfenx").find(type) == std::string_view::npos || next >= args.size()) {
      // Not a placeholder we know, or no argument left: keep it as written.
      out.append(f.substr(i, j - i + 1));
      i = j;
      continue;
    }
    out += Pad(RenderArg(args[next++], type, precision), width, left);
    i = j;
  }
  return out;
}

std::string FormatNumbered(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t j = i + 1;
      size_t n = 0;
      bool digits = false;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 1000000) {
        n = n * 10 + (text[j] - '0');
        digits = true;
        ++j;
      }
      if (digits && j < text.size() && text[j] == '}' && n < args.size()) {
        out += args[n];
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string CategoryText(std::string_view category) {
  std::string name = "ActnCtgr_";
  name += category;
  return Txt(name);
}

}  // namespace curvella

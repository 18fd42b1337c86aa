/*
 * Builds XML text in m_buf and passes it on in chunks of about kFlushSize, either to an
 * std::ostream or to a sink callback. A stack of open elements (m_open) records each element's
 * name and whether it has child elements or text. StartElement, Text and EndElement push, mark and
 * pop that stack, and those marks decide where line breaks and indentation go. m_startTagOpen
 * leaves a start tag unterminated until the next content, so Attribute calls must come straight
 * after StartElement, and an element with no content ends as "/>". Calls must nest: one document
 * element, text only inside an element, and one EndElement per StartElement.
 */
#include "core/base/xml_writer.h"

#include <ostream>
#include <stdexcept>

#include "core/base/error.h"

namespace curvella {

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kHex[] = "0123456789ABCDEF";

// Control characters other than tab, LF and CR are not XML 1.0 characters at all;
// they are written as references so that our own reader still gets them back.
void AppendCharRef(std::string& out, unsigned char c) {
  // Hex digits with no leading zero: 0x1F gives "&#x1F;" and 0x05 gives "&#x5;".
  out += "&#x";
  if (c >= 16) out += kHex[c >> 4];
  out += kHex[c & 15];
  out += ';';
}

// Quotes, LF and tab are escaped only when kAttribute is set. Unchanged bytes are copied in runs,
// and every byte from 0x20 up, UTF-8 sequences included, passes through.
template <bool kAttribute>
void AppendEscaped(std::string& out, std::string_view s) {
  size_t plain = 0;  // start of the run not yet copied
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const char* rep = nullptr;
    switch (c) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = kAttribute ? "&quot;" : nullptr; break;
      // A parser turns a raw CR into LF everywhere, and tab and LF into blanks in attributes.
      case '\r': rep = "&#13;"; break;
      case '\n': rep = kAttribute ? "&#10;" : nullptr; break;
      case '\t': rep = kAttribute ? "&#9;" : nullptr; break;
      default:
        if (c < 0x20) {
          out.append(s, plain, i - plain);
          AppendCharRef(out, c);
          plain = i + 1;
        }
        continue;
    }
    // A null rep keeps the byte raw, as with a quote or LF in text.
    if (!rep) continue;
    out.append(s, plain, i - plain);
    out += rep;
    plain = i + 1;
  }
  // The trailing run: "a<b" ends up as "a&lt;b".
  out.append(s, plain, s.size() - plain);
}

}  // namespace

TXmlWriter::TXmlWriter(std::ostream& out, TXmlLayout layout) : m_stream(&out), m_layout(layout) {
  m_buf.reserve(kFlushSize + 4096);
}

TXmlWriter::TXmlWriter(TSink sink, TXmlLayout layout) : m_sink(std::move(sink)), m_layout(layout) {
  m_buf.reserve(kFlushSize + 4096);
}

TXmlWriter::~TXmlWriter() {
  // A throwing destructor would end the program through std::terminate, so errors are dropped
  // here.
  try {
    Flush();
  } catch (...) {
    // The caller that wanted to know has called EndDocument or Flush.
  }
}

void TXmlWriter::AppendEscapedAttribute(std::string& out, std::string_view value) { AppendEscaped<true>(out, value); }
void TXmlWriter::AppendEscapedText(std::string& out, std::string_view text) { AppendEscaped<false>(out, text); }

void TXmlWriter::Flush() {
  if (m_buf.empty()) return;
  if (m_stream) {
    m_stream->write(m_buf.data(), static_cast<std::streamsize>(m_buf.size()));
    // The buffer is cleared before the state check, so the bytes of a failed write are dropped,
    // not written again by a later Flush.
    m_buf.clear();
    if (!*m_stream) throw ECurvellaError::Plain("Writing the XML text failed.");
  } else {
    // Cleared first: a sink that throws must not get the same bytes twice.
    std::string chunk;
    chunk.swap(m_buf);
    // The swap took the reserved capacity away with the chunk, so it is reserved again.
    m_buf.reserve(kFlushSize + 4096);
    if (m_sink) m_sink(chunk);
  }
}

bool TXmlWriter::Indenting() const {
  // Compact and SingleLine never indent. In Indented, text in any open element stops indentation
  // for everything nested inside it.
  if (m_layout != TXmlLayout::Indented) return false;
  for (const auto& o : m_open)
    if (o.hasText) return false;
  return true;
}

void TXmlWriter::NewLine() {
  Put(kLineEnd);
  m_atLineStart = true;
}

void TXmlWriter::Indent(size_t level) { m_buf.append(2 * level, ' '); }

void TXmlWriter::CloseStartTag() {
  if (!m_startTagOpen) return;
  Put(">");
  m_startTagOpen = false;
}

void TXmlWriter::Declaration() {
  Put(kDeclaration);
  m_atLineStart = false;
  if (m_layout != TXmlLayout::SingleLine) NewLine();
}

void TXmlWriter::StartElement(std::string_view name) {
  if (m_open.empty() && m_rootDone) throw std::logic_error("TXmlWriter: a second document element");
  CloseStartTag();
  // This mark makes the parent's EndElement put its end tag on a line of its own.
  if (!m_open.empty()) m_open.back().hasChildren = true;
  if (Indenting()) {
    if (!m_atLineStart) NewLine();
    // The level is the depth before the push, so the document element has no indent and its
    // children get two blanks.
    Indent(m_open.size());
  }
  Put("<");
  Put(name);
  m_open.push_back(TOpen{std::string(name)});
  m_startTagOpen = true;
  m_atLineStart = false;
  MaybeFlush();
}

void TXmlWriter::Attribute(std::string_view name, std::string_view value) {
  if (!m_startTagOpen) throw std::logic_error("TXmlWriter: attribute outside a start tag");
  Put(" ");
  Put(name);
  Put("=\"");
  AppendEscaped<true>(m_buf, value);
  Put("\"");
}

void TXmlWriter::IntAttribute(std::string_view name, long long value) { Attribute(name, std::to_string(value)); }

void TXmlWriter::BoolAttribute(std::string_view name, bool value) { Attribute(name, value ? "true" : "false"); }

void TXmlWriter::Text(std::string_view text) {
  if (m_open.empty()) throw std::logic_error("TXmlWriter: text outside an element");
  if (text.empty()) return;
  CloseStartTag();
  m_open.back().hasText = true;
  AppendEscaped<false>(m_buf, text);
  m_atLineStart = false;
  MaybeFlush();
}

void TXmlWriter::EndElement() {
  if (m_open.empty()) throw std::logic_error("TXmlWriter: no element to end");
  // Nothing came after the start tag, so the element closes as "<name/>".
  if (m_startTagOpen) {
    Put("/>");
    m_startTagOpen = false;
    m_open.pop_back();
  } else {
    const TOpen& top = m_open.back();
    const bool breakBefore = top.hasChildren && !top.hasText;
    // The name is moved out first because pop_back would leave top dangling.
    std::string name = std::move(m_open.back().name);
    m_open.pop_back();
    if (breakBefore && Indenting()) {
      NewLine();
      Indent(m_open.size());
    }
    Put("</");
    Put(name);
    Put(">");
  }
  m_atLineStart = false;
  // Once the document element has ended, StartElement refuses a second one.
  if (m_open.empty()) m_rootDone = true;
  MaybeFlush();
}

void TXmlWriter::EndDocument() {
  while (!m_open.empty()) EndElement();
  if (m_layout != TXmlLayout::SingleLine && !m_atLineStart) NewLine();
  Flush();
}

}  // namespace curvella

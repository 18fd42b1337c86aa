// A small streaming XML writer for the program's files (format files and
// projects): exact layout (CR LF, two-blank indentation or none), correct
// escaping, and a buffer that streams megabytes to any std::ostream or callback.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace curvella {

enum class TXmlLayout {
  Indented,    // every element on its own line, two blanks per level
  Compact,     // declaration line, then the document element on one line
  SingleLine,  // no line break at all
};

class TXmlWriter {
public:
  using TSink = std::function<void(std::string_view)>;

  // The stream must outlive the writer; a stream that fails raises an error.
  explicit TXmlWriter(std::ostream& out, TXmlLayout layout = TXmlLayout::Indented);
  explicit TXmlWriter(TSink sink, TXmlLayout layout = TXmlLayout::Indented);
  // Flushes what is buffered but closes nothing; call EndDocument for a whole document.
  ~TXmlWriter();
  TXmlWriter(const TXmlWriter&) = delete;
  TXmlWriter& operator=(const TXmlWriter&) = delete;

  // <?xml version="1.0" encoding="utf-8" standalone="yes"?>
  void Declaration();
  void StartElement(std::string_view name);
  // Only between StartElement and the element's first content.
  void Attribute(std::string_view name, std::string_view value);
  void IntAttribute(std::string_view name, long long value);
  void BoolAttribute(std::string_view name, bool value);  // "true" / "false"
  // Character data; once an element has text, nothing inside it is indented
  // (the whitespace would become part of the text).
  void Text(std::string_view text);
  void EndElement();
  // Closes every open element, ends the last line (not in SingleLine) and flushes.
  void EndDocument();
  void Flush();

  size_t Depth() const { return m_open.size(); }

  // The escaped forms, for callers that build text themselves.
  static void AppendEscapedAttribute(std::string& out, std::string_view value);
  static void AppendEscapedText(std::string& out, std::string_view text);

private:
  struct TOpen {
    std::string name;
    bool hasChildren = false;
    bool hasText = false;
  };

  void CloseStartTag();
  void NewLine();
  void Indent(size_t level);
  bool Indenting() const;
  void Put(std::string_view s) { m_buf.append(s); }
  void MaybeFlush() {
    if (m_buf.size() >= kFlushSize) Flush();
  }

  static constexpr size_t kFlushSize = 1 << 16;

  TSink m_sink;
  std::ostream* m_stream = nullptr;
  TXmlLayout m_layout;
  std::string m_buf;
  std::vector<TOpen> m_open;
  bool m_startTagOpen = false;
  bool m_atLineStart = true;
  bool m_rootDone = false;
};

}  // namespace curvella

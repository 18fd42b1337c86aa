/*
 * Holds the request's target arrays, its settings and one input byte source, and gives readers
 * shared line tools on top of that source. A source must be set through OpenFile or SetSource
 * before Input or any read, or Input throws. Rewind prepares the text on its first call: it steps
 * over a UTF-8 mark or swaps in a decoded UTF-16 copy. FirstLines and PhysicalLine each read from
 * the start and rewind again when done, which also clears the stored points.
 */
#include "core/readers/data_reader.h"

#include "core/base/error.h"
#include "core/base/file_read.h"
#include "core/base/texts.h"
#include "core/model/plots.h"

namespace curvella {

namespace {
constexpr size_t kLineBlock = 64 * 1024;
}

TDataReader::TDataReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : m_plot(params.Plot),
      m_request(&params),
      m_fileName(params.FileName),
      m_report(&params.Report),
      m_valuesX(params.ValuesX),
      m_valuesY(params.ValuesY),
      m_settings(settings ? settings : RequestReaderSettings(params)) {
  // Settings come from the caller first, then from the request, then from the defaults, so
  // m_settings is never null.
  if (!m_settings) m_settings = &TReaderSettings::Defaults();
}

TDataReader::~TDataReader() = default;

std::vector<std::string> TDataReader::FirstLines(size_t skip, size_t count) {
  constexpr size_t kLookAt = 256 * 1024;
  Rewind();
  std::vector<std::string> lines;
  std::string text(kLookAt, '\0');
  // Read may return fewer bytes than asked for, so the text is cut to what was actually read.
  text.resize(Input().Read(text.data(), text.size()));
  Rewind();
  size_t seen = 0;
  std::string line;
  bool content = false;
  auto end = [&] {
    // Only lines with something besides blanks are counted. With skip 1 and count 2, the text
    // "a\n\n b\nc" skips "a", ignores the empty line and keeps " b" and "c".
    if (content && ++seen > skip) lines.push_back(line);
    line.clear();
    content = false;
  };
  for (char c : text) {
    if (lines.size() >= count) break;
    if (c == 0 || c == '\n' || c == '\r') {
      end();
      continue;
    }
    if (c != ' ' && c != '\t') content = true;
    line += c;
  }
  // A last line cut by the look-ahead is still a sample of its kind.
  if (lines.size() < count) end();
  return lines;
}

size_t TDataReader::PhysicalLine(size_t n) {
  Rewind();
  TByteSource& in = Input();
  std::vector<char> buf(64 * 1024);
  size_t physical = 1, seen = 0;
  bool content = false;
  char previous = 0;
  for (size_t got; (got = in.Read(buf.data(), buf.size())) > 0;)
    for (size_t i = 0; i < got; ++i) {
      const char c = buf[i];
      if (c == 0 || c == '\n' || c == '\r') {
        if (content && ++seen == n) {
          Rewind();
          return physical;
        }
        content = false;
        // CR LF is one line end; a lone CR or LF is one too.
        if (!(c == '\n' && previous == '\r')) ++physical;
      } else if (c != ' ' && c != '\t') {
        content = true;
      }
      previous = c;
    }
  // This is reached when the n-th line is the last one and has no line end, or when n exceeds the
  // lines. The count after the final line end is returned.
  Rewind();
  return physical;
}

void TDataReader::OpenFile() {
  auto file = std::make_unique<TFileSource>(m_fileName);
  IProgress* progress = m_plot && m_plot->Plots() ? m_plot->Plots()->Progress() : nullptr;
  if (progress)
    SetSource(std::make_unique<TProgressSource>(std::move(file), *progress, TxtFmt("Progress_ReadFile", {m_fileName})));
  else
    SetSource(std::move(file));
}

void TDataReader::SetSource(std::unique_ptr<TByteSource> source) {
  m_source = std::move(source);
  // A new source invalidates the read-ahead and the text preparation, so the next Rewind checks
  // the byte-order mark again.
  m_linePos = m_lineEnd = 0;
  m_textPrepared = false;
  m_textStart = 0;
}

// Text editors on Windows mark their UTF-8 with a byte-order mark and save
// "Unicode" as UTF-16; read byte by byte, either would be misread.
void TDataReader::PrepareText() {
  m_textPrepared = true;
  TByteSource& in = Input();
  char head[4];
  const TTextBom bom = DetectBom(std::string_view(head, in.ReadAt(0, head, sizeof head)));
  switch (bom) {
    case TTextBom::None: return;
    case TTextBom::Utf8: m_textStart = BomSize(bom); return;
    case TTextBom::Utf32LE:
    case TTextBom::Utf32BE: throw ECurvellaError("Err_Utf32Text", {m_fileName});
    case TTextBom::Utf16LE:
    case TTextBom::Utf16BE: break;
  }
  // UTF-16 is decoded in one piece, so the whole file is held in memory.
  std::string bytes(static_cast<size_t>(in.Size()), '\0');
  in.Seek(0);
  bytes.resize(in.Read(bytes.data(), bytes.size()));
  std::string text = Utf16ToUtf8(std::string_view(bytes).substr(BomSize(bom)), bom == TTextBom::Utf16BE);
  SetSource(std::make_unique<TMemorySource>(std::move(text), in.Name()));
  // SetSource has just cleared the flag; without this, the next Rewind would run the detection
  // again on the decoded text.
  m_textPrepared = true;
}

TByteSource& TDataReader::Input() {
  if (!m_source) throw ECurvellaError::Plain("No input for reading data from " + m_fileName);
  return *m_source;
}

void TDataReader::Rewind() {
  if (!m_textPrepared) PrepareText();
  Input().Seek(m_textStart);
  m_points.Clear();
  m_movedCount = 0;
  m_linePos = m_lineEnd = 0;
}

void TDataReader::CutArrays() {
  const size_t n = m_points.Count();
  if (m_valuesX && m_valuesY)
    m_points.MoveTo(*m_valuesX, *m_valuesY);
  else
    m_points.Clear();
  // Count() keeps including the moved points, because m_points is now empty.
  m_movedCount += n;
}

bool TDataReader::ReadLine(std::string& line) {
  TByteSource& in = Input();
  if (!m_lineBuf) m_lineBuf = std::make_unique<char[]>(kLineBlock);
  line.clear();
  bool any = false;
  for (;;) {
    if (m_linePos == m_lineEnd) {
      m_lineEnd = in.Read(m_lineBuf.get(), kLineBlock);
      m_linePos = 0;
      // An empty refill ends the line. This gives true with the text of a last line that has no
      // LF, and false only when nothing was read in this call.
      if (m_lineEnd == 0) return any;
    }
    any = true;
    const char* buf = m_lineBuf.get();
    while (m_linePos < m_lineEnd) {
      const unsigned char c = static_cast<unsigned char>(buf[m_linePos++]);
      if (c == 0 || c == '\n') return true;
      // Unlike in FirstLines and PhysicalLine, a lone CR does not end a line here.
      if (c == '\r') continue;
      if (c <= 8) throw ECurvellaError("Err_IllegalChar");
      line.push_back(static_cast<char>(c));
    }
  }
}

size_t TDataReader::SkipLines(size_t n) {
  std::string line;
  size_t done = 0;
  while (done < n && ReadLine(line)) ++done;
  return done;
}

}  // namespace curvella

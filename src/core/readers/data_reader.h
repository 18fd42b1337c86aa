// The reader protocol. A reader class is a small descriptor (what the original
// design calls a class reference): it answers the class-level questions and
// creates readers. A reader fills the arrays named in the request, or, for a
// multi-graph reader, adds its graphs to the diagram itself.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/model/append_params.h"
#include "core/readers/byte_source.h"
#include "core/readers/point_store.h"
#include "core/readers/reader_settings.h"

namespace curvella {

class TDataReader;

struct TReaderClass {
  const char* Name;
  bool MultiGraph;
  void (*GetFileFilters)(std::vector<std::string>& lines);
  void (*GetFileExts)(std::vector<std::string>& exts);
  std::unique_ptr<TDataReader> (*Make)(TGraphAppendParams& params, const TReaderSettings* settings);

  bool IsMultiGraph() const { return MultiGraph; }
  // Without settings the reader takes those of the request when it carries any, else the defaults.
  std::unique_ptr<TDataReader> Create(TGraphAppendParams& params, const TReaderSettings* settings = nullptr) const;
};

class TDataReader {
public:
  explicit TDataReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);
  virtual ~TDataReader();
  TDataReader(const TDataReader&) = delete;
  TDataReader& operator=(const TDataReader&) = delete;

  // A chance to ask the user for options; false cancels the read.
  virtual bool Configure() { return true; }
  virtual void ReadData() = 0;

  // Class-level defaults; a reader class hides them with its own statics.
  static constexpr bool kMultiGraph = false;
  static void GetFileFilters(std::vector<std::string>&) {}
  static void GetFileExts(std::vector<std::string>&) {}

  // The input: the file FileName() (read-only), or any source such as clipboard text.
  void OpenFile();
  void SetSource(std::unique_ptr<TByteSource> source);
  TByteSource* Source() const { return m_source.get(); }

  const std::string& FileName() const { return m_fileName; }
  const TReaderSettings& Settings() const { return *m_settings; }

  // Points stored so far in this read (still counted after they moved into the
  // arrays), and how many fit before the store grows.
  size_t Count() const { return m_points.Count() + m_movedCount; }
  size_t Capacity() const { return m_points.Capacity() + m_movedCount; }

  // One line from the current position with the table preview's rules: 0 or LF
  // ends a line, CR is dropped, bytes 1 to 8 raise Err_IllegalChar. False when
  // the input was already at its end.
  bool ReadLine(std::string& line);
  // Skips up to n lines; returns how many there were.
  size_t SkipLines(size_t n);

  // The first `count` lines with something besides blanks, after `skip` such
  // lines, as the delimited reader counts them (0, LF and CR end lines). Looks
  // at the start of the text only; the position is back at the start after it.
  std::vector<std::string> FirstLines(size_t skip, size_t count);
  // The physical (1-based) number of the n-th line with something besides blanks.
  size_t PhysicalLine(size_t n);

protected:
  void AddPoint(double x, double y) { m_points.Add(x, y); }
  double LastY() const { return m_points.LastY(); }
  // Moves the stored points into the request's arrays, cut to Count().
  void CutArrays();
  // Back to the start of the text for a fresh pass. The first time, a UTF-8
  // byte-order mark is stepped over and a UTF-16 text (with its mark) is
  // decoded to UTF-8; UTF-32 raises Err_Utf32Text.
  void Rewind();
  TByteSource& Input();

  TPlot* m_plot;
  // The request, for what a reader says about its values (time marks).
  TGraphAppendParams* m_request;
  std::string m_fileName;
  TGraphAppendParams::TReadReport* m_report;
  TValueArray* m_valuesX;
  TValueArray* m_valuesY;
  const TReaderSettings* m_settings;
  std::unique_ptr<TByteSource> m_source;

private:
  void PrepareText();

  TPointStore m_points;
  size_t m_movedCount = 0;
  bool m_textPrepared = false;
  uint64_t m_textStart = 0;
  // Read-ahead of ReadLine.
  std::unique_ptr<char[]> m_lineBuf;
  size_t m_linePos = 0;
  size_t m_lineEnd = 0;
};

inline std::unique_ptr<TDataReader> TReaderClass::Create(TGraphAppendParams& params,
                                                        const TReaderSettings* settings) const {
  return Make(params, settings);
}

// Settings carried by the request, once it has a ReaderSettings field.
template <class P>
const TReaderSettings* RequestReaderSettings(const P& params) {
  if constexpr (requires { params.ReaderSettings; })
    return params.ReaderSettings;
  else
    return nullptr;
}

// The descriptor of reader type R (one per type, made on first use).
template <class R>
const TReaderClass* ReaderClassOf() {
  static const TReaderClass cls{
      R::kClassName, R::kMultiGraph, &R::GetFileFilters, &R::GetFileExts,
      [](TGraphAppendParams& p, const TReaderSettings* s) -> std::unique_ptr<TDataReader> {
        if constexpr (std::is_constructible_v<R, TGraphAppendParams&, const TReaderSettings*>)
          return std::make_unique<R>(p, s);
        else
          return std::make_unique<R>(p);
      }};
  return &cls;
}

}  // namespace curvella

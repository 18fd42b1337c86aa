// A small reader of the metafiles we write, enough for tests: the header
// fields, the records in order with their type, and little-endian fields.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace curvella::test {

// Copies sizeof(T) bytes at the offset into a T, in the host's byte order, and throws
// std::out_of_range when any of those bytes would lie outside the array, so a truncated record
// fails a test instead of reading past the end.
template <class T>
T Field(const QByteArray& bytes, qsizetype offset) {
  if (offset < 0 || offset + static_cast<qsizetype>(sizeof(T)) > bytes.size()) throw std::out_of_range("field");
  T v;
  std::memcpy(&v, bytes.constData() + offset, sizeof(T));
  return v;
}

// One record as found in the file; At takes offsets from the record's own first byte, so they
// match the record layouts.
struct TRecord {
  uint32_t Type = 0;
  QByteArray Bytes;  // the whole record
  template <class T>
  T At(qsizetype offset) const {
    return Field<T>(Bytes, offset);
  }
};

// Items holds every record, the header included as the first.
struct TEmf {
  QRect Bounds;  // inclusive, as stored
  QRect Frame;
  // The header's own totals, kept so tests can compare them with the data size and with
  // Items.size().
  uint32_t Signature = 0, Bytes = 0, Records = 0;
  std::vector<TRecord> Items;
};

// EMF record types used here.
enum : uint32_t {
  kEmrHeader = 1, kEmrSetWindowExtEx = 9, kEmrEof = 14, kEmrSetTextColor = 24, kEmrIntersectClipRect = 30,
  kEmrSaveDc = 33, kEmrRestoreDc = 34, kEmrSelectObject = 37, kEmrCreateBrushIndirect = 39, kEmrEllipse = 42,
  kEmrRectangle = 43, kEmrStretchDiBits = 81, kEmrExtCreateFontIndirectW = 82, kEmrExtTextOutW = 84,
  kEmrPolygon16 = 86, kEmrPolyline16 = 87, kEmrPolyPolygon16 = 91, kEmrExtCreatePen = 95,
};

// WMF record functions used here.
enum : uint32_t {
  kMetaEof = 0x0000, kMetaSaveDc = 0x001E, kMetaSetMapMode = 0x0103, kMetaRestoreDc = 0x0127,
  kMetaSelectObject = 0x012D, kMetaDeleteObject = 0x01F0, kMetaSetTextColor = 0x0209, kMetaSetWindowExt = 0x020C,
  kMetaCreatePenIndirect = 0x02FA, kMetaCreateFontIndirect = 0x02FB, kMetaCreateBrushIndirect = 0x02FC,
  kMetaIntersectClipRect = 0x0416, kMetaEllipse = 0x0418, kMetaRectangle = 0x041B, kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325, kMetaPolyPolygon = 0x0538, kMetaExtTextOut = 0x0A32, kMetaStretchDib = 0x0F43,
};

// Header fields are read at fixed offsets of the first record, while the walk below starts at 0,
// so the header record also becomes Items[0].
inline TEmf ReadEmf(const QByteArray& data) {
  TEmf emf;
  // Bounds from offsets 8 to 20 and Frame from 24 to 36, each as left, top, right, bottom; two
  // corner points make an inclusive QRect, so a stored right of 299 gives width 300.
  emf.Bounds = QRect(QPoint(Field<int32_t>(data, 8), Field<int32_t>(data, 12)),
                     QPoint(Field<int32_t>(data, 16), Field<int32_t>(data, 20)));
  emf.Frame = QRect(QPoint(Field<int32_t>(data, 24), Field<int32_t>(data, 28)),
                    QPoint(Field<int32_t>(data, 32), Field<int32_t>(data, 36)));
  emf.Signature = Field<uint32_t>(data, 40);
  emf.Bytes = Field<uint32_t>(data, 48);
  emf.Records = Field<uint32_t>(data, 52);
  // The size field at +4 steps to the next record; a size below 8, not a multiple of 4, or past
  // the end throws, so a zero size cannot loop forever.
  for (qsizetype at = 0; at < data.size();) {
    const uint32_t type = Field<uint32_t>(data, at), size = Field<uint32_t>(data, at + 4);
    if (size < 8 || size % 4 != 0 || at + qsizetype(size) > data.size()) throw std::runtime_error("bad EMF record");
    emf.Items.push_back({type, data.mid(at, size)});
    at += size;
  }
  return emf;
}

struct TWmf {
  uint32_t Key = 0;
  QRect Box;  // as stored: left, top, right, bottom
  // Logical units per inch; the tests divide it by 96 to get the scale of pixels.
  uint16_t Inch = 0;
  bool ChecksumOk = false;
  uint32_t SizeWords = 0;
  std::vector<TRecord> Items;  // Type is the function
};

// The 22-byte placeable header comes first, then an 18-byte standard header at 22 whose type must
// be 1 and header size 9 words; records start at 40.
inline TWmf ReadWmf(const QByteArray& data) {
  TWmf wmf;
  wmf.Key = Field<uint32_t>(data, 0);
  wmf.Box = QRect(QPoint(Field<int16_t>(data, 6), Field<int16_t>(data, 8)),
                  QPoint(Field<int16_t>(data, 10), Field<int16_t>(data, 12)));
  wmf.Inch = Field<uint16_t>(data, 14);
  uint16_t sum = 0;
  // The checksum is the XOR of the header's first ten 16-bit words, compared with the word at 20.
  for (int i = 0; i < 10; ++i) sum ^= Field<uint16_t>(data, 2 * i);
  wmf.ChecksumOk = sum == Field<uint16_t>(data, 20);
  const qsizetype header = 22;
  if (Field<uint16_t>(data, header) != 1 || Field<uint16_t>(data, header + 2) != 9) throw std::runtime_error("bad WMF header");
  wmf.SizeWords = Field<uint32_t>(data, header + 6);
  // A record's size is in 16-bit words and covers its own size and function fields, so fewer than
  // 3 words, or a record running past the end, throws; 3 words step 6 bytes.
  for (qsizetype at = header + 18; at < data.size();) {
    const uint32_t words = Field<uint32_t>(data, at);
    const uint16_t function = Field<uint16_t>(data, at + 4);
    if (words < 3 || at + 2 * qsizetype(words) > data.size()) throw std::runtime_error("bad WMF record");
    wmf.Items.push_back({function, data.mid(at, 2 * qsizetype(words))});
    at += 2 * qsizetype(words);
  }
  return wmf;
}

// Works for TEmf and TWmf alike; a type that never occurs has no key.
template <class File>
std::map<uint32_t, int> CountByType(const File& file) {
  std::map<uint32_t, int> counts;
  for (const TRecord& r : file.Items) ++counts[r.Type];
  return counts;
}

// Points of an EMF POLYLINE16/POLYGON16 record (bounds at 8, count at 24).
inline std::vector<QPoint> EmfPoints16(const TRecord& r) {
  std::vector<QPoint> points;
  // Points start at 28 as int16 x, y pairs of 4 bytes: the second point's x is at 32, its y at 34.
  const uint32_t n = r.At<uint32_t>(24);
  for (uint32_t i = 0; i < n; ++i) points.emplace_back(r.At<int16_t>(28 + 4 * i), r.At<int16_t>(30 + 4 * i));
  return points;
}

// Points of a WMF POLYLINE/POLYGON record (count at 6).
inline std::vector<QPoint> WmfPoints(const TRecord& r) {
  std::vector<QPoint> points;
  // Points start at 8, right after the 16-bit count.
  const uint16_t n = r.At<uint16_t>(6);
  for (uint16_t i = 0; i < n; ++i) points.emplace_back(r.At<int16_t>(8 + 4 * i), r.At<int16_t>(10 + 4 * i));
  return points;
}

// The text of an EMF EXTTEXTOUTW record (its EMRTEXT starts at 36).
inline QString EmfText(const TRecord& r) {
  // The character count is at 44 and the string's offset at 48; the offset counts from the
  // record's first byte, hence Bytes plus offset.
  const uint32_t chars = r.At<uint32_t>(44), offset = r.At<uint32_t>(48);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(r.Bytes.constData() + offset), chars);
}

// The text of a WMF EXTTEXTOUT record: y, x, length, options, [rect], string.
inline QString WmfText(const TRecord& r) {
  const int16_t length = r.At<int16_t>(10);
  const uint16_t options = r.At<uint16_t>(12);
  // When either bit of 0x0006 is set, an 8-byte rectangle lies before the string, as the [rect]
  // above shows.
  const qsizetype at = 14 + ((options & 0x0006) ? 8 : 0);
  // One byte per character, without a code page; enough for ASCII texts.
  return QString::fromLatin1(r.Bytes.mid(at, length));
}

// What a player of a WMF does with its object table, enough to tell which
// pen drew each line and which font each text: a new object takes the lowest
// free index.
struct TWmfStroke {
  // Style and width as read at offsets 6 and 8 of the selected pen's creating record.
  uint16_t PenStyle = 0;
  int16_t PenWidth = 0;
  std::vector<QPoint> Points;
};
struct TWmfText {
  QString Text;  // decoded with the code page of the font's character set
  // Byte 19 of the selected font's creating record.
  uint8_t Charset = 0;
  QPoint At;
  std::vector<int16_t> Dx;
};
struct TWmfPlay {
  std::vector<TWmfStroke> Strokes;
  std::vector<TWmfText> Texts;
  std::vector<TRecord> Fills;  // polygons, polypolygons and rectangles, in order
  std::vector<uint16_t> PenStyles;  // of every pen made
};

// Any character set outside this list throws, so an unexpected one fails the test.
inline const char* WindowsCodePage(uint8_t charset) {
  switch (charset) {
    case 0: return "windows-1252";
    case 204: return "windows-1251";
    case 161: return "windows-1253";
    case 238: return "windows-1250";
    case 162: return "windows-1254";
    case 186: return "windows-1257";
    default: throw std::runtime_error("unexpected character set");
  }
}

// Example of the table: a pen takes slot 0, a brush slot 1; after deleting slot 0, a new font
// takes slot 0 again.
inline TWmfPlay PlayWmf(const TWmf& wmf) {
  TWmfPlay play;
  // An empty optional marks a free slot.
  std::vector<std::optional<TRecord>> table;
  std::optional<TRecord> pen, font;
  for (const TRecord& r : wmf.Items) {
    switch (r.Type) {
      case kMetaCreatePenIndirect:
      case kMetaCreateBrushIndirect:
      case kMetaCreateFontIndirect: {
        // Noted at creation, so pens that are never selected count too.
        if (r.Type == kMetaCreatePenIndirect) play.PenStyles.push_back(r.At<uint16_t>(6));
        size_t i = 0;
        while (i < table.size() && table[i]) ++i;
        if (i == table.size()) table.emplace_back();
        table[i] = r;
        break;
      }
      // at() throws on an index past the table.
      case kMetaDeleteObject: table.at(r.At<uint16_t>(6)).reset(); break;
      case kMetaSelectObject: {
        // value() throws when the slot is free; selecting a brush changes neither pen nor font.
        const TRecord& o = table.at(r.At<uint16_t>(6)).value();
        if (o.Type == kMetaCreatePenIndirect) pen = o;
        if (o.Type == kMetaCreateFontIndirect) font = o;
        break;
      }
      case kMetaPolyline:
        // Throws if no pen was selected before the polyline.
        play.Strokes.push_back({pen.value().At<uint16_t>(6), pen->At<int16_t>(8), WmfPoints(r)});
        break;
      case kMetaExtTextOut: {
        const int16_t length = r.At<int16_t>(10);
        const uint16_t options = r.At<uint16_t>(12);
        const qsizetype at = 14 + ((options & 0x0006) ? 8 : 0);
        const uint8_t charset = font.value().At<uint8_t>(19);
        TWmfText t{QStringDecoder(WindowsCodePage(charset)).decode(r.Bytes.mid(at, length)), charset,
                   QPoint(r.At<int16_t>(8), r.At<int16_t>(6)), {}};
        // The string is padded to an even length before the spacing array: a length of 5 puts the
        // first spacing 6 bytes after the string's start.
        const qsizetype dx = at + length + (length % 2);
        for (int16_t i = 0; i < length; ++i) t.Dx.push_back(r.At<int16_t>(dx + 2 * i));
        play.Texts.push_back(std::move(t));
        break;
      }
      case kMetaPolygon:
      case kMetaPolyPolygon:
      // Whole records are kept so tests can read their points.
      case kMetaRectangle: play.Fills.push_back(r); break;
      default: break;
    }
  }
  return play;
}

}  // namespace curvella::test

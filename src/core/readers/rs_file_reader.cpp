/*
 * Reads a 500-point spectrum trace together with the binary settings file beside it. The
 * constructor finds that settings file, whatever the case of its ".set" extension, and opens both
 * sources. ReadData picks a layout, reads the start and stop frequency from the settings file as
 * little-endian doubles and the levels from the trace as little-endian floats, then fills the X
 * and Y arrays. A short read from either file throws Err_RSShortFile naming that file.
 */
#include "core/readers/rs_file_reader.h"

#include <bit>
#include <cstdint>
#include <filesystem>

#include <strings.h>

#include "core/base/error.h"
#include "core/base/texts.h"

namespace curvella {

namespace {

// A short read would leave values undefined; the file is reported instead.
void ReadExact(TByteSource& src, uint64_t pos, unsigned char* buf, size_t size) {
  if (src.ReadAt(pos, reinterpret_cast<char*>(buf), size) != size)
    throw ECurvellaError("Err_RSShortFile", {src.Name()});
}

uint64_t LittleEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  // The last byte is read first, so p[0] is least significant: bytes 01 02 give 0x0201.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

double ReadDouble(TByteSource& src, uint64_t pos) {
  unsigned char b[8];
  ReadExact(src, pos, b, 8);
  // bit_cast reinterprets the assembled bits as a double, so the result does not depend on host
  // byte order.
  return std::bit_cast<double>(LittleEndian(b, 8));
}

}  // namespace

std::string TRSFileReader::SettingsFileName(const std::string& traceName) {
  const auto slash = traceName.find_last_of("/\\");
  const auto dot = traceName.find_last_of('.');
  // The dot counts only after the last separator: "dir.v/trace" gives "dir.v/trace.set", and
  // "a/b.tr1" gives "a/b.set".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? traceName.substr(0, dot) : traceName) + ".set";
}

std::string TRSFileReader::FindSettingsFile(const std::string& traceName) {
  namespace fs = std::filesystem;
  const std::string exact = SettingsFileName(traceName);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  const fs::path wanted(exact);
  const std::string stem = wanted.stem().string();
  // For a bare name the current folder is searched, and the result is again a bare name.
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  // Several spellings ("x.Set", "x.SET") are possible; the first by name wins, so the choice does not vary.
  std::string found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A match has exactly the stem followed by four extension characters.
    if (name.size() != stem.size() + 4 || name.compare(0, stem.size(), stem) != 0) continue;
    if (strcasecmp(name.c_str() + stem.size(), ".set") != 0) continue;
    // Byte order puts capitals first: "x.SET" beats "x.Set", which beats "x.set".
    if (found.empty() || name < fs::path(found).filename().string()) found = (wanted.parent_path() / name).string();
  }
  return found;
}

TRSFileReader::TRSFileReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TDataReader(params, settings) {
  const std::string setName = FindSettingsFile(m_fileName);
  // Checked before OpenFile, so a missing settings file fails before the trace is opened.
  if (setName.empty()) throw ECurvellaError("Err_NoRSSetFile", {SettingsFileName(m_fileName)});
  OpenFile();
  m_settingsSource = std::make_unique<TFileSource>(setName);
}

int TRSFileReader::Layout() {
  const int forced = Settings().RSFileVersion;
  // A forced 1 or 2 skips the version text; any other nonzero value gives 0.
  if (forced != 0) return forced == 1 || forced == 2 ? forced : 0;
  unsigned char v[4];
  ReadExact(Input(), kVersionOffset, v, 4);
  // Example: the text "1.80" gives layout 1 and "1.60" gives layout 2.
  if (v[0] != '1' || v[1] != '.' || v[3] != '0') return 0;
  if (v[2] == '8') return 1;
  if (v[2] == '6') return 2;
  return 0;
}

void TRSFileReader::ReadData() {
  const int layout = Layout();
  if (layout == 0) throw ECurvellaError("Err_RSUnknownVersion");
  const TLayout& lay = kLayouts[layout - 1];

  const double start = ReadDouble(*m_settingsSource, lay.StartOffset);
  const double stop = ReadDouble(*m_settingsSource, lay.StopOffset);
  // 500 points span start to stop in 499 steps: start 0 and stop 499 give a step of 1.
  const double step = (stop - start) / (kPoints - 1);

  const int n = Settings().RSReadLowValues ? 2 : 1;
  std::vector<unsigned char> raw(static_cast<size_t>(n) * kPoints * 4);
  // The whole block is read before the output arrays are checked, so a short trace throws even
  // when nothing is stored.
  ReadExact(Input(), lay.DataOffset, raw.data(), raw.size());

  if (!m_valuesX || !m_valuesY) return;
  TValueArray& xs = *m_valuesX;
  TValueArray& ys = *m_valuesY;
  xs.assign(static_cast<size_t>(n) * kPoints, 0.0);
  ys.assign(static_cast<size_t>(n) * kPoints, 0.0);
  // With low values each frequency appears twice: upper level, then lower level.
  for (int trace = 0; trace < n; ++trace) {
    double x = start;
    for (int i = 0; i < kPoints; ++i) {
      const unsigned char* p = raw.data() + (static_cast<size_t>(trace) * kPoints + i) * 4;
      // With low values the levels interleave: point i's upper level goes to 2i and its lower
      // level to 2i+1; without them, at is i.
      const size_t at = static_cast<size_t>(i) * n + trace;
      xs[at] = x;
      // The float widens to double on assignment.
      ys[at] = std::bit_cast<float>(static_cast<uint32_t>(LittleEndian(p, 4)));
      x += step;
    }
  }
}

void TRSFileReader::GetFileFilters(std::vector<std::string>& lines) {
  lines.push_back(Txt("Filter_RS") + " (*.TR1,2,3,4)|*.tr1;*.tr2;*.tr3;*.tr4|");
}

void TRSFileReader::GetFileExts(std::vector<std::string>& exts) {
  // Lower-case entries are enough because ReaderForFile compares extensions case-insensitively.
  exts.insert(exts.end(), {"tr1", "tr2", "tr3", "tr4"});
}

}  // namespace curvella

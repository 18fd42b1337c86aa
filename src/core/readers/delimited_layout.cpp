/*
 * Guesses the shape of a delimited text from its first lines: the separator, how many leading
 * lines form a header, the column names, the usual column count, whether commas are decimal
 * commas, and which columns hold numbers. DetectLayout drives the work. When the settings give no
 * hard separator, ChooseSeparator tries ';' and then ','. Next, every line is split into values by
 * place with SplitValues, and HeaderCount compares the top lines with the lower half. Column count
 * and number columns come from the lines below the header, and names come from the last header
 * line.
 */
#include "core/readers/delimited_layout.h"

#include <algorithm>
#include <map>

#include "core/base/number_text.h"

namespace curvella {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Compares the last four characters without regard to case, so "DATA.CSV" matches and names
// shorter than four characters never do.
bool EndsWithCsv(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".csv";
}

// A number with either decimal separator, or a missing value.
bool NumericLike(const std::string& field, char decimals) {
  // A missing value counts as numeric, so gaps in a column of numbers do not turn it into words.
  if (IsMissingField(field)) return true;
  double v;
  // With decimals 0, both "1.5" and "1,5" count as numbers.
  if (decimals == 0) return ParseNumber(field, '.', v) || ParseNumber(field, ',', v);
  return ParseNumber(field, decimals, v);
}

using TFieldLines = std::vector<std::vector<std::string>>;

TFieldLines SplitAll(const std::vector<std::string>& lines, std::string_view hard) {
  TFieldLines out;
  out.reserve(lines.size());
  for (const std::string& l : lines) out.push_back(SplitFields(l, hard));
  return out;
}

TFieldLines ValuesOfAll(const std::vector<std::string>& lines, std::string_view hard) {
  TFieldLines out;
  out.reserve(lines.size());
  for (const std::string& l : lines) out.push_back(SplitValues(l, hard));
  return out;
}

// A line is a comment when its first field starts with '#'. An empty line, or one whose first
// field is empty, is not.
bool IsComment(const std::vector<std::string>& fields) {
  return !fields.empty() && !fields[0].empty() && fields[0][0] == '#';
}

// Data lines are looked at from the second quarter on: titles and headers sit at the top.
size_t BodyStart(size_t n) { return n >= 4 ? n / 4 : 0; }

// The most frequent field count of the body lines (the larger on a tie), and whether
// at least 80 % of them have it.
size_t UsualCount(const TFieldLines& fields, bool& consistent) {
  // Comment lines are skipped. The map is walked in ascending key order and ties are taken with
  // >=, so the larger count wins a tie. For example, with 16 body lines of which 13 have 3 fields,
  // 13*5 = 65 ≥ 64, so the result is 3 and consistent; with 12 such lines, 60 < 64.
  std::map<size_t, size_t> counts;
  const size_t start = BodyStart(fields.size());
  size_t body = 0;
  for (size_t i = start; i < fields.size(); ++i) {
    // "#" comment lines say nothing about the table.
    if (IsComment(fields[i])) continue;
    ++counts[fields[i].size()];
    ++body;
  }
  size_t best = 0, bestN = 0;
  for (const auto& [count, n] : counts)
    if (n >= bestN) best = count, bestN = n;
  consistent = body > 0 && bestN * 5 >= body * 4;
  return best;
}

// Leading lines with more words than numbers where the data below has numbers.
size_t HeaderCount(const TFieldLines& fields, char decimals) {
  const size_t n = fields.size();
  // Fewer than two lines never have a header.
  if (n < 2) return 0;
  const size_t refCount = std::max<size_t>(1, n / 2);
  const size_t refStart = n - refCount;
  size_t width = 0;
  for (const auto& f : fields) width = std::max(width, f.size());
  std::vector<bool> numeric(width, false);
  for (size_t j = 0; j < width; ++j) {
    size_t have = 0, num = 0;
    for (size_t i = refStart; i < n; ++i)
      if (j < fields[i].size() && !IsComment(fields[i])) {
        ++have;
        num += NumericLike(fields[i][j], decimals);
      }
    // A column is numeric when at least half of its fields in non-comment reference lines look
    // numeric. A column that appears only in the top lines stays non-numeric.
    numeric[j] = have > 0 && num * 2 >= have;
  }
  size_t h = 0;
  while (h < refStart) {
    size_t words = 0, numbers = 0;
    for (size_t j = 0; j < fields[h].size(); ++j) {
      // Only numeric columns are judged, and missing fields in them are ignored.
      if (!numeric[j] || IsMissingField(fields[h][j])) continue;
      ++(NumericLike(fields[h][j], decimals) ? numbers : words);
    }
    // Stops at the first line that has no more words than numbers; a line with no field in a
    // numeric column stops too (0 ≤ 0). For example, "year,flow" above numbers has 2 words and
    // counts as header, and "1871,1120" stops the count, so h is 1.
    if (words <= numbers) break;
    ++h;
  }
  return h;
}

// Values between blanks whose commas are decimal commas: "1,5 2,5" or "1871,112".
bool DecimalCommaText(const std::vector<std::string>& lines) {
  // Each body line is split at blanks only. It counts when it holds a comma and its first token,
  // or first two tokens, parse with a decimal comma; "1871,112" passes as 1871.112. At least 80 %
  // of the lines must count.
  const size_t start = BodyStart(lines.size());
  size_t body = 0, numbers = 0;
  for (size_t i = start; i < lines.size(); ++i) {
    ++body;
    const std::vector<std::string> tokens = SplitFields(lines[i], {});
    bool ok = !tokens.empty() && lines[i].find(',') != std::string::npos;
    for (size_t k = 0; k < tokens.size() && k < 2 && ok; ++k) {
      double v;
      ok = ParseNumber(tokens[k], ',', v);
    }
    numbers += ok;
  }
  return body > 0 && numbers * 5 >= body * 4;
}

// From the first data line on, counts fields that hold a comma and parse with a decimal comma, and
// fields that hold a point and parse with a decimal point. A single field with a decimal point
// rules out decimal commas.
bool CommaDecimals(const TFieldLines& fields, size_t from) {
  size_t commas = 0, points = 0;
  for (size_t i = from; i < fields.size(); ++i)
    for (const std::string& f : fields[i]) {
      double v;
      if (f.find(',') != std::string::npos && ParseNumber(f, ',', v)) ++commas;
      if (f.find('.') != std::string::npos && ParseNumber(f, '.', v)) ++points;
    }
  return commas > 0 && points == 0;
}

char ChooseSeparator(const std::vector<std::string>& lines, const std::string& fileName,
                     const TReaderSettings& settings) {
  bool consistent = false;
  const TFieldLines semicolon = SplitAll(lines, ";");
  // Semicolons are tried first: they win when at least two fields appear on 80 % of the body
  // lines.
  if (UsualCount(semicolon, consistent) >= 2 && consistent) return ';';
  // When the settings fix the decimal comma, commas are never chosen as separators.
  if (settings.DecimalSeparator == TReaderSettings::kDecComma) return 0;
  const TFieldLines comma = SplitAll(lines, ",");
  const size_t columns = UsualCount(comma, consistent);
  if (columns < 2 || !consistent) return 0;
  // Where every line also reads as numbers with decimal commas, only a sign of a
  // table makes the commas separators: a header split by them, quotes, or the name.
  if (!DecimalCommaText(lines)) return ',';
  const bool quoted = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find('"') != std::string::npos; });
  if (quoted || EndsWithCsv(fileName)) return ',';
  // Splits at commas with '.' as decimals, as a comma table would be written. A last header line
  // with as many comma fields as the data makes the commas separators. Lines like "1,5 2,5" with
  // no quotes, no .csv name and no header give 0.
  const size_t header = HeaderCount(ValuesOfAll(lines, ","), '.');
  if (header > 0 && comma[header - 1].size() == columns) return ',';
  return 0;
}

}  // namespace

bool IsMissingField(std::string_view f) {
  // The comparisons are case-sensitive, so "NA" is missing but "na" is not.
  f = TrimBlanks(f);
  return f.empty() || f == "NA" || f == "NaN" || f == "nan" || f == "null" || f == "-" || f == "?";
}

std::string UnquoteField(std::string_view field) {
  field = TrimBlanks(field);
  // A field not wrapped in quotes at both ends comes back trimmed, and a lone quote is returned as
  // it is.
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::string(field);
  std::string out;
  for (size_t i = 1; i + 1 < field.size(); ++i) {
    out += field[i];
    // The i + 2 bound keeps the closing quote from pairing with a quote before it. For example,
    // "a""b" gives a"b.
    if (field[i] == '"' && i + 2 < field.size() && field[i + 1] == '"') ++i;
  }
  return out;
}

// Blanks are dropped because blanks already split values in SplitValues, and each character is
// kept once. For example, " ;\t;," gives ";,".
std::string HardSeparators(std::string_view valueSeparators) {
  std::string hard;
  for (char c : valueSeparators)
    if (!IsBlank(c) && hard.find(c) == std::string::npos) hard += c;
  return hard;
}

std::vector<std::string> SplitFields(std::string_view line, std::string_view hard) {
  std::vector<std::string> out;
  // In blank mode, runs of spaces and tabs split the line, and an empty or all-blank line gives no
  // fields.
  if (hard.empty()) {
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i == line.size()) break;
      size_t j = i;
      // For a quoted token, the scan steps over doubled quotes two at a time and stops after the
      // closing quote. It then runs on to the next blank, so text glued after the quote stays in
      // the same token.
      if (line[j] == '"') {
        ++j;
        while (j < line.size() && !(line[j] == '"' && (j + 1 == line.size() || line[j + 1] != '"'))) j += line[j] == '"' ? 2 : 1;
        if (j < line.size()) ++j;
      }
      while (j < line.size() && !IsBlank(line[j])) ++j;
      out.push_back(UnquoteField(line.substr(i, j - i)));
      i = j;
    }
    return out;
  }
  size_t start = 0;
  bool inQuotes = false;
  // i runs up to line.size() inclusive so that the last field is emitted. An empty line therefore
  // gives one empty field, and "a;;b;" gives a, "", b, "".
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size()) {
      const char c = line[i];
      if (c == '"') {
        // Quotes count only where they open a field or close one that they opened.
        if (!inQuotes && TrimBlanks(line.substr(start, i - start)).empty()) inQuotes = true;
        else if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') ++i;
        else if (inQuotes) inQuotes = false;
        // A quote character never ends a field by itself.
        continue;
      }
      // A separator inside quotes is kept as text.
      if (inQuotes || hard.find(c) == std::string_view::npos) continue;
    }
    out.push_back(UnquoteField(line.substr(start, i - start)));
    start = i + 1;
  }
  return out;
}

std::vector<std::string> SplitValues(std::string_view line, std::string_view hard) {
  // Starts with one empty place, so an empty line gives one empty value. With hard ";", "1  2;;3"
  // gives 1, 2, "", 3: the blanks moved 2 to a new place, and the two separators left an empty
  // one.
  std::vector<std::string> values(1);
  size_t index = 0;
  bool hasValue = false;
  auto isHard = [&](char c) { return hard.find(c) != std::string_view::npos; };
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    // A hard separator always opens the next place, so "1;" gives 1 and "".
    if (isHard(c)) {
      ++index;
      hasValue = false;
      ++i;
      continue;
    }
    if (hasValue) ++index;
    hasValue = true;
    if (values.size() <= index) values.resize(index + 1);
    if (c == '"') {
      std::string content;
      size_t j = i + 1;
      bool closed = false;
      while (j < line.size()) {
        if (line[j] == '"') {
          if (j + 1 < line.size() && line[j + 1] == '"') {
            content += '"';
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        content += line[j++];
      }
      // A quoted value counts only when it is closed and followed by the end, a blank or a
      // separator. Otherwise, as with "a"b, the text is read plainly from the quote onward.
      if (closed && (j == line.size() || IsBlank(line[j]) || isHard(line[j]))) {
        values[index] = content;
        i = j;
        continue;
      }
    }
    size_t j = i;
    while (j < line.size() && !IsBlank(line[j]) && !isHard(line[j])) ++j;
    values[index] = UnquoteField(line.substr(i, j - i));
    i = j;
  }
  // Adds the empty places that trailing separators opened but never filled.
  values.resize(index + 1);
  return values;
}

TDelimitedLayout DetectLayout(const std::vector<std::string>& lines, const std::string& fileName,
                              const TReaderSettings& settings) {
  TDelimitedLayout layout;
  // An empty sample gives the default layout.
  if (lines.empty()) return layout;
  std::string hard = HardSeparators(settings.ValueSeparators);
  // The text chooses a separator only when the settings give no hard one, and Separator then stays
  // 0 or becomes ',' or ';'.
  if (hard.empty()) {
    layout.Separator = ChooseSeparator(lines, fileName, settings);
    if (layout.Separator) hard.assign(1, layout.Separator);
  }
  const TFieldLines fields = ValuesOfAll(lines, hard);
  // In a comma table, numbers must use points; otherwise either decimal separator counts.
  const char decimals = hard.find(',') != std::string::npos ? '.' : 0;
  layout.HeaderLines = HeaderCount(fields, decimals);
  bool consistent = false;
  // Column count and number columns look only at the lines below the header, and the consistency
  // flag is not used.
  TFieldLines body(fields.begin() + static_cast<std::ptrdiff_t>(layout.HeaderLines), fields.end());
  layout.Columns = UsualCount(body, consistent);
  if (layout.HeaderLines > 0) {
    std::string_view header = lines[layout.HeaderLines - 1];
    // A gnuplot-style "# x y" header names x and y.
    const size_t first = header.find_first_not_of(" \t");
    if (first != std::string_view::npos && header[first] == '#') header.remove_prefix(first + 1);
    // Names between tabs may hold blanks ("flow rate").
    const bool tabs = hard.empty() && header.find('\t') != std::string_view::npos;
    if (tabs) {
      size_t start = 0;
      for (size_t i = 0; i <= header.size(); ++i)
        if (i == header.size() || header[i] == '\t') {
          const std::string name = UnquoteField(header.substr(start, i - start));
          if (!name.empty()) layout.Names.push_back(name);
          start = i + 1;
        }
    } else {
      // Without tabs, or when there are hard separators, names split like fields: at the
      // separators, or at runs of blanks.
      layout.Names = SplitFields(header, hard);
    }
  }
  // Decimal commas are judged only when ',' is not a separator, and only over the lines below the
  // header.
  layout.DecimalComma = hard.find(',') == std::string::npos && CommaDecimals(fields, layout.HeaderLines);
  size_t width = 0;
  for (const auto& f : body) width = std::max(width, f.size());
  for (size_t j = 0; j < width; ++j) {
    size_t numbers = 0, words = 0;
    for (const auto& f : body) {
      if (j >= f.size() || IsMissingField(f[j]) || IsComment(f)) continue;
      ++(NumericLike(f[j], decimals) ? numbers : words);
    }
    // A number column needs some numbers and at least four times as many numbers as words; missing
    // fields and comment lines are skipped. For example, 10 numbers and 2 words pass (10 ≥ 8),
    // while 10 and 3 fail.
    if (numbers > 0 && numbers >= 4 * words) layout.NumberColumns.push_back(j);
  }
  return layout;
}

}  // namespace curvella

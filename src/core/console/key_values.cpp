/*
 * Splits command words of the form key=value into a map with lower-cased keys, and rejects any
 * word that lacks '=' or whose key is not in the caller's list. Text does the lookup. Float, Int,
 * Flag and Choice each call Text and then convert the value. So every getter returns empty when
 * the key was not given, and only the conversions can throw.
 */
#include "core/console/key_values.h"

#include "core/base/error.h"
#include "core/base/number_text.h"

namespace curvella {

TKeyValues::TKeyValues(const TCmdArgs& args, size_t from, std::initializer_list<const char*> known,
                       const std::string& what) {
  auto knownList = [&] {
    std::string list;
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    return list;
  };
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& word = args[i];
    // The first '=' splits the word, so "a=b=c" gives key "a" and value "b=c". With no '=' the
    // whole word becomes the key, and the check below throws.
    const size_t eq = word.find('=');
    const std::string key = LowerCase(word.substr(0, eq));
    bool isKnown = false;
    // The key is lowered before it is compared, so a known name written with capitals never
    // matches.
    for (const char* k : known) isKnown = isKnown || key == k;
    if (eq == std::string::npos || !isKnown)
      throw ECurvellaError::Plain("Unknown parameter \"" + word + "\" for " + what + "; known: " +
                                  (known.size() ? knownList() : std::string("none")) + ".");
    // A repeated key keeps its last value, and "a=" stores an empty value.
    m_values[key] = word.substr(eq + 1);
  }
}

// The lookup is exact, so callers must pass keys in lower case.
std::optional<std::string> TKeyValues::Text(const std::string& key) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

std::optional<double> TKeyValues::Float(const std::string& key) const {
  auto text = Text(key);
  if (!text) return std::nullopt;
  return ArgToFloat(*text);
}

std::optional<long long> TKeyValues::Int(const std::string& key) const {
  auto text = Text(key);
  if (!text) return std::nullopt;
  return ArgToInt(*text);
}

std::optional<bool> TKeyValues::Flag(const std::string& key) const {
  auto text = Text(key);
  if (!text) return std::nullopt;
  for (const char* yes : {"yes", "on", "true", "1"})
    if (SameText(*text, yes)) return true;
  for (const char* no : {"no", "off", "false", "0"})
    if (SameText(*text, no)) return false;
  throw ECurvellaError::Plain("\"" + key + "=" + *text + "\": expected yes or no.");
}

std::optional<int> TKeyValues::Choice(const std::string& key, std::initializer_list<const char*> names) const {
  auto text = Text(key);
  if (!text) return std::nullopt;
  int index = 0;
  std::string list;
  for (const char* name : names) {
    if (SameText(*text, name)) return index;
    list += (list.empty() ? "" : ", ") + std::string(name);
    ++index;
  }
  long long number = 0;
  // When no name matches, a plain index in range is accepted: with names {"lin", "log"}, "1" gives
  // 1 and "2" throws.
  if (ParseInt64(*text, number) && number >= 0 && number < static_cast<long long>(names.size()))
    return static_cast<int>(number);
  throw ECurvellaError::Plain("\"" + key + "=" + *text + "\": expected one of " + list + ".");
}

}  // namespace curvella

/*
 * Looks up the program's search classes by name. SimpleSearches builds the registry once, on first
 * use, and then shares it. Find scans the classes in order, so the first name that matches without
 * regard to letter case wins. CreateSearch makes a new search from that class, or returns null for
 * an unknown name.
 */
#include "core/analysis/search_registry.h"

#include <algorithm>

#include "core/analysis/searches.h"

namespace curvella {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Only ASCII A to Z are folded; the four-iterator std::equal never matches names of different
  // lengths.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char p, char q) { return lower(p) == lower(q); });
}

}  // namespace

const TSearchClass* TSearchRegistry::Find(std::string_view name) const {
  for (const TSearchClass* cls : m_classes)
    if (SameNameIgnoringCase(cls->Name, name)) return cls;
  return nullptr;
}

std::unique_ptr<TSimpleSearch> TSearchRegistry::CreateSearch(std::string_view name) const {
  const TSearchClass* cls = Find(name);
  return cls ? cls->Create() : nullptr;
}

const TSearchRegistry& SimpleSearches() {
  static const TSearchRegistry registry({
      SearchClassOf<TMaxSimpleSearch>(),
      SearchClassOf<TMinSimpleSearch>(),
      SearchClassOf<TMinMaxDeltaSimpleSearch>(),
      SearchClassOf<TMeanSimpleSearch>(),
      SearchClassOf<TDeviatSimpleSearch>(),
      SearchClassOf<TAllanSimpleSearch>(),
      SearchClassOf<TCombined1SimpleSearch>(),
  });
  return registry;
}

}  // namespace curvella

// The searches by name: an immutable list of search classes in menu order,
// looked up without regard to letter case. The main window and the console
// open searches through it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/analysis/simple_search.h"

namespace curvella {

// A search class: its registered name and a way to make one.
struct TSearchClass {
  const char* Name;
  std::unique_ptr<TSimpleSearch> (*Make)();

  std::unique_ptr<TSimpleSearch> Create() const { return Make(); }
};

template <class T>
const TSearchClass* SearchClassOf() {
  static const TSearchClass cls{T::kSearchName, []() -> std::unique_ptr<TSimpleSearch> { return std::make_unique<T>(); }};
  return &cls;
}

class TSearchRegistry {
public:
  explicit TSearchRegistry(std::vector<const TSearchClass*> classes) : m_classes(std::move(classes)) {}

  size_t Count() const { return m_classes.size(); }
  const TSearchClass* Classes(size_t index) const { return m_classes.at(index); }
  // Null when no class has that name.
  const TSearchClass* Find(std::string_view name) const;
  std::unique_ptr<TSimpleSearch> CreateSearch(std::string_view name) const;

private:
  std::vector<const TSearchClass*> m_classes;
};

// The program's searches: Max, Min, MinMaxDelta, Mean, Deviat, Allan, Combined1.
const TSearchRegistry& SimpleSearches();

}  // namespace curvella

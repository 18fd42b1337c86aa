// Sizing arrays of millions of values. Filling 10^7 fresh doubles otherwise
// spends much of its time in the faults of tens of thousands of small pages.
#pragma once

#include <cstddef>
#include <vector>

namespace curvella {

// Makes values hold n zeros; a large array asks for huge pages before it is
// first touched (only a hint: where they are refused nothing changes).
void SizeLargeArray(std::vector<double>& values, size_t n);

}  // namespace curvella

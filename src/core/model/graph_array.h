// A set of graphs handed to an operation. It never owns the graphs.
#pragma once

#include <algorithm>
#include <vector>

namespace curvella {

class TGraph;

class TGraphArray : public std::vector<TGraph*> {
public:
  using std::vector<TGraph*>::vector;
  // Both return the new length.
  size_t Append(TGraph* g) {
    push_back(g);
    return size();
  }
  size_t AppendUnique(TGraph* g) {
    if (std::find(begin(), end(), g) == end()) push_back(g);
    return size();
  }
  // An index outside the array does nothing.
  void Delete(long long index) {
    if (index >= 0 && index < static_cast<long long>(size())) erase(begin() + index);
  }
};

}  // namespace curvella

// The points a reader collects before it knows how many there will be: chunks never
// copied while reading, moved once at the end into exact-size arrays, each chunk freed
// as it is copied. Peak memory is the final arrays plus one chunk, not 2-3 times them.
#pragma once

#include <cstddef>
#include <vector>

#include "core/model/value_types.h"

namespace curvella {

class TPointStore {
public:
  TPointStore() = default;
  ~TPointStore() { Clear(); }
  TPointStore(const TPointStore&) = delete;
  TPointStore& operator=(const TPointStore&) = delete;
  TPointStore(TPointStore&& other) noexcept;
  TPointStore& operator=(TPointStore&& other) noexcept;

  void Add(double x, double y) {
    if (m_fill == m_chunkSize) NewChunk();
    m_x[m_fill] = x;
    m_y[m_fill] = y;
    ++m_fill;
    ++m_count;
  }
  size_t Count() const { return m_count; }
  // Points that fit before the next chunk is taken.
  size_t Capacity() const { return m_count - m_fill + m_chunkSize; }
  double LastY() const { return m_y[m_fill - 1]; }  // Count() > 0

  // Replaces the contents of x and y by the points (exact size) and empties the store.
  void MoveTo(TValueArray& x, TValueArray& y);
  void Clear();

  // First chunk and largest chunk, in points; the growth between is geometric.
  static constexpr size_t kFirstChunk = 1024;
  static constexpr size_t kMaxChunk = size_t(1) << 17;  // 1 MiB per array

private:
  struct TChunk {
    double* X;
    double* Y;
    size_t Size;  // allocated points
    size_t Used;
  };
  void NewChunk();
  static double* Allocate(size_t count);
  static void Free(double* p, size_t count);

  std::vector<TChunk> m_chunks;
  double* m_x = nullptr;  // the chunk being filled
  double* m_y = nullptr;
  size_t m_fill = 0;
  size_t m_chunkSize = 0;
  size_t m_count = 0;
};

}  // namespace curvella

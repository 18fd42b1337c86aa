/*
 * Implements the chunk memory of TPointStore: on Unix-like systems each chunk array is its own
 * anonymous mapping, elsewhere new[]. NewChunk records the finished chunk's count and starts a
 * larger one, MoveTo copies every chunk into the caller's arrays and frees each as it goes, and
 * Clear releases the rest. Add calls NewChunk when m_fill equals m_chunkSize, so resetting both to
 * zero makes the next Add allocate.
 */
#include "core/readers/point_store.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define CURVELLA_MMAP_CHUNKS 1
#endif

namespace curvella {

TPointStore::TPointStore(TPointStore&& other) noexcept { *this = std::move(other); }

// Exchanging leaves other empty, so its destructor frees nothing that this store now owns.
TPointStore& TPointStore::operator=(TPointStore&& other) noexcept {
  if (this != &other) {
    Clear();
    m_chunks = std::move(other.m_chunks);
    m_x = std::exchange(other.m_x, nullptr);
    m_y = std::exchange(other.m_y, nullptr);
    m_fill = std::exchange(other.m_fill, 0);
    m_chunkSize = std::exchange(other.m_chunkSize, 0);
    m_count = std::exchange(other.m_count, 0);
    other.m_chunks.clear();
  }
  return *this;
}

// Chunks come straight from the system so that freeing one returns its memory
// at once, whatever the allocator's thresholds happen to be.
double* TPointStore::Allocate(size_t count) {
#ifdef CURVELLA_MMAP_CHUNKS
  void* p = ::mmap(nullptr, count * sizeof(double), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap signals failure with MAP_FAILED, not null; throwing bad_alloc matches what new does.
  if (p == MAP_FAILED) throw std::bad_alloc();
  return static_cast<double*>(p);
#else
  return new double[count];
#endif
}

void TPointStore::Free(double* p, size_t count) {
  if (!p) return;
#ifdef CURVELLA_MMAP_CHUNKS
  ::munmap(p, count * sizeof(double));
#else
  delete[] p;
#endif
}

void TPointStore::NewChunk() {
  // A chunk's Used is written only when it is left; the current chunk's count lives in m_fill.
  if (!m_chunks.empty()) m_chunks.back().Used = m_fill;
  // Sizes run 1024, 2048, 4096 and so on up to 131072 points, then stay there.
  const size_t size = m_chunkSize == 0 ? kFirstChunk : std::min(m_chunkSize * 2, kMaxChunk);
  // Reserving first means push_back cannot throw once both arrays are taken, which would lose
  // them.
  m_chunks.reserve(m_chunks.size() + 1);
  double* x = Allocate(size);
  double* y = nullptr;
  try {
    y = Allocate(size);
  } catch (...) {
    Free(x, size);
    throw;
  }
  m_chunks.push_back({x, y, size, 0});
  m_x = x;
  m_y = y;
  m_chunkSize = size;
  m_fill = 0;
}

void TPointStore::MoveTo(TValueArray& x, TValueArray& y) {
  if (!m_chunks.empty()) m_chunks.back().Used = m_fill;
  // One array after the other, so at most one chunk of the other kind is ever extra.
  auto move = [this](TValueArray& out, double* TChunk::*part) {
    out.clear();
    // Swapping with an empty vector frees the old buffer before reserving, so the two never
    // coexist.
    if (out.capacity() < m_count) {
      TValueArray().swap(out);
      out.reserve(m_count);
    }
    for (TChunk& c : m_chunks) {
      out.insert(out.end(), c.*part, c.*part + c.Used);
      Free(c.*part, c.Size);
      // Nulling the part makes the later Clear skip it, since Free returns on null.
      c.*part = nullptr;
    }
  };
  move(x, &TChunk::X);
  move(y, &TChunk::Y);
  Clear();
}

void TPointStore::Clear() {
  for (TChunk& c : m_chunks) {
    Free(c.X, c.Size);
    Free(c.Y, c.Size);
  }
  m_chunks.clear();
  m_x = m_y = nullptr;
  m_fill = m_chunkSize = m_count = 0;
}

}  // namespace curvella

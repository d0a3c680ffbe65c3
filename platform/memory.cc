#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/run.h"

namespace {

// The address space in spans of 64 KiB, each span that holds a block with a
// bitmap of its own: bit k for the block that starts at byte 8k of the
// span. Spans are found through a hash table of their numbers (linear
// probing, at most half full), with the last one used at hand, since a run
// of allocations mostly lands in one span. A span whose last block goes is
// given back, and the table with the last span, so that what this record
// takes from the heap it returns as the blocks are released.
constexpr int kSpanBits = 16;
constexpr uintptr_t kGranule = 8;
constexpr size_t kBitsPerSpan = (uintptr_t{1} << kSpanBits) / kGranule;
constexpr size_t kWordsPerSpan = kBitsPerSpan / 64;

struct Span {
  uintptr_t number;  // address >> kSpanBits
  size_t live;       // bits set
  uint64_t bits[kWordsPerSpan];
};

Span** g_spans = nullptr;  // the hash table; null slots are free
size_t g_capacity = 0;     // slots, a power of two
size_t g_used = 0;         // spans held
Span* g_last = nullptr;    // the span used last

constexpr size_t kFirstCapacity = 64;

size_t SlotOf(uintptr_t number) {
  return static_cast<size_t>(number * 0x9E3779B97F4A7C15ull >> 32) &
         (g_capacity - 1);
}

// The slot of the span `number`, or g_capacity when there is none.
size_t SlotHolding(uintptr_t number) {
  if (g_capacity == 0) return 0;
  for (size_t i = SlotOf(number); g_spans[i]; i = (i + 1) & (g_capacity - 1))
    if (g_spans[i]->number == number) return i;
  return g_capacity;
}

Span* Find(uintptr_t number) {
  if (g_last && g_last->number == number) return g_last;
  const size_t i = SlotHolding(number);
  return i < g_capacity ? (g_last = g_spans[i]) : nullptr;
}

void Insert(Span* span) {
  size_t i = SlotOf(span->number);
  while (g_spans[i]) i = (i + 1) & (g_capacity - 1);
  g_spans[i] = span;
}

bool Grow() {
  const size_t old_capacity = g_capacity;
  Span** old = g_spans;
  const size_t capacity = old_capacity ? old_capacity * 2 : kFirstCapacity;
  auto* spans = static_cast<Span**>(std::calloc(capacity, sizeof(Span*)));
  if (!spans) return false;
  g_spans = spans;
  g_capacity = capacity;
  for (size_t i = 0; i < old_capacity; ++i)
    if (old[i]) Insert(old[i]);
  std::free(old);
  return true;
}

// The span for `number`, made when there is none yet; null when there is no
// memory for it.
Span* SpanFor(uintptr_t number) {
  if (Span* span = Find(number)) return span;
  if ((g_used + 1) * 2 > g_capacity && !Grow()) return nullptr;
  auto* span = static_cast<Span*>(std::calloc(1, sizeof(Span)));
  if (!span) return nullptr;
  span->number = number;
  Insert(span);
  ++g_used;
  return g_last = span;
}

// Takes the span out of slot `hole`: every later span of the run whose home
// slot does not lie between the hole and itself moves back into the hole,
// so that no search for it stops at a free slot early.
void Forget(size_t hole) {
  Span* span = g_spans[hole];
  const size_t mask = g_capacity - 1;
  for (size_t j = (hole + 1) & mask; g_spans[j]; j = (j + 1) & mask) {
    const size_t home = SlotOf(g_spans[j]->number);
    const bool stays = hole < j ? (hole < home && home <= j)
                                : (hole < home || home <= j);
    if (stays) continue;
    g_spans[hole] = g_spans[j];
    hole = j;
  }
  g_spans[hole] = nullptr;
  if (g_last == span) g_last = nullptr;
  std::free(span);
  if (--g_used == 0) {
    std::free(g_spans);
    g_spans = nullptr;
    g_capacity = 0;
  }
}

// The span's word and bit for an address on a granule boundary.
struct Place {
  size_t word;
  uint64_t bit;
};
Place PlaceOf(uintptr_t address) {
  const size_t k = (address & ((uintptr_t{1} << kSpanBits) - 1)) / kGranule;
  return {k / 64, uint64_t{1} << (k % 64)};
}


// A block from the heap is recorded as live before anyone sees it.
void* Recorded(void* p, const char* what) {
  if (p && !LiveBlockAdd(p)) {
    std::free(p);
    p = nullptr;
  }
  if (!p) FatalError(kErrorNoMemory, "allocate", what);
  return p;
}

// Small blocks (the description list's nodes, one a list line) come from
// pieces of the heap, each holding blocks of one size handed out in order
// behind its header; a piece goes back to the heap with its last block, and
// its blocks are not handed out again before then, which a list built and
// then released whole never needs. A size's first piece is 512 bytes and
// each next one twice the last, up to 64 KiB, so that a short list costs
// what a few blocks of the heap would, under an address-space limit too.
// Blocks are recorded as live as the heap's are, so a release of anything
// else is caught the same way; a block's piece is found among those held,
// the one found last first, since a list is released in the order it was
// built. Under AddressSanitizer a piece holds one block of the very size
// asked for, at its end, so that an overrun leaves the piece, which the
// sanitizer sees as it would at a block of the heap.
constexpr size_t kSmallMost = 128;
#ifdef __SANITIZE_ADDRESS__
constexpr size_t kSizeStep = 1;
constexpr bool kOneBlockPieces = true;
#else
constexpr size_t kSizeStep = kGranule;
constexpr bool kOneBlockPieces = false;
#endif
constexpr size_t kFirstPieceBytes = 512;
constexpr size_t kPieceBytesMost = 64 * 1024;

struct Piece {
  Piece* later;  // the piece made next, still held
  size_t bytes;  // the whole piece, header too
  size_t block;  // each block's size
  size_t next;   // where the next block starts, from the piece's start
  size_t live;   // blocks handed out and not yet given back
};

Piece* g_current[kSmallMost / kSizeStep + 1] = {};  // by size, rounded up
Piece* g_oldest = nullptr;  // every piece held, in the order they were made
Piece** g_end = &g_oldest;  // where the next one goes
Piece* g_found = nullptr;   // the piece found last: a list goes in order

char* Start(Piece* piece) { return reinterpret_cast<char*>(piece); }

// The piece that holds p, or null: p is a block of the heap.
Piece* PieceHolding(const void* p) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  const auto holds = [at](Piece* piece) {
    const auto start = reinterpret_cast<uintptr_t>(piece);
    return at >= start && at - start < piece->bytes;
  };
  if (g_found && holds(g_found)) return g_found;
  for (Piece* piece = g_oldest; piece; piece = piece->later)
    if (holds(piece)) return g_found = piece;
  return nullptr;
}

void* AllocateSmall(size_t n) {
  const size_t k = (n + kSizeStep - 1) / kSizeStep;
  Piece*& piece = g_current[k];
  if (!piece || piece->next == piece->bytes) {
    const size_t block = k * kSizeStep;
    const size_t bytes = kOneBlockPieces ? sizeof(Piece) + block
                         : !piece ? kFirstPieceBytes
                                  : std::min(2 * piece->bytes, kPieceBytesMost);
    auto* fresh = static_cast<Piece*>(std::malloc(bytes));
    if (!fresh) return nullptr;
    const size_t blocks = (bytes - sizeof(Piece)) / block;
    *fresh = Piece{nullptr, bytes, block, bytes - blocks * block, 0};
    *g_end = piece = fresh;
    g_end = &fresh->later;
  }
  char* const p = Start(piece) + piece->next;
  if (!LiveBlockAdd(p)) return nullptr;
  piece->next += piece->block;
  ++piece->live;
  return p;
}

void GiveBack(Piece* piece) {
  if (--piece->live > 0) return;
  for (Piece*& current : g_current)
    if (current == piece) current = nullptr;
  if (g_found == piece) g_found = nullptr;
  Piece** at = &g_oldest;
  while (*at != piece) at = &(*at)->later;
  if ((*at = piece->later) == nullptr) g_end = at;
  std::free(piece);
}

}  // namespace

bool LiveBlockAdd(void* p) {
  const auto address = reinterpret_cast<uintptr_t>(p);
  if (address == 0 || address % kGranule != 0) return false;
  Span* span = SpanFor(address >> kSpanBits);
  if (!span) return false;
  const Place at = PlaceOf(address);
  if (span->bits[at.word] & at.bit) return false;
  span->bits[at.word] |= at.bit;
  ++span->live;
  return true;
}

bool LiveBlockRemove(void* p) {
  const auto address = reinterpret_cast<uintptr_t>(p);
  if (address == 0 || address % kGranule != 0) return false;
  Span* span = Find(address >> kSpanBits);
  if (!span) return false;
  const Place at = PlaceOf(address);
  if (!(span->bits[at.word] & at.bit)) return false;
  span->bits[at.word] &= ~at.bit;
  if (--span->live == 0) Forget(SlotHolding(span->number));
  return true;
}

void* Allocate(size_t n, const char* what) {
  if (n > kSmallMost) return Recorded(std::malloc(n), what);
  void* p = AllocateSmall(n ? n : 1);
  if (!p) FatalError(kErrorNoMemory, "allocate", what);
  return p;
}

void* AllocateZeroed(size_t n, const char* what) {
  return Recorded(std::calloc(n ? n : 1, 1), what);
}

void Release(void* p, const char* what) {
  // Only a live block reaches free: a stray pointer or a second release
  // would corrupt the heap without a word.
  if (!p || !LiveBlockRemove(p)) FatalError(kErrorBadRelease, "release", what);
  if (Piece* piece = PieceHolding(p))
    GiveBack(piece);
  else
    std::free(p);
}

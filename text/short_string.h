// ShortString<N>: the tool's one string type, in memory and in its files.
//
// A length byte followed by room for N bytes of text (N at most 255). The
// rules every user of it relies on:
//  - assigning a longer value keeps its first N bytes;
//  - an assignment writes the length byte and the copied bytes only; the
//    bytes behind them keep what they held (records rewritten on disk depend
//    on this: the old characters behind a shorter description stay);
//  - a copy (of the same capacity) is the whole field, the bytes behind its
//    text too; every other new string (default, from text, from a string
//    of another capacity) holds zeros behind its text, so storing it whole
//    writes no byte that nobody set;
//  - joining stops at 255 bytes;
//  - two strings are equal when their lengths and bytes are equal.
// It never touches the heap.
#ifndef DO_ZOZE_TEXT_SHORT_STRING_H_
#define DO_ZOZE_TEXT_SHORT_STRING_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

template <int N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "a ShortString holds 1 to 255 bytes");

  uint8_t len;
  uint8_t data[N];

  ShortString() : len(0), data{} {}
  ShortString(const char* s) { SetZeroed(s, std::strlen(s)); }  // NOLINT
  explicit ShortString(std::string_view s) { SetZeroed(s.data(), s.size()); }
  template <int M>
  ShortString(const ShortString<M>& other) {  // NOLINT: widening is natural
    SetZeroed(other.data, other.len);
  }
  ShortString(const ShortString&) = default;

  ShortString& operator=(const ShortString& other) {
    Set(other.data, other.len);
    return *this;
  }
  template <int M>
  ShortString& operator=(const ShortString<M>& other) {
    Set(other.data, other.len);
    return *this;
  }
  ShortString& operator=(const char* s) {
    Set(s, std::strlen(s));
    return *this;
  }

  static constexpr int capacity() { return N; }
  size_t size() const { return len; }
  bool empty() const { return len == 0; }
  // 1-based, as positions are everywhere in the word functions.
  uint8_t at(int pos) const { return data[pos - 1]; }
  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(data), len);
  }

  // Writes the length byte and the first min(n, N) bytes of p; nothing else.
  void Set(const void* p, size_t n) {
    len = static_cast<uint8_t>(n < static_cast<size_t>(N) ? n : N);
    if (len) std::memmove(data, p, len);
  }

 private:
  void SetZeroed(const void* p, size_t n) {
    Set(p, n);
    std::memset(data + len, 0, static_cast<size_t>(N) - len);
  }
};

using Str255 = ShortString<255>;

inline Str255 Join(std::string_view a, std::string_view b) {
  Str255 r(a);
  size_t room = 255 - r.len;
  size_t take = b.size() < room ? b.size() : room;
  std::memcpy(r.data + r.len, b.data(), take);
  r.len = static_cast<uint8_t>(r.len + take);
  return r;
}

template <int A, int B>
Str255 operator+(const ShortString<A>& a, const ShortString<B>& b) {
  return Join(a.view(), b.view());
}
template <int A>
Str255 operator+(const ShortString<A>& a, const char* b) {
  return Join(a.view(), b);
}
template <int B>
Str255 operator+(const char* a, const ShortString<B>& b) {
  return Join(a, b.view());
}

template <int A, int B>
bool operator==(const ShortString<A>& a, const ShortString<B>& b) {
  return a.view() == b.view();
}
template <int A, int B>
bool operator!=(const ShortString<A>& a, const ShortString<B>& b) {
  return !(a == b);
}
template <int A>
bool operator==(const ShortString<A>& a, const char* b) {
  return a.view() == std::string_view(b);
}
template <int A>
bool operator!=(const ShortString<A>& a, const char* b) {
  return !(a == b);
}

// A ShortString<N> field in a file is N + 1 bytes: the length byte, then all
// N character bytes, text or not. These copy the whole field, so what lies
// behind the text survives a read and a write. A stored length above N is
// outside the format and is read as N, so nothing past the field is used.
template <int N>
void CapStoredLength(ShortString<N>& s) {
  if (s.len > N) s.len = static_cast<uint8_t>(N);
}
template <int N>
void LoadField(ShortString<N>& s, const uint8_t* field) {
  std::memcpy(s.data, field + 1, N);
  s.len = field[0];
  CapStoredLength(s);
}
template <int N>
void StoreField(const ShortString<N>& s, uint8_t* field) {
  field[0] = s.len;
  std::memcpy(field + 1, s.data, N);
}

#endif  // DO_ZOZE_TEXT_SHORT_STRING_H_

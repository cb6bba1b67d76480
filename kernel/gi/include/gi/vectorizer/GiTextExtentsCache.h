// Remembered text measurements: what a text's extents depend on, the
// measurement itself, and a bounded least-recently-used cache of them.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "geometry/basics/ZaGePoint2d.h"

class ZaGiContext;
class ZaGiTextStyle;

/// What a text measurement depends on. Build it with `fromStyle` (which
/// also computes the hash) or set the fields and call `calculateHash`.
struct ZaGiTextExtentsKey {
  /// Size of the packed numeric block: text size, width factor, obliquing
  /// angle, tracking, inter-character spacing (doubles), extents flags
  /// (u32), style flags (u16), code page (u32), little-endian, unpadded.
  static constexpr std::size_t kBlockSize = 50;

  std::uint64_t hash = 0;
  std::wstring text;
  std::uint32_t ttfFlags = 0;
  std::wstring fontFileName;
  std::wstring typeface;
  std::wstring bigFontFileName;
  std::wstring styleName;
  unsigned char block[kBlockSize] = {};

  /// The key of `text` (`length` characters, or up to its NUL when -1 or
  /// when a NUL comes first) drawn in `style` with `extentsFlags`. The
  /// font file name is the loaded font's when the style has one.
  static ZaGiTextExtentsKey fromStyle(const ZaGiTextStyle& style, const wchar_t* text, std::int32_t length,
                                      std::uint32_t extentsFlags);
  /// 64-bit FNV-1a over the block, the text, the font file name, the
  /// typeface and the TrueType flags word.
  void calculateHash();
  bool operator==(const ZaGiTextExtentsKey& other) const;
};

/// A text's extents box in its own plane and the pen position after it.
struct ZaGiTextExtentsValue {
  ZaGePoint2d min;
  ZaGePoint2d max;
  ZaGePoint2d endPos;
};

/// Text measurements bounded by a count of entries; the least recently
/// used one goes first. Not locked: one thread at a time.
class ZaGiTextExtentsLruCache {
 public:
  explicit ZaGiTextExtentsLruCache(std::size_t capacity = 2000) : m_capacity(capacity) {}
  /// True and `value` filled when the key is cached; it becomes the most
  /// recently used.
  bool get(const ZaGiTextExtentsKey& key, ZaGiTextExtentsValue& value);
  /// Stores the pair (replacing an older value of the same key) and evicts
  /// while over capacity: with capacity 0 nothing stays.
  void add(const ZaGiTextExtentsKey& key, const ZaGiTextExtentsValue& value);
  void setCapacity(std::size_t capacity);
  std::size_t capacity() const { return m_capacity; }
  std::size_t size() const { return m_items.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const ZaGiTextExtentsKey& key) const { return std::size_t(key.hash); }
  };
  using Item = std::pair<ZaGiTextExtentsKey, ZaGiTextExtentsValue>;
  void trim();

  std::list<Item> m_items;  // most recently used first
  std::unordered_map<ZaGiTextExtentsKey, std::list<Item>::iterator, KeyHash> m_index;
  std::size_t m_capacity;
};

/// The process-wide cache, created on first use with capacity 2000 and
/// locked around every access, so any thread may call these.
bool zagiGetCachedTextExtents(const ZaGiTextExtentsKey& key, ZaGiTextExtentsValue& value);
void zagiSetCachedTextExtents(const ZaGiTextExtentsKey& key, const ZaGiTextExtentsValue& value);
/// Measures a text (its extents box in its own plane and the pen position
/// after it) through `context`'s text drawing into an extents calculator,
/// or takes the measurement remembered for the same text and style.
/// `length` -1 reads up to the NUL.
void zagiCalcTextExtents(ZaGiContext& context, const ZaGiTextStyle& style, const wchar_t* text, std::int32_t length,
                         std::uint32_t extentsFlags, ZaGiTextExtentsValue& value);
/// The capacity of the cache serving the calling thread: the default one
/// while one thread runs, else the thread's own (see below) or the shared,
/// locked one (2000, 2000 and 1000 entries to start with).
std::uint64_t zagiGetTextExtentsCacheCapacity();
void zagiSetTextExtentsCacheCapacity(std::uint64_t capacity);
/// Gives each listed thread a cache of its own (reusing released ones; the
/// first inherits the default cache), used without locking.
void zagiInitThreadLocalTextExtentsCache(unsigned int nThreads, const unsigned int* aThreads);
/// Puts the listed threads' caches back, with their entries, for reuse.
void zagiUninitThreadLocalTextExtentsCache(unsigned int nThreads, const unsigned int* aThreads);

// The text-extents key, its hash and the least-recently-used cache.
#include "gi/vectorizer/GiTextExtentsCache.h"

#include <cstring>
#include <cwchar>
#include <mutex>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"

namespace gitextextents_detail {
// The 64-bit FNV offset basis and prime. Products wrap modulo 2^64, which unsigned arithmetic
// defines.
constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Mixes each byte in by FNV-1a: xor first, then multiply. The running hash is passed in and out,
// so successive calls chain into one value and their order matters.
void fnv(std::uint64_t& h, const void* data, std::size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
}

// Widens each character to 32 bits, so four bytes are mixed in whatever the size of wchar_t. No
// length or separator goes in: "ab" then "c" hashes like "a" then "bc", and the field-by-field
// comparison in operator== tells such keys apart.
void fnv(std::uint64_t& h, const std::wstring& s) {
  for (wchar_t c : s) {
    const std::uint32_t u = std::uint32_t(c);
    fnv(h, &u, 4);
  }
}

std::wstring wide(const ZaString& s) { return s.c_str() ? std::wstring(s.c_str()) : std::wstring(); }

// The style flags that change a measurement: bits 0 to 11.
std::uint16_t styleFlags(const ZaGiTextStyle& s) {
  // The position in this array is the bit number, so reordering it changes the stored flags. A
  // style that is just underlined and striked sets bits 3 and 9, giving 8 + 512 = 520.
  const bool bits[] = {s.isShape(),      s.isUpsideDown(),     s.isVertical(),  s.isUnderlined(),
                       s.isOverlined(),  s.isShxFont(),        s.isPreLoaded(), s.isBackward(),
                       s.isShapeLoaded(), s.isStriked(),       s.isUseIntercharSpacing(),
                       s.isFixedIntercharSpacing()};
  std::uint16_t flags = 0;
  for (std::size_t i = 0; i < sizeof bits / sizeof bits[0]; ++i) flags |= bits[i] ? std::uint16_t(1u << i) : 0;
  return flags;
}

}  // namespace gitextextents_detail

ZaGiTextExtentsKey ZaGiTextExtentsKey::fromStyle(const ZaGiTextStyle& style, const wchar_t* text, std::int32_t length,
                                                 std::uint32_t extentsFlags) {
  using namespace gitextextents_detail;
  ZaGiTextExtentsKey key;
  // A negative length means the text runs to its terminator. Otherwise the loop below stops at the
  // length or at a terminator, whichever comes first: L"abc" gives "ab" for length 2 and "abc" for
  // length 9. A null text leaves the key's text empty.
  if (text && length < 0) key.text.assign(text);
  for (std::int32_t i = 0; text && i < length && text[i]; ++i) key.text.push_back(text[i]);
  key.ttfFlags = style.ttfdescriptor().getTtfFlags();
  // The file name of the style's font object wins; the descriptor's name stands in when the style
  // has no font.
  key.fontFileName = wide(style.getFont() ? style.getFont()->getFileName() : style.ttfdescriptor().fileName());
  key.typeface = wide(style.ttfdescriptor().typeface());
  key.bigFontFileName = wide(style.bigFontFileName());
  key.styleName = wide(style.styleName());
  // The spacing counts as 0 while it is not in use, so styles that differ in an unused spacing
  // share one entry.
  const double doubles[5] = {style.textSize(), style.xScale(), style.obliquingAngle(), style.trackingPercent(),
                             style.isUseIntercharSpacing() ? style.getIntercharSpacing() : 0.0};
  const std::uint16_t flags = styleFlags(style);
  const std::uint32_t codePage = std::uint32_t(style.getCodePage());
  // The block is packed without gaps: doubles in bytes 0 to 39, extents flags from 40, style flags
  // from 44, code page from 46. Copying by memcpy is needed because offset 46 is not aligned for a
  // 32-bit store.
  std::memcpy(key.block, doubles, sizeof doubles);
  std::memcpy(key.block + 40, &extentsFlags, 4);
  std::memcpy(key.block + 44, &flags, 2);
  std::memcpy(key.block + 46, &codePage, 4);
  // Must come last, since the hash covers the fields filled above and operator== compares it.
  key.calculateHash();
  return key;
}

// The big font and style names stay out of the hash. Equal keys still hash alike, and keys that
// differ in just those names collide and are separated by operator==.
void ZaGiTextExtentsKey::calculateHash() {
  using namespace gitextextents_detail;
  hash = kFnvBasis;
  fnv(hash, block, kBlockSize);
  fnv(hash, text);
  fnv(hash, fontFileName);
  fnv(hash, typeface);
  fnv(hash, &ttfFlags, 4);
}

// The stored hash comes first as a cheap rejection. The block is compared bytewise, so 0.0 and
// -0.0 count as different sizes.
bool ZaGiTextExtentsKey::operator==(const ZaGiTextExtentsKey& o) const {
  return hash == o.hash && ttfFlags == o.ttfFlags && text == o.text && bigFontFileName == o.bigFontFileName &&
         styleName == o.styleName && fontFileName == o.fontFileName && typeface == o.typeface &&
         std::memcmp(block, o.block, kBlockSize) == 0;
}

// A hit moves the entry to the front of the list. Splicing relinks the node without copying it, so
// the iterators held in the index stay valid. On a miss the output value is left untouched.
bool ZaGiTextExtentsLruCache::get(const ZaGiTextExtentsKey& key, ZaGiTextExtentsValue& value) {
  const auto found = m_index.find(key);
  if (found == m_index.end()) return false;
  m_items.splice(m_items.begin(), m_items, found->second);
  value = found->second->second;
  return true;
}

void ZaGiTextExtentsLruCache::add(const ZaGiTextExtentsKey& key, const ZaGiTextExtentsValue& value) {
  const auto found = m_index.find(key);
  if (found != m_index.end()) {
    found->second->second = value;
    m_items.splice(m_items.begin(), m_items, found->second);
  } else {
    // The list node has to exist first, because the index stores an iterator to it.
    m_items.emplace_front(key, value);
    m_index.emplace(key, m_items.begin());
  }
  trim();
}

void ZaGiTextExtentsLruCache::setCapacity(std::size_t capacity) {
  m_capacity = capacity;
  trim();
}

// Drops entries from the back, the least recently used end. The index entry goes first because its
// key is read from the list node that is then destroyed. With capacity 0 even an entry just added
// is removed.
void ZaGiTextExtentsLruCache::trim() {
  while (m_items.size() > m_capacity) {
    m_index.erase(m_items.back().first);
    m_items.pop_back();
  }
}

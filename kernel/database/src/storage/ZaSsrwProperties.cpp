// The document properties of a compound document: the property sets of the
// \5SummaryInformation and \5DocumentSummaryInformation streams, read at
// their first use and written back at the write-out when changed.
//
// A stream holds one set:
//   FE FF 00 00 | 06 00 02 00 | class id (16) | 01 00 00 00 | format id (16) | 30 00 00 00
//   then at 48: size | count | (id, offset) × count | values
// where each value is its type (2 bytes), 2 zero bytes and its data, padded
// to 4 bytes; a narrow text is its length with the NUL, then its bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/root/ZaDbFileLiterals.h"
#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
// Loads, looks up, changes and serializes the two property sets, held in root.propSets at index 0
// and 1 while callers number them 1 and 2. Gets and sets both go through ZaSsrwProps_use, which
// fills a set once, from its stream or with a lone code page entry, and marks it inUse. A get
// hands out a malloc copy that freeDocumentProperty releases. A set replaces or appends the value
// in memory and marks the set changed and the root dirty. writeDocumentProperties then replaces
// the stream of each changed set.
constexpr std::size_t kZaSsrwProps_most = 20;
// Indexed like propSets and used only when writing; the parser does not compare the format id it
// finds with these.
const std::uint8_t kZaSsrwProps_fmtid[2][16] = {
    {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9},
    {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10, 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE},
};

const wchar_t* ZaSsrwProps_name(int set) {
  return set == 0 ? ZaDbFileLiterals::Ssrw::kSummaryInformation : ZaDbFileLiterals::Ssrw::kDocumentSummaryInformation;
}

bool ZaSsrwProps_supported(std::uint32_t t) {
  return t == SSRW_VT_I2 || t == SSRW_VT_I4 || t == SSRW_VT_BOOL || t == SSRW_VT_UI4 || t == SSRW_VT_LPSTR || t == SSRW_VT_LPWSTR || t == SSRW_VT_FILETIME;
}

// The caller must have checked that four bytes remain at `at`. The top byte is widened before its
// shift, since a byte of 0x80 or more shifted by 24 would not fit an int.
std::uint32_t ZaSsrwProps_le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
}

// One value at `at`; false when it runs past the stream or has a type the
// sets do not hold.
bool ZaSsrwProps_decode(const std::vector<std::uint8_t>& b, std::size_t at, PropValue& v) {
  if (at + 8 > b.size()) return false;
  v.type = b[at] | b[at + 1] << 8;
  if (!ZaSsrwProps_supported(v.type)) return false;
  std::uint32_t word = ZaSsrwProps_le32(b, at + 4);
  // Keeps the low 16 bits and extends their sign, so a word of 0x0000FFFF becomes -1 whatever the
  // upper half holds.
  if (v.type == SSRW_VT_I2 || v.type == SSRW_VT_BOOL) v.number = std::int16_t(word & 0xFFFF);
  else if (v.type == SSRW_VT_I4) v.number = std::int32_t(word);
  else if (v.type == SSRW_VT_UI4) v.number = word;
  else if (v.type == SSRW_VT_FILETIME) {
    if (at + 12 > b.size()) return false;
    v.number = std::int64_t(word | std::uint64_t(ZaSsrwProps_le32(b, at + 8)) << 32);
  } else {
    // The length counts characters, so wide text takes two bytes for each. The 64-bit sum keeps a
    // length such as 0xFFFFFFFF from wrapping around and passing the check below.
    std::uint64_t unit = v.type == SSRW_VT_LPWSTR ? 2 : 1, end = at + 8 + std::uint64_t(word) * unit;
    if (end > b.size()) return false;
    for (std::size_t i = at + 8; i < end; i += std::size_t(unit)) {
      wchar_t c = unit == 2 ? wchar_t(b[i] | b[i + 1] << 8) : wchar_t(b[i]);
      // Text stops at the first NUL even when the length says more, so the strings in memory carry
      // no terminator and the encoder adds its own.
      if (c == 0) break;
      if (unit == 2) v.wide.push_back(c);
      else v.narrow.push_back(char(c));
    }
  }
  return true;
}

int ZaSsrwProps_parse(const std::vector<std::uint8_t>& b, PropSet& set) {
  if (b.size() < 48 || b[0] != 0xFE || b[1] != 0xFF) return SSTG_ERROR_PROPERTY_SET_FORMAT;
  // The start of the set comes from the header and need not be 48. The offsets in the table count
  // from this start, not from the start of the stream.
  std::size_t at = ZaSsrwProps_le32(b, 44);
  if (at + 8 > b.size()) return SSTG_ERROR_PROPERTY_SET_FORMAT;
  std::uint32_t count = ZaSsrwProps_le32(b, at + 4);
  // The count is bounded before the loop, so the table reads below need no checks of their own.
  // With the set at 48 and 3 properties, the stream must have at least 48 + 8 + 24 = 80 bytes.
  if (count > kZaSsrwProps_most || at + 8 + std::size_t(count) * 8 > b.size()) return SSTG_ERROR_PROPERTY_SET_FORMAT;
  for (std::uint32_t i = 0; i < count; ++i) {
    PropValue v;
    std::uint32_t id = ZaSsrwProps_le32(b, at + 8 + 8 * i), offset = ZaSsrwProps_le32(b, at + 12 + 8 * i);
    if (!ZaSsrwProps_decode(b, at + std::size_t(offset), v)) return SSTG_ERROR_PROPERTY_SET_FORMAT;
    // Duplicate ids are kept as they come; lookups take the first, so that one wins.
    set.props.emplace_back(id, v);
  }
  return SSTG_OK;
}

void ZaSsrwProps_put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Appends one value and pads the buffer to a multiple of 4. The narrow text "ab" gives 4 bytes of
// type, 4 of length (3), then a, b, NUL and one zero: 12 bytes in all.
void ZaSsrwProps_encode(std::vector<std::uint8_t>& out, const PropValue& v) {
  ZaSsrwProps_put(out, v.type, 4);
  // Writes the low four bytes of the sign-extended number: -1 becomes FF FF FF FF, of which the
  // decoder uses the first two.
  if (v.type == SSRW_VT_I2 || v.type == SSRW_VT_BOOL) ZaSsrwProps_put(out, std::uint64_t(v.number), 4);
  else if (v.type == SSRW_VT_I4 || v.type == SSRW_VT_UI4) ZaSsrwProps_put(out, std::uint64_t(v.number), 4);
  else if (v.type == SSRW_VT_FILETIME) ZaSsrwProps_put(out, std::uint64_t(v.number), 8);
  else if (v.type == SSRW_VT_LPSTR) {
    ZaSsrwProps_put(out, v.narrow.size() + 1, 4);
    out.insert(out.end(), v.narrow.begin(), v.narrow.end());
    out.push_back(0);
  } else {
    ZaSsrwProps_put(out, v.wide.size() + 1, 4);
    for (wchar_t c : v.wide) ZaSsrwProps_put(out, std::uint32_t(c) & 0xFFFF, 2);
    ZaSsrwProps_put(out, 0, 2);
  }
  while (out.size() % 4) out.push_back(0);
}

std::vector<std::uint8_t> ZaSsrwProps_serialize(const PropSet& set, int which) {
  const std::vector<std::pair<std::uint32_t, PropValue>>& props = set.props;
  std::vector<std::uint8_t> values, out{0xFE, 0xFF, 0x00, 0x00, 0x06, 0x00, 0x02, 0x00};
  std::vector<std::uint32_t> offsets;
  // Values follow the size, the count and the table, so offsets start behind these. With two
  // properties the table ends at 8 + 16 = 24: the first value is at 24 and, if that is a 2-byte
  // integer stored in 8 bytes, the second at 32.
  std::size_t table = 8 + 8 * props.size();
  for (const auto& p : props) {
    offsets.push_back(std::uint32_t(table + values.size()));
    ZaSsrwProps_encode(values, p.second);
  }
  out.insert(out.end(), 16, 0);
  ZaSsrwProps_put(out, 1, 4);
  out.insert(out.end(), kZaSsrwProps_fmtid[which], kZaSsrwProps_fmtid[which] + 16);
  // The set starts right behind the header: 8 + 16 + 4 + 16 + 4 = 48 bytes, this field included.
  ZaSsrwProps_put(out, 48, 4);
  ZaSsrwProps_put(out, table + values.size(), 4);
  ZaSsrwProps_put(out, props.size(), 4);
  for (std::size_t i = 0; i < props.size(); ++i) {
    ZaSsrwProps_put(out, props[i].first, 4);
    ZaSsrwProps_put(out, offsets[i], 4);
  }
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

int ZaSsrwProps_readStream(SsrwRootStorage& root, std::int32_t entry, std::vector<std::uint8_t>& bytes) {
  // Read through a read-only handle: looking at the properties changes
  // nothing, also in read-write mode.
  std::unique_ptr<SsrwStream> s;
  if (int rc = streamConstruct(root, nullptr, entry, STG_READ, s)) return rc;
  bytes.resize(std::size_t(s->block->size));
  std::uint32_t n = std::uint32_t(bytes.size());
  int rc = n ? streamRead(s.get(), bytes.data(), &n) : SSTG_OK;
  SsrwStream* raw = s.release();
  // Closing through closeStream, not by a plain delete, lets the directory entry drop its chain
  // block if this was the last handle on it.
  closeStream(&raw);
  return rc;
}

// Must run before a set's props are read or changed. On failure inUse stays false, so the next
// call tries again.
int ZaSsrwProps_use(SsrwRootStorage& root, int which) {
  PropSet& set = root.propSets[which];
  if (set.inUse) return SSTG_OK;
  std::int32_t entry = -1;
  bool found = findChild(root, 0, ZaSsrwProps_name(which), entry) == SSTG_OK && root.toc[std::size_t(entry)].type == kEntryStream;
  // A write-only document does not read an existing stream; its set starts afresh in the last
  // branch.
  if (found && root.mode != STG_WRITE) {
    std::vector<std::uint8_t> bytes;
    if (ZaSsrwProps_readStream(root, entry, bytes) != SSTG_OK) return SSTG_ERROR_NO_SUCH_PROPERTY;
    // Parsed into a local set first, so a stream that fails halfway leaves no partial properties
    // behind.
    PropSet parsed;
    if (int rc = ZaSsrwProps_parse(bytes, parsed)) return rc;
    set = parsed;
  } else if (root.mode == STG_READ) {
    return SSTG_ERROR_NO_SUCH_PROPERTY;
  } else {
    // Readers expect a code page (property 1) in every set.
    set.props.emplace_back(1, PropValue{SSRW_VT_I2, 1252, {}, {}});
  }
  set.inUse = true;
  return SSTG_OK;
}

// Returns memory the caller owns, or null when malloc fails. Text is copied with its terminator.
void* ZaSsrwProps_copy(const PropValue& v) {
  if (v.type == SSRW_VT_LPSTR) {
    char* s = static_cast<char*>(std::malloc(v.narrow.size() + 1));
    if (s) std::memcpy(s, v.narrow.c_str(), v.narrow.size() + 1);
    return s;
  }
  if (v.type == SSRW_VT_LPWSTR) {
    wchar_t* s = static_cast<wchar_t*>(std::malloc((v.wide.size() + 1) * sizeof(wchar_t)));
    if (s) std::memcpy(s, v.wide.c_str(), (v.wide.size() + 1) * sizeof(wchar_t));
    return s;
  }
  // Every number gets 8 bytes, but only the width of its type is written, so the caller must read
  // it by the returned type.
  void* n = std::malloc(8);
  if (!n) return nullptr;
  if (v.type == SSRW_VT_FILETIME) *static_cast<std::uint64_t*>(n) = std::uint64_t(v.number);
  else if (v.type == SSRW_VT_I2 || v.type == SSRW_VT_BOOL) *static_cast<std::int16_t*>(n) = std::int16_t(v.number);
  else *static_cast<std::int32_t*>(n) = std::int32_t(v.number);
  return n;
}

// The caller's pointer must match the type: a NUL-terminated text, or a number of exactly the
// width read here. Text is copied, so the caller keeps its buffer.
PropValue ZaSsrwProps_value(std::uint32_t type, const void* value) {
  PropValue v;
  v.type = type;
  if (type == SSRW_VT_LPSTR) v.narrow = static_cast<const char*>(value);
  else if (type == SSRW_VT_LPWSTR) v.wide = static_cast<const wchar_t*>(value);
  else if (type == SSRW_VT_FILETIME) v.number = std::int64_t(*static_cast<const std::uint64_t*>(value));
  else if (type == SSRW_VT_I2 || type == SSRW_VT_BOOL) v.number = *static_cast<const std::int16_t*>(value);
  else if (type == SSRW_VT_UI4) v.number = *static_cast<const std::uint32_t*>(value);
  else v.number = *static_cast<const std::int32_t*>(value);
  return v;
}
}  // namespace

int writeDocumentProperties(SsrwRootStorage& root) {
  SsrwStorage* top = root.rootStorage.get();
  for (int which = 0; which < 2 && top; ++which) {
    const PropSet& set = root.propSets[which];
    // Sets that were never loaded, or only read, keep their stream as it is.
    if (!set.inUse || !set.changed) continue;
    std::int32_t entry = -1;
    // The old stream is removed before the new one is written under the same name; a missing one
    // is no error.
    if (findChild(root, 0, ZaSsrwProps_name(which), entry) == SSTG_OK) {
      if (int rc = destroyEntry(root, 0, entry)) return rc;
    }
    std::vector<std::uint8_t> bytes = ZaSsrwProps_serialize(set, which);
    std::uint32_t n = std::uint32_t(bytes.size());
    if (int rc = flushStream(top, ZaSsrwProps_name(which), bytes.data(), &n)) return rc;
  }
  return SSTG_OK;
}
}  // namespace ZaSsrw

// The outputs are written only when the property is found, and the type only once the copy exists.
int getDocumentProperty(SsrwRootStorage* root, int set, std::uint32_t id, std::uint32_t* type, void** value) {
  if (!root || (set != 1 && set != 2) || !type || !value) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaSsrw::ZaSsrwProps_use(*root, set - 1)) return rc;
  for (const auto& [key, v] : root->propSets[set - 1].props) {
    if (key != id) continue;
    *value = ZaSsrw::ZaSsrwProps_copy(v);
    if (!*value) return SSTG_ERROR_OUT_OF_MEMORY;
    *type = v.type;
    return SSTG_OK;
  }
  return SSTG_ERROR_NO_SUCH_PROPERTY;
}

int setDocumentProperty(SsrwRootStorage* root, int set, std::uint32_t id, std::uint32_t type, const void* value) {
  if (!root || (set != 1 && set != 2) || !value || root->mode == STG_READ) return SSTG_ERROR_ILLEGAL_CALL;
  // Checked before the set is loaded, because ZaSsrwProps_value would read an unknown type as a
  // 32-bit integer.
  if (!ZaSsrw::ZaSsrwProps_supported(type)) return SSTG_ERROR_PROPERTY_SET_FORMAT;
  if (int rc = ZaSsrw::ZaSsrwProps_use(*root, set - 1)) return rc;
  ZaSsrw::PropSet& props = root->propSets[set - 1];
  ZaSsrw::PropValue v = ZaSsrw::ZaSsrwProps_value(type, value);
  // An existing id is replaced in place, which works even in a full set; only a new id counts
  // against the limit. A fresh set already holds the code page, leaving room for 19 more.
  auto it = std::find_if(props.props.begin(), props.props.end(), [id](const auto& p) { return p.first == id; });
  if (it != props.props.end()) it->second = v;
  else if (props.props.size() >= ZaSsrw::kZaSsrwProps_most) return SSTG_ERROR_PROPERTY_SET_FORMAT;
  else props.props.emplace_back(id, v);
  props.changed = true;
  ZaSsrw::rootStorageSetDirty(*root);
  return SSTG_OK;
}

int freeDocumentProperty(void** value) {
  if (!value) return SSTG_ERROR_ILLEGAL_CALL;
  // Freeing null does nothing, so a second call on the same pointer has no effect.
  std::free(*value);
  *value = nullptr;
  return SSTG_OK;
}

int setDefaultDocumentProperties(SsrwRootStorage* root) {
  // Allowed only before either set is in use; the first successful set below marks set 1 as used,
  // so a repeat call is refused.
  if (!root || root->propSets[0].inUse || root->propSets[1].inUse) return SSTG_ERROR_ILLEGAL_CALL;
  namespace Lit = ZaDbFileLiterals::Ssrw;
  std::int32_t security = 0;
  std::uint64_t now = 0;
  WindowsTimeFromTime_t(SsrwTime(nullptr), &now);
  setDocumentProperty(root, 1, 2, SSRW_VT_LPSTR, Lit::kDefaultTitle);
  setDocumentProperty(root, 1, 4, SSRW_VT_LPSTR, Lit::kDefaultAuthor);
  setDocumentProperty(root, 1, 3, SSRW_VT_LPSTR, Lit::kDefaultSubject);
  setDocumentProperty(root, 1, 18, SSRW_VT_LPSTR, Lit::kApplicationName);
  setDocumentProperty(root, 1, 19, SSRW_VT_I4, &security);
  // In a read-only document each of these calls is refused, and the code of this last one tells
  // the caller.
  return setDocumentProperty(root, 1, 12, SSRW_VT_FILETIME, &now);
}

// Loading of shape fonts: the header signatures, the regular and unicode
// bodies, the font-information record, pre-indexed shape sets and the
// look-ups by code and by name.
#include "database/fonts/ZaShxFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"
#include "database/fonts/ZaShxBigFont.h"
#include "database/fonts/ZaShxVectorizer.h"

// Recognises a shape font by its header text, loads its bytes and indexes them by character code,
// so that shapes can be found, named and drawn. createFont probes the header, picks the class and
// calls initialize, which holds the whole file in m_data and fills m_table with offsets into it.
// The metrics come last, because they are read through that index and may need a shape to be run.
// loadFromInitFile fills the same members from a ready-made index instead. Where a code repeats,
// its first entry stays.
ZA_CONS_DEFINE_MEMBERS(ZaShxFont, ZaFont)

namespace {
constexpr std::uint8_t kHeaderEnd = 0x1A;

// The signatures in the order in which they decide.
struct Signature {
  const char* text;
  int flags;
};
// Order matters because the short texts occur inside longer ones: "unifont 1.0" also contains
// "1.0" and would give 0x4 if that entry came first.
constexpr Signature kSignatures[] = {
    {"bigfont", 0x1}, {"unifont 1.0", 0x2}, {"shapes 1.1", 0x108}, {"1.0", 0x4}, {"1.1", 0x8}};

int flagsOfHeader(const std::string& bytes, bool endFound) {
  std::string text = endFound ? bytes : bytes.substr(0, 40);
  // Cuts the text at its first zero byte, so a signature behind one does not count.
  text = text.substr(0, std::strlen(text.c_str()));
  for (const Signature& s : kSignatures) {
    if (text.find(s.text) != std::string::npos) return s.flags;
  }
  return 0;
}

// Sizes a byte block; an allocation failure is the runtime's out-of-memory error.
void resizeData(std::vector<std::uint8_t>& data, std::uint64_t size) {
  try {
    data.assign(size, 0);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
}
}  // namespace

std::uint64_t ZaShxFont::streamRemaining(ZaStreamBuf* pStream) {
  const std::uint64_t length = pStream->length(), at = pStream->tell();
  // A position past the end gives 0; the unsigned subtraction would otherwise wrap to a huge
  // count.
  return at < length ? length - at : 0;
}

// Returns fewer bytes than asked when the stream is short, so a large count from a file cannot
// size the buffer. Callers detect the shortage through requireStreamBytes: 10 index entries want
// 60 bytes, and with 20 left the fourth entry throws eEndOfFile.
std::vector<std::uint8_t> ZaShxFont::readUpTo(ZaStreamBuf* pStream, std::uint64_t count) {
  std::vector<std::uint8_t> bytes;
  resizeData(bytes, std::min({count, streamRemaining(pStream), std::uint64_t(0xFFFFFFFFu)}));
  if (!bytes.empty()) pStream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

void ZaShxFont::requireStreamBytes(const ZaByteReader& reader) {
  if (reader.failed()) throw ZaError(eEndOfFile);
}

ZaShxFont::ZaShxFont() = default;
ZaShxFont::~ZaShxFont() = default;

// Leaves the stream just behind the end marker, which initialize takes as the start of the body.
// With the marker as 25th byte, 23 bytes are read at once and 2 singly, and the position is 25.
// Without a marker it stops after 41 bytes.
int ZaShxFont::readFontFlags(ZaStreamBuf* pStream) {
  pStream->seek(0, ZaDb::kSeekFromStart);
  std::string bytes(23, '\0');
  pStream->getBytes(bytes.data(), 23);
  bool endFound = std::uint8_t(bytes[22]) == kHeaderEnd;
  while (!endFound && bytes.size() < 41) {
    bytes.push_back(char(pStream->getByte()));
    endFound = std::uint8_t(bytes.back()) == kHeaderEnd;
  }
  return flagsOfHeader(bytes, endFound);
}

// Only errors of the header probe turn into a null font; a ZaError thrown by initialize reaches
// the caller. The position left by the probe does not matter, since reading the flags again
// rewinds the stream.
ZaSmartPtr<ZaShxFont> ZaShxFont::createFont(ZaStreamBuf* pStream) {
  int flags = 0;
  try {
    flags = readFontFlags(pStream);
  } catch (const ZaError&) {
    flags = 0;
  }
  if (flags == 0) return ZaSmartPtr<ZaShxFont>();
  ZaSmartPtr<ZaShxFont> font;
  if (flags & kBigFont) font = ZaShxBigFont::createObject();
  else font = ZaShxFont::createObject();
  if (!font || font->initialize(pStream) != eOk) return ZaSmartPtr<ZaShxFont>();
  return font;
}

ZaResult ZaShxFont::initialize(ZaStreamBuf* pStream) {
  m_flags = std::uint32_t(readFontFlags(pStream));
  if (m_flags == 0) return eFileInternalErr;
  const std::uint64_t body = pStream->tell();
  const std::uint64_t length = pStream->length();
  // Offsets of the index are 32-bit: a larger file cannot be indexed.
  if (length > 0xFFFFFFFFu) return eFileInternalErr;
  // The header is kept too, so offsets in m_data equal file positions and the body position serves
  // the reader unchanged.
  resizeData(m_data, length);
  pStream->seek(0, ZaDb::kSeekFromStart);
  if (length > 0) pStream->getBytes(m_data.data(), std::uint32_t(length));
  ZaShxVectorizer reader(m_data, false);
  reader.setReadPos(std::uint32_t(body));
  return createSmallIndex(reader) ? eOk : eFileInternalErr;
}

bool ZaShxFont::createSmallIndex(ZaShxVectorizer& reader) {
  // Stays -1 when the body has no information record, which makes readMetrics keep its defaults.
  std::int64_t infoOffset = -1;
  const bool ok = (m_flags & kUnicodeFont) ? readUnicodeBody(reader, infoOffset) : readRegularBody(reader, infoOffset);
  if (!ok) return false;
  readMetrics(infoOffset);
  return true;
}

// The index lists code and length pairs, and the definitions follow back to back, so offsets are
// running sums that become absolute only once the whole index is read. Lengths 10, 6 and 8 give 0,
// 10 and 16; with the definitions starting at 40 they become 40, 50 and 56.
bool ZaShxFont::readRegularBody(ZaShxVectorizer& reader, std::int64_t& infoOffset) {
  m_first = reader.getShort();
  m_last = reader.getShort();
  const std::uint16_t count = reader.getShort();
  std::vector<std::pair<std::uint16_t, std::int64_t>> entries;
  std::int64_t running = 0;
  int special = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t code = reader.getShort();
    // Signed, so 0xFFFE counts as -2 and moves the running sum back; this is how an offset can
    // fall below zero later.
    const auto length = std::int16_t(reader.getShort());
    if (code == 127 || code == 248) ++special;
    if (code == 0) infoOffset = running;
    entries.emplace_back(code, running);
    running += length;
  }
  if (running > std::int64_t(m_data.size())) return false;
  const std::int64_t body = reader.readPos();
  const auto size = std::int64_t(m_data.size());
  for (const auto& [code, offset] : entries) {
    // An offset outside the bytes is kept outside, so that running it
    // fails with an index error instead of reading some other shape.
    const std::int64_t at = offset + body;
    if (!m_table.count(code)) m_table[code].offset = std::uint32_t(at < 0 || at > size ? size : at);
  }
  // Shifted only if found, so that -1 keeps its meaning.
  if (infoOffset >= 0) infoOffset += body;
  if (special == 2 && !(m_flags & kShapeFile)) m_flags |= kSpecialSymbols248;
  return true;
}

// Here each record's code and length stand directly before its bytes, so the read position is
// already the absolute offset. A record whose bytes start at 30 with length 12 puts the next one
// at 42.
bool ZaShxFont::readUnicodeBody(ZaShxVectorizer& reader, std::int64_t& infoOffset) {
  const std::uint16_t count = reader.getShort();
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t code = reader.getShort();
    const auto length = std::int16_t(reader.getShort());
    const std::int64_t next = std::int64_t(reader.readPos()) + length;
    // A record that runs backwards or past the end makes the index unusable.
    if (length < 0 || next > std::int64_t(m_data.size())) return false;
    if (!m_table.count(code)) m_table[code].offset = reader.readPos();
    // Code 0 counts as the information record only when it comes first, unlike in the regular
    // body.
    if (i == 0 && code == 0) infoOffset = reader.readPos();
    reader.setReadPos(std::uint32_t(next));
  }
  return true;
}

// Gives the offset behind the terminating zero: a two-letter name at 50 has its zero at 52 and
// yields 53. The result may equal the data size, so callers must still check that the bytes they
// want exist.
std::uint32_t ZaShxFont::nameEnd(std::uint32_t offset) const {
  std::uint32_t p = offset;
  while (p < m_data.size() && m_data[p] != 0) ++p;
  if (p >= m_data.size()) throw ZaError_InvalidIndex();
  return p + 1;
}

void ZaShxFont::readMetrics(std::int64_t infoOffset) {
  m_above = 1.0;
  m_below = 0.0;
  if (infoOffset < 0) return;
  if (infoOffset >= std::int64_t(m_data.size())) throw ZaError_InvalidIndex();
  // The information record after its name: above, below, modes.
  ZaByteReader record = ZaByteReader(m_data.data(), m_data.size()).sub(nameEnd(std::uint32_t(infoOffset)), 3);
  if (record.failed()) throw ZaError_InvalidIndex();
  m_above = record.u8();
  m_below = record.u8();
  m_modes = record.u8();
  // A recorded height of zero is replaced by 1, or by the measured top of 'A' (code 65) if the
  // font has it; the modes from the record are kept.
  if (std::fabs(m_above) < 1e-10) {
    m_above = 1.0;
    m_below = 0.0;
    if (m_table.count(65)) measureAbove();
  }
}

// Runs 'A' for its box only.
void ZaShxFont::measureAbove() {
  ZaShxVectorizer v(m_data, false);
  v.m_fontFlags = m_flags;
  v.m_output = false;
  ZaGePoint2d end;
  v.drawAux(this, 65, end, false);
  // The box top is rounded and raised by one: 20.4 gives 21 and 20.6 gives 22.
  m_above = std::round(v.m_boxMax.y) + 1.0;
}

// Reads from the current stream position: count entries of a 2-byte code and a 4-byte offset, then
// dataSize bytes of definitions. Offsets are relative to those definitions and are stored
// unchecked; shapeNameByIndex throws for one outside them. Negative counts and sizes act as zero.
ZaResult ZaShxFont::loadFromInitFile(ZaStreamBuf* pStream, std::int32_t count, std::int32_t dataSize,
                                     std::int32_t above, std::int32_t below, std::int32_t modes,
                                     std::int32_t flags) {
  const std::vector<std::uint8_t> index = readUpTo(pStream, 6 * std::uint64_t(count < 0 ? 0 : count));
  ZaByteReader r(index.data(), index.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint16_t code = r.u16le();
    const std::uint32_t offset = r.u32le();
    requireStreamBytes(r);
    if (!m_table.count(code)) m_table[code].offset = offset;
  }
  // Tested before the block is sized, so a wrong size fails as end of file and not as a huge
  // allocation.
  if (dataSize > 0 && std::uint64_t(dataSize) > streamRemaining(pStream)) throw ZaError(eEndOfFile);
  resizeData(m_data, dataSize > 0 ? std::uint64_t(dataSize) : 0);
  if (dataSize > 0) pStream->getBytes(m_data.data(), std::uint32_t(dataSize));
  m_above = above;
  m_below = below;
  m_modes = std::uint8_t(modes);
  m_flags = std::uint32_t(flags);
  return eOk;
}

bool ZaShxFont::hasCharacter(wchar_t ch) const {
  // Without the range test the cast would drop high bits where wchar_t is wider than 16 bits, and
  // 0x10041 would be taken for 'A'.
  return ch >= 0 && ch <= 0xFFFF && m_table.count(std::uint16_t(ch)) != 0;
}

int ZaShxFont::getAvailableChars(CodeArray& codes) {
  codes.resize(CodeArray::size_type(m_table.size()));
  CodeArray::size_type i = 0;
  for (const auto& entry : m_table) codes.setAt(i++, wchar_t(entry.first));
  return int(m_table.size());
}

// An unknown code gives an empty name, but an indexed offset outside the data throws. A name
// without a terminating zero runs to the end of the data.
ZaString ZaShxFont::shapeNameByIndex(std::uint16_t code) const {
  const auto it = m_table.find(code);
  if (it == m_table.end()) return ZaString();
  const std::uint32_t from = it->second.offset;
  if (from >= m_data.size()) throw ZaError_InvalidIndex();
  std::uint32_t to = from;
  while (to < m_data.size() && m_data[to] != 0) ++to;
  const std::string name(reinterpret_cast<const char*>(m_data.data()) + from, to - from);
  return ZaString(name.c_str());
}

// Reads the names one by one in table order, so an entry with an offset outside the data ends the
// search with an exception. The result 0 means either no match or a match on code 0.
std::uint16_t ZaShxFont::shapeIndexByName(const ZaString& name) const {
  for (const auto& entry : m_table) {
    if (shapeNameByIndex(entry.first).iCompare(name) == 0) return entry.first;
  }
  return 0;
}

ZaString ZaShxFont::getFileName() const {
  // The returned copy is made before the lock is released, so a concurrent setFileName cannot
  // change it halfway.
  ZaMutexAutoLock lock(m_fileNameLock);
  return m_fileName;
}

void ZaShxFont::setFileName(const ZaString& name) {
  ZaMutexAutoLock lock(m_fileNameLock);
  m_fileName = name;
}

// Goes through getFileName, so the lock is no longer held while the descriptor is changed.
void ZaShxFont::getDescriptor(ZaTtfDescriptor& descriptor) const { descriptor.setFileName(getFileName()); }

// The writing stream of V7 design files: encodings, record framing and the
// attribute linkages.
#include "dgn/v7/ZaDgIsffOutStream.h"

#include <algorithm>
#include <cmath>

#include "dgn/v7/ZaDgIsffRecords.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr std::uint16_t kOutAssocLinkage = 32047;
constexpr std::uint16_t kOutFillLinkage = 65;
constexpr double kOutPi = 3.14159265358979323846;

/// A value times the scale, to the nearest integer (halves away from
/// zero), clamped to 32 bits: a value read back from its stored integer
/// writes that integer again, whatever the rounding of the way back.
std::int32_t scaledInt(double v, double scale) {
  const double s = std::round(v * scale);
  // The negated comparison also catches NaN, which becomes 0; anything below the range becomes
  // INT32_MIN.
  if (!(s >= -2147483648.0)) return s != s ? 0 : INT32_MIN;
  return s > 2147483647.0 ? INT32_MAX : std::int32_t(s);
}
}  // namespace

namespace ZaDgIsff {
// Splits the value into a mantissa in [0.5, 1) and an exponent biased by 128, then stores them in
// VAX word order without the leading mantissa bit, which is 1 for a non-zero value. For 1.0 the
// mantissa is 0.5 and E is 129, so the bytes are 80 40 and six zeros.
void encodeVaxDouble(double value, std::uint8_t* out) {
  std::fill(out, out + 8, std::uint8_t(0));
  // Magnitudes up to 1e-7, and NaN, are stored as the eight zero bytes the fill has just put
  // there.
  if (!(std::fabs(value) > 1e-7)) return;
  int e = 0;
  const double m = std::frexp(std::fabs(value), &e);
  int E = e + 128;
  // Magnitudes past the format's range become its largest value.
  std::uint64_t F = std::uint64_t(std::ldexp(m, 56));
  if (E > 255) E = 255, F = (std::uint64_t(1) << 56) - 1;
  if (E < 1) return;
  const unsigned sign = value < 0 ? 1u : 0u;
  out[0] = std::uint8_t((E & 1) << 7 | (F >> 48 & 0x7F));
  out[1] = std::uint8_t(sign << 7 | unsigned(E) >> 1);
  out[2] = std::uint8_t(F >> 32), out[3] = std::uint8_t(F >> 40);
  out[4] = std::uint8_t(F >> 16), out[5] = std::uint8_t(F >> 24);
  out[6] = std::uint8_t(F), out[7] = std::uint8_t(F >> 8);
}
}  // namespace ZaDgIsff

CIsffOutStream::~CIsffOutStream() { RemoveSharedCellDefs(); }

// Calls detachAll() on each definition before the list destroys it; the destructor comes through
// here too, so that order also holds when the stream goes away.
void CIsffOutStream::RemoveSharedCellDefs() {
  for (auto& definition : m_sharedCellDefs)
    if (definition) definition->detachAll();
  m_sharedCellDefs.clear();
}

// Grows the buffer just enough for a write past its end and overwrites in place otherwise, which
// lets the header patches go back to earlier bytes. The position is moved by putBytes, not here.
void CIsffOutStream::store(const std::uint8_t* data, std::size_t count) {
  if (m_pos + count > m_bytes.size()) m_bytes.resize(m_pos + count, 0);
  std::copy(data, data + count, m_bytes.begin() + std::ptrdiff_t(m_pos));
}

// Nothing is stored, yet putBytes still advances the position and the length, so the ordinary
// writing code can be run to measure its output.
void CIsffOutStreamLengthCounter::store(const std::uint8_t*, std::size_t) {}

void CIsffOutStream::putBytes(const std::uint8_t* data, std::size_t count) {
  if (!count) return;
  store(data, count);
  m_pos += count;
  // Taking the maximum keeps the full length when a header field is patched behind the end.
  m_length = std::max(m_length, m_pos);
}

void CIsffOutStream::writeWord(std::uint16_t value) {
  const std::uint8_t b[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
  putBytes(b, 2);
}

// High word first, each word low byte first: 0x12345678 is written as 34 12 78 56.
void CIsffOutStream::writeInt(std::int32_t value) {
  const std::uint32_t u = std::uint32_t(value);
  writeWord(std::uint16_t(u >> 16));
  writeWord(std::uint16_t(u & 0xFFFF));
}

// Subtracting 0x80000000 flips the top bit: 0 is stored as 0x80000000 and 1000 as 0x800003E8.
void CIsffOutStream::writeUnsigned(std::uint32_t value) { writeInt(std::int32_t(value - 0x80000000u)); }

void CIsffOutStream::writeNativeInt(std::int32_t value) {
  const std::uint32_t u = std::uint32_t(value);
  const std::uint8_t b[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
  putBytes(b, 4);
}

void CIsffOutStream::writeDouble(double value) {
  std::uint8_t b[8];
  ZaDgIsff::encodeVaxDouble(value, b);
  putBytes(b, 8);
}

void CIsffOutStream::writeZeros(std::size_t count) {
  static const std::uint8_t kZeros[64] = {};
  while (count) {
    const std::size_t n = std::min<std::size_t>(count, sizeof kZeros);
    putBytes(kZeros, n);
    count -= n;
  }
}

void CIsffOutStream::writeVertex(const VN_VERTEX& v) {
  writeInt(scaledInt(v.x, m_scale));
  writeInt(scaledInt(v.y, m_scale));
  if (m_b3D) writeInt(scaledInt(v.z, m_scale));
}

void CIsffOutStream::writePoint3D(const VN_VERTEX& v) {
  for (double c : {v.x, v.y, v.z}) writeInt(scaledInt(c, m_scale));
}

void CIsffOutStream::writeL1Point3D(const VN_VERTEX& v) {
  for (double c : {v.x, v.y, v.z}) writeNativeInt(scaledInt(c, m_scale));
}

void CIsffOutStream::writeFPoint(const VN_VERTEX& v) {
  writeDouble(v.x * m_scale);
  writeDouble(v.y * m_scale);
  if (m_b3D) writeDouble(v.z * m_scale);
}

void CIsffOutStream::writeFPoint3D(const VN_VERTEX& v) {
  for (double c : {v.x, v.y, v.z}) writeDouble(c * m_scale);
}

// In 2D just the upper left 2 x 2 part is written. An entry of 1.0 is stored as 214748; entries of
// 10000 and more are clamped by scaledInt.
void CIsffOutStream::writeTransformation(const CMatrix33& t) {
  const int n = m_b3D ? 3 : 2;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) writeInt(scaledInt(t.m[i][j], 214748.36475));
}

void CIsffOutStream::writeTransformation3D(const CMatrix33& t) {
  const int n = m_b3D ? 3 : 2;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) writeDouble(t.m[i][j]);
  // The four doubles of 2D take 32 bytes; the zeros fill the field up to the 72 bytes that 3D
  // writes.
  if (!m_b3D) writeZeros(40);
}

void CIsffOutStream::writeMatrix33(const CMatrix33& t) {
  if (m_b3D) {
    double q[4];
    t.TranslateToQuat(q[0], q[1], q[2], q[3]);
    for (double c : q) writeInt(scaledInt(c, 2147483647.0));
    return;
  }
  // A 2D rotation is a single integer in 1/360000 degree: 90 degrees gives 32400000.
  writeInt(scaledInt(std::atan2(t.m[1][0], t.m[1][1]) * 180.0 / kOutPi, 360000.0));
}

void CIsffOutStream::writeVertexAttr(const VN_VERTEX_ATTR& v) {
  writeWord(v.v[0]);
  writeWord(v.v[1]);
  if (m_b3D) writeWord(v.v[2]);
}

void CIsffOutStream::writeCString(const std::string& text) {
  putBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  putByte(0);
}

// Writes exactly `width` bytes: shorter text is padded with zeros, longer text is cut and then has
// no terminator.
void CIsffOutStream::writeLimitedString(const std::string& text, std::uint32_t width) {
  const std::size_t n = std::min<std::size_t>(text.size(), width);
  putBytes(reinterpret_cast<const std::uint8_t*>(text.data()), n);
  writeZeros(width - n);
}

// Closes the record before it, then opens a new one with its header word and a zero in place of
// the word count, which UpdateRecHeader fills in once the end is known.
void CIsffOutStream::WriteRecHeader(const CRecHeader& header) {
  m_headerWord = header.headerWord();
  if (m_dataPos != 0 && GetFilePosition() > m_dataPos) UpdateRecHeader();
  // Bit 0x80 follows the nesting depth, not the record's own word; a type 9 word is written as it
  // stands.
  if (header.GetType() != 9)
    m_headerWord = std::uint16_t(m_depth > 0 ? m_headerWord | 0x80 : m_headerWord & ~0x80u);
  writeWord(m_headerWord);
  writeWord(0);
  m_dataPos = GetFilePosition();
  m_attrPending = false;
  ++m_recordsWritten;
}

// Pads the data to whole words and stores their count in the header's second word: 37 data bytes
// get one zero byte and give 19. The position is put back to the end, so writing can go on.
void CIsffOutStream::UpdateRecHeader() {
  std::uint64_t end = GetFilePosition();
  if ((end - m_dataPos) & 1) {
    putByte(0);
    ++end;
  }
  // Words to follow is one word: a longer record cannot be stored.
  if ((end - m_dataPos) / 2 > 0xFFFF) throw ZaError(eInvalidInput);
  SetFilePosition(m_dataPos - 2);
  writeWord(std::uint16_t((end - m_dataPos) / 2));
  // WriteAttributes was not called for this record, so the attribute index is made to point at the
  // record's end.
  if (m_attrPending) {
    SetFilePosition(m_attrPos - 2);
    writeWord(std::uint16_t((end - m_attrPos) / 2));
    m_attrPending = false;
  }
  SetFilePosition(end);
}

void CIsffOutStream::writeElementHeader(const CElHeader& header) {
  VN_VERTEX low, high;
  header.GetRange(low, high);
  for (double v : {low.x, low.y, low.z, high.x, high.y, high.z})
    writeUnsigned(std::uint32_t(scaledInt(v, m_scale)));
}

void CIsffOutStream::writeDisplayHeader(const CDispHeader& header) {
  writeElementHeader(header);
  writeWord(header.GetGGroup());
  // Placeholder for the attribute index, which counts words from the properties word written next.
  writeWord(0);
  m_attrPos = GetFilePosition();
  m_attrPending = true;
  writeWord(header.GetProperties());
  writeWord(header.GetLineSymb());
}

// Must come after the record's own data, because readDisplayHeader takes everything from the
// attribute index to the record's end as linkages. Linkages before `first` are left out.
void CIsffOutStream::WriteAttributes(const CDispHeader& header, std::size_t first) {
  if (GetFilePosition() & 1) putByte(0);
  KeepAttributeIndex(std::uint16_t((GetFilePosition() - m_attrPos) / 2));
  if (header.GetProperties() & 0x0800) writeAttribData(header.getAttribData(), first);
}

// Clearing the pending flag keeps UpdateRecHeader from replacing this index with the record's end.
void CIsffOutStream::KeepAttributeIndex(std::uint16_t words) {
  m_attrPending = false;
  const std::uint64_t back = GetFilePosition();
  SetFilePosition(m_attrPos - 2);
  writeWord(words);
  SetFilePosition(back);
}

// A linkage that is not user data takes eight bytes whatever its word count says. A user-data
// linkage takes wordsToFollow + 1 words, but fill and association linkages are held to 8 and 4
// words, so the length written matches the bytes that follow.
void CIsffOutStream::writeAttribData(const CAttribData& data, std::size_t first) {
  for (std::size_t i = first; i < data.linkages.size(); ++i) {
    const CIsffLinkage& link = data.linkages[i];
    const std::uint64_t start = GetFilePosition();
    if (!link.isUserData()) {
      putByte(link.wordsToFollow);
      putByte(link.flags);
      writeWord(link.userId);
      putBytes(link.body.data(), std::min<std::size_t>(link.body.size(), 4));
      writeZeros(start + 8 - GetFilePosition());
      continue;
    }
    std::size_t words = link.wordsToFollow + 1u;
    if (link.userId == kOutFillLinkage) words = 8;
    if (link.userId == kOutAssocLinkage) words = 4;
    putByte(std::uint8_t(words - 1));
    putByte(link.flags);
    writeWord(link.userId);
    // A fill linkage keeps the four bytes before its colour as read (files
    // hold the lead word pair in either order).
    if (link.userId == kOutAssocLinkage) putBytes(link.body.data(), std::min<std::size_t>(link.body.size(), 4));
    else putBytes(link.body.data(), std::min<std::size_t>(link.body.size(), 2 * words - 4));
    const std::uint64_t end = start + 2 * words;
    if (GetFilePosition() < end) writeZeros(end - GetFilePosition());
  }
}

// Closes the last record, writes a word whose type bits read as 127, at which LoadDGNFile stops,
// and fills the 512-byte block with zeros: from position 1000 that is 24 bytes, up to 1024.
void CIsffOutStream::writeTermination() {
  if (m_dataPos != 0 && GetFilePosition() > m_dataPos) UpdateRecHeader();
  m_dataPos = 0;
  writeWord(0xFFFF);
  const std::uint64_t p = GetFilePosition();
  const std::uint64_t block = (p + 511) / 512 * 512;
  if (block - p > 1) writeZeros(block - p);
}

void CIsffOutStream::AddSharedCellDef(std::unique_ptr<CIsffSharedCellDef> definition) {
  if (definition) m_sharedCellDefs.push_back(std::move(definition));
}

// The stream keeps ownership; an index past the end gives null.
CIsffSharedCellDef* CIsffOutStream::GetSharedCellDefByIndex(std::size_t index) const {
  return index < m_sharedCellDefs.size() ? m_sharedCellDefs[index].get() : nullptr;
}

// The record, element and display headers, the attribute linkages and the
// readers of the V7 records.
#include "dgn/v7/ZaDgIsffRecords.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"

namespace {
constexpr std::uint16_t kAssocLinkage = 32047;
constexpr std::uint16_t kFillLinkage = 65;
constexpr std::uint16_t kVertexLinkage = 20905;
constexpr std::uint16_t kTextLinkage = 32980;
/// Stored text sizes count 1/0.006 of a unit of resolution.
constexpr double kTextSizeUnit = 0.006;

// Bytes outside the body read as 0 instead of throwing, so a linkage that is too short for an id
// looks like one with id 0.
std::uint32_t isffLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t isffLe16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return at + 2 > b.size() ? 0 : std::uint16_t(b[at] | b[at + 1] << 8);
}

/// The bytes of the record left before the next record; a count of items
/// of `size` bytes that does not fit throws ZaError(eEndOfFile) before
/// anything is sized by it.
void checkFits(const CIsffStream& in, std::uint64_t count, std::uint64_t size) {
  // The word count in a header can point past the end of the file, so the nearer of the two ends
  // counts.
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  const std::uint64_t left = end > in.tell() ? end - in.tell() : 0;
  if (count * size > left) throw ZaError(eEndOfFile);
}

/// Reads components up to the end position `38 + 2 * totalLength` counted
/// from the record's first byte.
void loadComponentsTo(CIsffStream& in, CIsffRecordsList& list, std::uint64_t recordStart, std::uint32_t totalLength) {
  // With a total length of 31 the components end 100 bytes after the record's first byte.
  // LoadDGNFile compares this end with the start of each component, so one that begins before it
  // is still read whole.
  const std::uint64_t end = recordStart + 38 + 2ull * totalLength;
  ZaDgIsffLoader::LoadDGNFile(in, std::int64_t(end), list, -1, false);
}
}  // namespace

void CRecHeader::read(CIsffStream&) {}

// The cast to a signed integer undoes the one in writeElementHeader. The six values stay in stored
// units here; m_scale is not applied.
void CElHeader::readElementHeader(CIsffStream& in) {
  double v[6];
  for (double& d : v) d = double(std::int32_t(in.readUnsigned()));
  m_low = {v[0], v[1], v[2]};
  m_high = {v[3], v[4], v[5]};
}

// Keeps the whole attribute area in `raw`, then goes back and splits it into linkages. Splitting
// stops quietly at the first linkage that does not fit before `end`; the bytes left over remain in
// `raw` alone. The caller must pass an `end` that is not before the current position.
void CAttribData::read(CIsffStream& in, std::uint64_t end) {
  const std::uint64_t start = in.tell();
  raw = in.readBytes(end - start);
  in.seek(start);
  while (in.tell() < end) {
    const std::uint64_t d = in.tell();
    // A linkage header takes four bytes; fewer are padding or a cut-off record.
    if (d + 4 > end) break;
    CIsffLinkage link;
    link.wordsToFollow = in.readByte();
    link.flags = in.readByte();
    link.userId = in.readWord();
    // A user-data linkage that gives no length is taken as four words.
    if (link.isUserData() && link.wordsToFollow == 0) link.wordsToFollow = 4;
    // The length word does not count itself: 7 words to follow make a linkage of 16 bytes, 4 of
    // header and 12 of body.
    if (d + 2ull * link.wordsToFollow + 2 > end) break;
    if (!link.isUserData()) {
      // Eight bytes are taken here, whatever length the linkage gives, just as writeAttribData
      // writes them.
      if (d + 8 > end) break;
      link.body = in.readBytes(4);
      linkages.push_back(std::move(link));
      continue;
    }
    link.body = in.readBytes(2ull * link.wordsToFollow - 2);
    in.seek(d + 2ull * link.wordsToFollow + 2);
    linkages.push_back(std::move(link));
  }
  // When both lists start empty, entry i of attribs is decoded from entry i of linkages, the
  // pairing that resyncAttrib indexes by.
  for (const CIsffLinkage& link : linkages) attribs.push_back(decodeIsffAttrib(link, in.m_b3D, in.m_scale));
}

CBaseAttrib* CAttribData::FindAttribute(std::uint16_t userId, bool dmrsToo) {
  return const_cast<CBaseAttrib*>(FindAttributeConst(userId, dmrsToo));
}

// The first accepted attribute in stored order wins. Entries may be null, so they are tested
// before the comparison.
const CBaseAttrib* CAttribData::FindAttributeConst(std::uint16_t userId, bool dmrsToo) const {
  const CAttribCompare accepts{userId, dmrsToo};
  for (const auto& attrib : attribs)
    if (attrib && accepts(*attrib)) return attrib.get();
  return nullptr;
}

void CAttribData::clearAttribData() {
  attribs.clear();
  linkages.clear();
}

// Searches the stored linkages, not the decoded ones. A linkage that is not user data does not
// match, even if its id is the same.
const CIsffLinkage* CAttribData::FindAttribute(std::uint16_t userId) const {
  for (const CIsffLinkage& link : linkages)
    if (link.isUserData() && link.userId == userId) return &link;
  return nullptr;
}

// Adds one entry to linkages and one to attribs, so lists of equal length stay paired. The
// returned object belongs to attribs.
CDMRSAttrib* CAttribData::CreateDMRSAttrib() {
  CIsffLinkage link;
  link.body.assign(4, 0);
  linkages.push_back(link);
  attribs.push_back(std::make_unique<CDMRSAttrib>(link));
  return static_cast<CDMRSAttrib*>(attribs.back().get());
}

namespace {
/// The stored user-data linkage of the id, appended with the words to
/// follow when there is none.
CIsffLinkage& userLinkage(std::vector<CIsffLinkage>& linkages, std::uint16_t id, std::uint8_t wordsToFollow) {
  // The reference returned, here or below, points into the vector and holds until the next linkage
  // is added.
  for (CIsffLinkage& link : linkages)
    if (link.isUserData() && link.userId == id) return link;
  CIsffLinkage link;
  link.flags = 0x10;
  link.userId = id;
  link.wordsToFollow = wordsToFollow;
  // The body is what remains after the four header bytes: 3 words to follow give 4 bytes, 7 give
  // 12.
  link.body.assign(2u * wordsToFollow - 2, 0);
  linkages.push_back(link);
  return linkages.back();
}
}  // namespace

// Changes the existing association linkage or adds one, writes the id low byte first as isffLe32
// reads it, and decodes the linkage again so that both lists show the new id.
void CAttribData::SetAssocID(std::uint32_t id) {
  CIsffLinkage& link = userLinkage(linkages, kAssocLinkage, 3);
  // A linkage read from a file can have a shorter body than a new one.
  if (link.body.size() < 4) link.body.resize(4, 0);
  for (int i = 0; i < 4; ++i) link.body[std::size_t(i)] = std::uint8_t(id >> (8 * i));
  resyncAttrib(link);
}

void CAttribData::SetFillColor(int color) {
  CIsffLinkage& link = userLinkage(linkages, kFillLinkage, 7);
  if (link.body.size() < 6) link.body.resize(6, 0);
  // The word before the colour as files store it.
  const std::uint8_t lead[4] = {0x01, 0x00, 0x02, 0x08};
  std::copy(lead, lead + 4, link.body.begin());
  // One byte holds the colour, so a larger value loses its high bits: 300 is stored as 44.
  link.body[4] = std::uint8_t(color & 0xFF);
  link.body[5] = 0;
  resyncAttrib(link);
}

// The index comes from the address, so `link` must be an element of linkages itself and not a
// copy.
void CAttribData::resyncAttrib(const CIsffLinkage& link) {
  const std::size_t index = std::size_t(&link - linkages.data());
  // A linkage that was just appended has no decoded entry yet; the resize makes an empty one for
  // it.
  attribs.resize(linkages.size());
  // Decoded as 2D with scale 1.0, not with the scale of a stream; setTextOptions therefore writes
  // its own values over the decoded ones afterwards.
  attribs[index] = decodeIsffAttrib(link, false, 1.0);
}

void CDispHeader::SetAssocID(std::uint32_t id) {
  m_attribs.SetAssocID(id);
  // Without this bit WriteAttributes leaves the linkages out and readDisplayHeader does not look
  // for them.
  m_properties |= 0x0800;
}

void CDispHeader::SetFillColor(int color) {
  m_attribs.SetFillColor(color);
  m_properties |= 0x0800;
}

// Gives 0 when there is no association linkage, the value ReadAttributes also treats as no id.
std::uint32_t CAttribData::assocId() const {
  const CIsffLinkage* link = FindAttribute(kAssocLinkage);
  return link ? isffLe32(link->body, 0) : 0;
}

// Gives 0 to 255, or -1 when there is no fill linkage or its body ends before the colour bytes.
int CAttribData::fillColor() const {
  const CIsffLinkage* link = FindAttribute(kFillLinkage);
  return link && link->body.size() >= 6 ? link->body[4] : -1;
}

DG_TEXT_OPTIONS CAttribData::textOptions(double scale) const {
  const CIsffLinkage* link = FindAttribute(kTextLinkage);
  return link ? decodeIsffTextOptions(*link, scale) : DG_TEXT_OPTIONS();
}

// Builds the body from the options, puts it into the existing text linkage or a new one, and
// brings the decoded attribute into line. Returns false, changing nothing, when there is no
// linkage and no flag is set; an existing linkage is rewritten even for flags of 0.
bool CAttribData::setTextOptions(const DG_TEXT_OPTIONS& options) {
  CIsffLinkage* link = nullptr;
  for (CIsffLinkage& l : linkages)
    if (l.isUserData() && l.userId == kTextLinkage) {
      link = &l;
      break;
    }
  if (!link && options.flags == 0) return false;
  // The stored form the reader takes: the flags, then the values they give.
  std::vector<std::uint8_t> body;
  // Rounds and clamps to 32 bits, then stores the high word first, each word low byte first, the
  // same order as writeInt.
  auto put32 = [&body](double v) {
    const std::uint32_t u = std::uint32_t(std::int32_t(std::llround(std::clamp(v, -2147483648.0, 2147483647.0))));
    for (unsigned w : {u >> 16, u & 0xFFFF}) {
      body.push_back(std::uint8_t(w));
      body.push_back(std::uint8_t(w >> 8));
    }
  };
  body.push_back(std::uint8_t(options.flags));
  body.push_back(std::uint8_t(options.flags >> 8));
  // Both spacings share one field; flag 2 tells which of them it holds.
  const double spacing = options.flags & 2 ? options.fixedWidthSpacing : options.interCharSpacing;
  // A spacing of 0.6 is stored as 100.
  if (options.flags & 1) put32(spacing / kTextSizeUnit);
  if (options.flags & 8) put32(options.slant * 360000.0);
  // Flag 0x10 suppresses the underline spacing even when flag 4 is set.
  if ((options.flags & 4) && !(options.flags & 0x10)) put32(options.underlineSpacing / kTextSizeUnit);
  if (!link) {
    // Adding an element can move the vector's storage, so the pointer is taken after it.
    linkages.emplace_back();
    link = &linkages.back();
    link->flags = 0x10;
    link->userId = kTextLinkage;
  }
  // The stored length is rounded up to a multiple of four words, the body
  // padded with zero words.
  CTextAttrib sized;
  static_cast<DG_TEXT_OPTIONS&>(sized) = options;
  // An actual length of 5 words becomes 8: the body is padded to 12 bytes and wordsToFollow is 7.
  const unsigned words = (sized.GetActualLengthInWords() + 3) / 4 * 4;
  body.resize(2 * words - 4, 0);
  link->body = std::move(body);
  link->wordsToFollow = std::uint8_t(words - 1);
  // The decoded linkage follows the stored one.
  resyncAttrib(*link);
  // Puts the caller's exact values in place of those decoded with scale 1.0. The cast relies on
  // decodeIsffAttrib giving a CTextAttrib for this id.
  static_cast<DG_TEXT_OPTIONS&>(static_cast<CTextAttrib&>(*attribs[std::size_t(link - linkages.data())])) = options;
  return true;
}

// Reads the fields shared by display records, then jumps ahead to the linkages and comes back. A
// record's own reader can thus use its linkages, such as vertex corrections and text options,
// before it has read the body.
void CDispHeader::readDisplayHeader(CIsffStream& in) {
  readElementHeader(in);
  m_graphicGroup = in.readWord();
  m_attributeIndex = in.readWord();
  // The attribute index counts words from here, the properties word: an index of 2 means the
  // linkages follow directly after the symbology word.
  const std::uint64_t p = in.tell();
  m_properties = in.readWord();
  m_symbology = in.readWord();
  if (!(m_properties & 0x0800) || m_attributeIndex == 0) return;
  const std::uint64_t a = p + 2ull * m_attributeIndex;
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  // An index at or past the record's end means there are no linkages to read.
  if (a >= end) return;
  const std::uint64_t back = in.tell();
  in.seek(a);
  ReadAttributes(in, end);
  // The body starts here; without this the derived readers would go on from the linkages.
  in.seek(back);
}

// Reads the linkages and lets a stored association id replace the running number given by
// registerGraphicsElement. Just the first association linkage counts, and an id of 0 leaves the
// number as it is.
void CDispHeader::ReadAttributes(CIsffStream& in, std::uint64_t end) {
  m_attribs.read(in, end);
  for (const CIsffLinkage& link : m_attribs.linkages) {
    if (!link.isUserData() || link.userId != kAssocLinkage) continue;
    const std::uint32_t id = isffLe32(link.body, 0);
    if (id == 0) break;
    // The record no longer needs the running number it took, so it is handed back for the next
    // record. Inside a shared cell definition none was taken.
    if (getRecordIndex() != 0 && !in.m_insideSharedCellDef) --in.m_nextRecordIndex;
    setFixedElementIdFlag(true);
    setRecordIndex(id);
    // computeBounds starts from this value, so the ids it reserves lie above the fixed ones.
    in.m_highestFixedId = std::max(in.m_highestFixedId, id);
    break;
  }
}

// Adds the fractions that the integer vertices could not hold, taken from a linkage of one signed
// word per coordinate. The points stay unchanged if that linkage is absent or does not match their
// number and dimension.
void CDispHeader::correctVertices(const CIsffStream& in, VN_VERTEX* points, std::size_t count) const {
  const CIsffLinkage* link = m_attribs.FindAttribute(kVertexLinkage);
  if (!link) return;
  const int perVertex = in.m_b3D ? 3 : 2;
  // The first word is the number of fraction words; a negative one is taken as 0.
  const std::size_t words = std::size_t(std::max<int>(0, std::int16_t(isffLe16(link->body, 0))));
  // Two points need exactly 4 words in 2D and 6 in 3D.
  if (words / perVertex != count || words % perVertex) return;
  // The fractions start at byte 4 of the body and must all be there before any point is changed.
  if (4 + 2 * words > link->body.size()) return;
  for (std::size_t i = 0; i < count; ++i) {
    double* c[3] = {&points[i].x, &points[i].y, &points[i].z};
    // A stored 16384 adds about 0.5, and 32767 adds 1.
    for (int k = 0; k < perVertex; ++k)
      *c[k] += std::int16_t(isffLe16(link->body, 4 + 2 * (i * perVertex + k))) / 32767.0;
  }
}

// Hands ownership to the caller and closes the gap, so later records move down by one index. Gives
// null when the record is not directly in this list.
std::unique_ptr<CRecHeader> CIsffRecordsList::remove(CRecHeader* record) {
  for (auto it = m_records.begin(); it != m_records.end(); ++it) {
    if (it->get() != record) continue;
    std::unique_ptr<CRecHeader> out = std::move(*it);
    m_records.erase(it);
    return out;
  }
  return nullptr;
}

// Searches depth first in list order: a record is tested before the records inside it. Level 0
// accepts any level, and `start` applies to this list alone, as sublists are searched from their
// beginning.
CRecHeader* CIsffRecordsList::Find(unsigned type, unsigned level, bool recursive, std::uint32_t start) const {
  for (std::size_t i = start; i < m_records.size(); ++i) {
    CRecHeader* r = m_records[i].get();
    if (!r) continue;
    if (r->GetType() == type && (level == 0 || r->GetLevel() == level)) return r;
    if (!recursive) continue;
    if (CIsffRecordsList* sub = r->GetSubRecordsList())
      if (CRecHeader* found = sub->Find(type, level, true, 0)) return found;
  }
  return nullptr;
}

// Returns the first match in list order, testing a record before those nested in it.
CRecHeader* CIsffRecordsList::GetElementByAssocID(std::uint32_t id) const {
  for (const auto& record : m_records) {
    if (CDispHeader* disp = record->GetDispHeader())
      if (disp->GetAssocID() == id) return record.get();
    if (CIsffRecordsList* sub = record->GetSubRecordsList())
      if (CRecHeader* found = sub->GetElementByAssocID(id)) return found;
  }
  return nullptr;
}

// Settings count only as the very first record; loadChecked refuses a list for which this gives
// null.
CRecHeader* CIsffRecordsList::GetFileSettings() const {
  CRecHeader* first = GetRecordAt(0);
  return first && first->GetType() == 9 ? first : nullptr;
}

CRecHeader* CIsffRecordsList::GetNamedView(std::uint32_t index) const {
  if (index >= m_namedViews.size()) throw ZaError_InvalidIndex();
  return m_namedViews[index];
}

// Gives the record the next running number. Graphics inside a shared cell definition are just
// counted, and computeBounds adds that count to the ids it reserves.
void CIsffRecordsList::registerGraphicsElement(CRecHeader& record, CIsffStream& in) {
  if (in.m_insideSharedCellDef) {
    ++in.m_defGraphicsCount;
    return;
  }
  record.setRecordIndex(in.m_nextRecordIndex++);
}

// Keeps the body byte for byte, for records without a class of their own.
void CIsffUnknown::read(CIsffStream& in) {
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  body = in.readBytes(end > in.tell() ? end - in.tell() : 0);
  // A record cut off by the end of the file is refused: loadRecord lets the error through before
  // the record is appended, and LoadDGNFile then stops.
  if (in.m_nextPos > in.length()) throw ZaError(eEndOfFile);
}

void CIsffDispHeaderUnknown::read(CIsffStream& in) {
  readDisplayHeader(in);
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  // The data runs to the record's end and so includes the linkages that readDisplayHeader has
  // already decoded.
  data = in.readBytes(end > in.tell() ? end - in.tell() : 0);
}

void CIsffMicroStationViews::read(CIsffStream& in) {
  CIsffDispHeaderUnknown::read(in);
  // Offsets in the data, which starts at byte 36 of the record.
  constexpr std::size_t kWorkSpace = 76 - 36, kWindows = 108 - 36, kWindow = 20;
  auto word = [this](std::size_t at) { return std::uint16_t(data[at] | data[at + 1] << 8); };
  auto rect = [&](std::size_t at, RECT& r) {
    for (std::size_t k = 0; k < 4; ++k) r.v[k] = std::int16_t(word(at + 2 * k));
  };
  if (data.size() >= kWorkSpace + 8) rect(kWorkSpace, m_workSpace);
  for (std::size_t n = 0; n < m_views.size(); ++n) {
    const std::size_t at = kWindows + n * kWindow;
    // A window whose first word is zero, or that the data does not fully hold, leaves its
    // rectangle as it was. The rectangle takes the last 8 of the 20 bytes.
    if (data.size() >= at + kWindow && word(at) != 0) rect(at + 12, m_views[n]);
  }
}

void CIsffViewInfo::read(CIsffStream& in) {
  flags = in.readWord();
  std::uint8_t mask[8];
  in.readBytes(mask, 8);
  levels = 0;
  // Going from the last byte to the first puts byte 0 in the low bits: a first byte of 0x01 sets
  // bit 0.
  for (int i = 7; i >= 0; --i) levels = levels << 8 | mask[i];
  for (VN_VERTEX* v : {&origin, &delta}) {
    v->x = in.readInt() / in.m_scale;
    v->y = in.readInt() / in.m_scale;
    v->z = in.readInt() / in.m_scale;
  }
  rotation = in.readTransformation3D();
  value = in.readDouble();
  activeZ = in.readInt();
}

void CExtViewInfo::read(CIsffStream& in) {
  // The start is kept so that the rest of the entry can be passed over: each view takes kSize
  // bytes, and the next one begins right behind it.
  const std::uint64_t start = in.tell();
  flags = in.readUnsigned();
  word1 = in.readWord();
  word2 = in.readWord();
  (void)in.readDouble();
  lensAngle = in.readDouble();
  focalLength = in.readDouble();
  position.x = in.readDouble();
  position.y = in.readDouble();
  position.z = in.readDouble();
  (void)in.readBytes(kSize - (in.tell() - start));
}

// The fields are read in their stored order, so moving or dropping one shifts all that follow.
// Whatever remains before the record's end is kept in `tail`.
void CIsffMicroStationTCB::read(CIsffStream& in) {
  readDisplayHeader(in);
  value1 = in.readDouble();
  value2 = in.readDouble();
  for (CExtViewInfo& view : views) view.read(in);
  value3 = in.readUnsigned();
  name1.value = std::uint32_t(in.readInt());
  value4 = in.readDouble();
  name2.value = std::uint32_t(in.readInt());
  value5 = in.readInt();
  value6 = in.readDouble();
  value7 = in.readDouble();
  value8 = in.readInt();
  name3.value = std::uint32_t(in.readInt());
  value9 = in.readDouble();
  name4.value = std::uint32_t(in.readInt());
  for (std::uint16_t& w : words) w = in.readWord();
  text = isffText(in.readLimitedString(50));
  for (std::uint16_t& w : words2) w = in.readWord();
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  tail = in.readBytes(end > in.tell() ? end - in.tell() : 0);
}

// Copies the fields into the caller's block, with the four packed names as text. The `tail` bytes
// are not part of the block.
void CIsffMicroStationTCB::GetMSTCB(MSTCB& block) const {
  block.value1 = value1;
  block.value2 = value2;
  std::copy(views.begin(), views.end(), block.views);
  block.value3 = value3;
  block.name1 = name1.GetString();
  block.value4 = value4;
  block.name2 = name2.GetString();
  block.value5 = value5;
  block.value6 = value6;
  block.value7 = value7;
  block.value8 = value8;
  block.name3 = name3.GetString();
  block.value9 = value9;
  block.name4 = name4.GetString();
  std::copy(std::begin(words), std::end(words), block.words);
  block.text = text;
  std::copy(std::begin(words2), std::end(words2), block.words2);
}

// The reverse of GetMSTCB. The display header and `tail` have no place in the block and keep their
// values.
void CIsffMicroStationTCB::SetMSTCB(const MSTCB& block) {
  value1 = block.value1;
  value2 = block.value2;
  std::copy(std::begin(block.views), std::end(block.views), views.begin());
  value3 = block.value3;
  name1.SetString(block.name1);
  value4 = block.value4;
  name2.SetString(block.name2);
  value5 = block.value5;
  value6 = block.value6;
  value7 = block.value7;
  value8 = block.value8;
  name3.SetString(block.name3);
  value9 = block.value9;
  name4.SetString(block.name4);
  std::copy(std::begin(block.words), std::end(block.words), words);
  text = block.text;
  std::copy(std::begin(block.words2), std::end(block.words2), words2);
}

// Reads one of two layouts that share a start: a named view, or a coordinate system stored as
// plain doubles. The low four bits of the properties choose between them, so the display header
// has to be read first.
void CIsffNamedViewInfo::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_description = decompressString(in.readBytes(18));
  m_namedView = (GetProperties() & 0xF) == 1;
  // The name is not in the body but in the first user-data linkage with id 22; without one the
  // name stays as it was.
  for (const CIsffLinkage& link : getAttribData().linkages)
    if (link.isUserData() && link.userId == 22) {
      m_name = decompressString(link.body);
      break;
    }
  if (m_namedView) {
    m_bytes[0] = in.readByte();
    m_bytes[1] = in.readByte();
    m_view.read(in);
    return;
  }
  for (double& v : m_stored) v = in.readDouble();
}

// The nine doubles are stored column by column: m_stored[1] is row 1 of column 0.
ZaGeMatrix3d CIsffNamedViewInfo::getACSRotation3d() const {
  ZaGeMatrix3d m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.entry[r][c] = m_stored[3 * c + r];
  return m;
}

// Four doubles hold the 2 x 2 part, again by columns; the other entries stay as the matrix
// constructor leaves them.
ZaGeMatrix3d CIsffNamedViewInfo::getACSRotation2d() const {
  ZaGeMatrix3d m;
  m.entry[0][0] = m_stored[0], m.entry[1][0] = m_stored[1], m.entry[0][1] = m_stored[2], m.entry[1][1] = m_stored[3];
  return m;
}

// The origin has no field of its own: the low corner of the element's range holds it.
VN_VERTEX CIsffNamedViewInfo::getACSOrigin() const {
  VN_VERTEX low, high;
  GetRange(low, high);
  return low;
}

namespace {
/// The bytes after the global origin of a header made afresh (273 bytes),
/// given by their non-zero entries.
std::vector<std::uint8_t> freshSettingsTail() {
  static constexpr std::uint16_t kNonZero[][2] = {
      {8, 0x01},   {9, 0x01},   {10, 0x57},  {11, 0x6D},  {18, 0x01},  {22, 0x01},  {42, 0x0B},  {43, 0x7A},
      {44, 0x40},  {45, 0x51},  {46, 0x38},  {47, 0x58},  {48, 0x40},  {49, 0x0D},  {50, 0x9E},  {51, 0x1B},
      {52, 0x02},  {56, 0x0F},  {57, 0x0F},  {94, 0x80},  {95, 0x80},  {96, 0xC6},  {97, 0x7A},  {174, 0x05},
      {176, 0x66}, {178, 0x66}, {180, 0x66}, {182, 0x66}, {268, 0x06}};
  std::vector<std::uint8_t> tail(273, 0);
  for (const auto& entry : kNonZero) tail[entry[0]] = std::uint8_t(entry[1]);
  return tail;
}

/// A master units name as the conversion expects it: no spaces around it,
/// lower case.
std::string trimmedLower(std::string name) {
  const std::size_t first = name.find_first_not_of(' ');
  // A name of nothing but spaces becomes empty; otherwise there is a last non-space character for
  // the cut below.
  if (first == std::string::npos) return std::string();
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return name;
}
}  // namespace

CIsffSettings::CIsffSettings(std::uint16_t headerWord) : CElHeader(headerWord), tail(freshSettingsTail()) {}

void CIsffSettings::read(CIsffStream& in) {
  // Set before any field is read, since vertices and rotations of the records that follow take
  // their size from it.
  in.m_b3D = Is3D();
  readElementHeader(in);
  m_block.headerWord = in.readWord();
  unitsDouble = in.readDouble();
  m_grid.value = in.readInt();
  m_grid.word = in.readWord();
  bytes[0] = in.readByte();
  bytes[1] = in.readByte();
  for (CIsffViewInfo& view : viewInfos) view.read(in);
  valueC = in.readInt();
  subPerMaster = in.readInt();
  uorPerSub = in.readInt();
  // The master name alone is trimmed and put in lower case, so " M" becomes "m"; the sub-unit name
  // is kept as stored.
  masterName = trimmedLower(in.readLimitedString(2));
  subName = in.readLimitedString(2);
  readBlock(in);
  for (VN_VERTEX* p : {&point1, &point2}) {
    p->x = in.readInt() / in.m_scale;
    p->y = in.readInt() / in.m_scale;
    p->z = in.readInt() / in.m_scale;
  }
  globalOrigin = in.readFPoint3D();
  // The tail runs to the record's last byte, which the block keeps apart.
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  // With 100 bytes left the tail takes 99 and the last goes to lastByte; with none left the tail
  // is empty and lastByte is 0.
  tail = in.readBytes(end > in.tell() + 1 ? end - in.tell() - 1 : 0);
  m_block.lastByte = in.tell() < end ? std::int8_t(in.readByte()) : 0;
  // The points, the origin and the first raw byte are held twice, so the block is given the values
  // just read.
  m_block.point1 = point1;
  m_block.point2 = point2;
  m_block.globalOrigin = globalOrigin;
  m_block.rawFirstByte = m_block.raw[0];
}

void CIsffSettings::readBlock(CIsffStream& in) {
  for (double& d : m_block.doubles) d = in.readDouble();
  for (std::int32_t& v : m_block.ints) v = in.readInt();
  in.readBytes(m_block.bytes1, sizeof m_block.bytes1);
  m_block.word = in.readWord();
  in.readBytes(m_block.bytes2, sizeof m_block.bytes2);
  m_block.value = in.readDouble();
  in.readBytes(m_block.raw, sizeof m_block.raw);
  for (std::uint16_t& w : m_block.words) w = in.readWord();
}

// The members outside the block take precedence, as they may have been changed since the block was
// filled.
void CIsffSettings::GetSettings(SETTINGS& settings) const {
  settings = m_block;
  settings.point1 = point1;
  settings.point2 = point2;
  settings.globalOrigin = globalOrigin;
}

void CIsffSettings::SetSettings(const SETTINGS& settings) {
  m_block = settings;
  // rawFirstByte overrides the first raw byte of the caller's block, the reverse of the copy made
  // in read.
  m_block.raw[0] = std::uint8_t(settings.rawFirstByte);
  point1 = settings.point1;
  point2 = settings.point2;
  globalOrigin = settings.globalOrigin;
}

void CIsffSettings::GetUnits(UNITS& units) const {
  units.masterName = isffText(masterName);
  units.subName = isffText(subName);
  units.subPerMaster = subPerMaster;
  units.uorPerSub = uorPerSub;
  units.unitsReal = unitsDouble;
}

void CIsffSettings::SetUnits(const UNITS& units) {
  // Keeps the low byte of each character, so one above 0xFF turns into a different character.
  auto narrow = [](const ZaString& text) {
    std::string out;
    for (const wchar_t* c = text.c_str(); c && *c; ++c) out += char(*c & 0xFF);
    return out;
  };
  masterName = narrow(units.masterName);
  subName = narrow(units.subName);
  // Keeps the low 32 bits of a value that is too large.
  subPerMaster = std::int32_t(std::uint32_t(std::uint64_t(units.subPerMaster)));
  uorPerSub = std::int32_t(std::uint32_t(std::uint64_t(units.uorPerSub)));
  unitsDouble = units.unitsReal;
}

void CIsffShape::read(CIsffStream& in) {
  readDisplayHeader(in);
  const std::int16_t count = in.readSignedWord();
  // The count is a signed word; without this test a negative one would become a huge size.
  if (count < 0) throw ZaError(eInvalidInput);
  // Checked before the resize, so a wrong count cannot ask for memory the record does not back:
  // 100 vertices need 800 bytes in 2D and 1200 in 3D.
  checkFits(in, std::uint64_t(count), in.m_b3D ? 12 : 8);
  m_vertices.resize(std::size_t(count));
  for (VN_VERTEX& v : m_vertices) v = in.readVertex();
  correctVertices(in, m_vertices.data(), m_vertices.size());
}

// A line stores no vertex count: its two vertices follow the display header directly.
void CIsffLine::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_vertices.resize(2);
  m_vertices[0] = in.readVertex();
  m_vertices[1] = in.readVertex();
  correctVertices(in, m_vertices.data(), 2);
}

void CIsffPointString::read(CIsffStream& in) {
  readDisplayHeader(in);
  const std::int16_t count = in.readSignedWord();
  if (count < 0) throw ZaError(eInvalidInput);
  // Each point needs its vertex and four 32-bit orientation values, 24 bytes in 2D and 28 in 3D.
  // All vertices come first, then all orientations.
  checkFits(in, std::uint64_t(count), (in.m_b3D ? 12 : 8) + 16);
  m_vertices.resize(std::size_t(count));
  for (VN_VERTEX& v : m_vertices) v = in.readVertex();
  m_orientations.resize(std::size_t(count));
  for (auto& o : m_orientations)
    for (double& c : o) c = in.readInt();
}

VN_VERTEX CIsffShape::GetPointAt(std::size_t i) const {
  if (i >= m_vertices.size()) throw ZaError_InvalidIndex();
  return m_vertices[i];
}

void CIsffShape::SetPointAt(std::size_t i, const VN_VERTEX& point) {
  if (i >= m_vertices.size()) throw ZaError_InvalidIndex();
  m_vertices[i] = point;
}

void CIsffShape::SetPointsCount(std::size_t count) { m_vertices.resize(count); }

// Gives the point of the ellipse seen from its centre at `angle`, measured from the primary axis
// before rotation. The angle is first turned into the ellipse parameter t: with axes 2 and 1 and
// 45 degrees, t is about 63.4 degrees and both local coordinates are about 0.894.
VN_VERTEX CIsffArc::GetPointByAngle(double angle) const {
  const double t = std::atan2(std::sin(angle) * m_primary, std::cos(angle) * m_secondary);
  const double lx = std::cos(t) * m_primary, ly = std::sin(t) * m_secondary;
  // Uses the rotation about z alone; z is taken from the origin.
  const double r = std::atan2(m_rotation.m[1][0], m_rotation.m[1][1]);
  return {lx * std::cos(r) + m_origin.x - ly * std::sin(r), ly * std::cos(r) + m_origin.y + lx * std::sin(r), m_origin.z};
}

namespace {
constexpr double kArcPi = 3.14159265358979323846;
/// Radians to 1/360000 degree, truncated toward zero to 32 bits.
std::int32_t arcUnits(double radians) {
  // A quarter turn gives 32400000. The clamp takes effect beyond about 5965 degrees.
  return std::int32_t(std::clamp(std::trunc(radians / kArcPi * 180.0 * 360000.0), -2147483648.0, 2147483647.0));
}
}  // namespace

double CIsffArc::GetStartAngle() const { return m_startAngle / 360000.0 * kArcPi / 180.0; }

double CIsffArc::GetSweepAngle() const {
  const double a = sweepDegrees() * kArcPi / 180.0;
  // Keeps a tiny sweep from passing for none: a stored value of 1 is about 4.8e-8 radians and
  // comes back as 1e-7 with its sign.
  if (a != 0.0 && std::fabs(a) <= 1e-7) return a < 0 ? -1e-7 : 1e-7;
  return a;
}

void CIsffArc::SetStartAngle(double angle) { m_startAngle = arcUnits(angle); }

void CIsffArc::SetSweepAngle(double angle) {
  const std::int32_t v = arcUnits(angle);
  // A sweep is stored as sign and magnitude, not as two's complement: -90 degrees is 32400000 with
  // the top bit set. The negation is done in 64 bits because -INT32_MIN does not fit in 32.
  m_sweepAngle = v < 0 ? (std::uint32_t(-std::int64_t(v)) & 0x7FFFFFFFu) | 0x80000000u : std::uint32_t(v);
}

// The pointer leads into `body` and holds as long as that is not changed. An empty record throws
// instead of giving a null pointer.
const std::uint8_t* CIsffUnknown::GetEntityData(std::uint32_t& count) const {
  if (body.empty()) throw ZaError_InvalidIndex();
  count = std::uint32_t(body.size());
  return body.data();
}

// The top bit is the sign and the other 31 bits the size in 1/360000 degree.
double CIsffArc::sweepDegrees() const {
  const double magnitude = (m_sweepAngle & 0x7FFFFFFFu) / 360000.0;
  return (m_sweepAngle & 0x80000000u) ? -magnitude : magnitude;
}

void CIsffArc::read(CIsffStream& in) {
  readDisplayHeader(in);
  // Only type 16 stores its angles; for the other type handled here, 15, they keep the values set
  // before the read.
  if (GetType() == 16) {
    m_startAngle = in.readInt();
    m_sweepAngle = std::uint32_t(in.readInt());
  }
  m_primary = in.readDouble() / in.m_scale;
  m_secondary = in.readDouble() / in.m_scale;
  m_rotation = in.readMatrix33();
  m_origin = in.readFPoint();
  // The centre is corrected like a list of one vertex.
  correctVertices(in, &m_origin, 1);
}

// A new record starts with one attribute linkage, and the property bit is set with it so that
// WriteAttributes does not pass it over.
CIsffComplexShape::CIsffComplexShape(std::uint16_t headerWord) : CIsffComplexRecord(headerWord) {
  SetProperties(std::uint16_t(GetProperties() | 0x0800));
  getAttribData().CreateDMRSAttrib();
}

void CIsffComplexShape::read(CIsffStream& in) {
  m_read = true;
  const std::uint16_t properties = GetProperties();
  readDisplayHeader(in);
  // readDisplayHeader replaces the properties with those of the file; the attribute bit set by the
  // constructor has to survive that.
  SetProperties(std::uint16_t(GetProperties() | (properties & 0x0800)));
  m_totalLength = in.readWord();
  m_componentCount = in.readWord();
  // The components follow as records of their own and are limited by number, not by position. The
  // counter belongs to the stream, so records nested in a component count towards the same total.
  ZaDgIsffLoader::LoadDGNFile(in, -1, *this, m_componentCount, false);
}

// Unlike a complex shape, a surface has two more bytes, its type and boundary count, between the
// component count and the first component.
void CIsffSurface3D::read(CIsffStream& in) {
  m_read = true;
  readDisplayHeader(in);
  m_totalLength = in.readWord();
  m_componentCount = in.readWord();
  m_surfaceType = in.readByte();
  m_boundaryCount = in.readByte();
  ZaDgIsffLoader::LoadDGNFile(in, -1, *this, m_componentCount, false);
}

namespace {
/// The 32-bit values of a component record, as many of `count` as its
/// bytes hold.
std::vector<std::int32_t> readFixedPoint(CIsffStream& in, std::size_t count) {
  std::vector<std::int32_t> out;
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  while (out.size() < count && in.tell() + 4 <= end) out.push_back(in.readInt());
  // Can hold fewer values than asked for when the record is short; fromFixedPoint then throws for
  // the missing indexes.
  return out;
}

double fromFixedPoint(const std::vector<std::int32_t>& values, int i) {
  if (i < 0 || std::size_t(i) >= values.size()) throw ZaError_InvalidIndex();
  // Fractions are stored against 2147483647: that value gives 1.0, and 1073741824 gives about 0.5.
  return values[std::size_t(i)] / 2147483647.0;
}
}  // namespace

VN_VERTEX CIsffBSplineCurve::GetPoleAt(int i) const {
  if (i < 0 || std::size_t(i) >= m_poles.size()) throw ZaError_InvalidIndex();
  return m_poles[std::size_t(i)];
}

double CIsffBSplineCurve::GetKnotAt(int i) const { return fromFixedPoint(m_knots, i); }
double CIsffBSplineCurve::GetWeightAt(int i) const { return fromFixedPoint(m_weights, i); }

// The curve record itself holds little more than counts; poles, knots and weights are in the
// records after it, which readComponents takes in.
void CIsffBSplineCurve::read(CIsffStream& in) {
  readDisplayHeader(in);
  (void)in.readInt();  // the words of the description, found again below
  m_curveWord = in.readWord();
  const std::uint16_t poles = in.readWord();
  const std::uint16_t knots = in.readWord();
  readComponents(in, poles, knots);
}

// Takes the records that follow as long as they belong to the curve: type 26 gives the knots, 21
// the poles and 28 the weights. The run has no stored length, so each header is read to see
// whether it still belongs, and the first that does not is given back to LoadDGNFile.
void CIsffBSplineCurve::readComponents(CIsffStream& in, std::uint16_t poles, std::uint16_t knots) {
  const std::size_t vertexSize = in.m_b3D ? 12 : 8;
  for (;;) {
    // Position and counter are noted before the header is read, because both must be put back if
    // the record is not the curve's.
    const std::uint64_t at = in.m_nextPos;
    const std::int32_t counted = in.m_recordCounter;
    if (at >= in.length()) return;
    std::uint16_t word = 0;
    try {
      word = in.GetNextRecHeader(false);
    } catch (const ZaError&) {
      word = 0xFFFF;  // too few bytes for a header: the loader's stop
    }
    const unsigned type = word >> 8 & 0x7F;
    // A record marked with 0x8000 is not a component either, so it ends the run and LoadDGNFile
    // skips it.
    const bool component = !(word & 0x8000) && (type == 26 || type == 21 || (type == 28 && IsRational()));
    if (!component) {
      // Weights of a curve that is not rational are passed over; any other
      // record is the loader's.
      if (type == 28 && !(word & 0x8000)) continue;
      // The loader reads this header again; without the counter's reset the record would be
      // counted twice, and a surrounding complex record would stop too early.
      in.m_nextPos = at;
      in.m_recordCounter = counted;
      return;
    }
    // The component is not kept as a record, but it takes a running number like other graphics and
    // its header supplies the linkages for the vertex correction.
    CDispHeader part(word);
    CIsffRecordsList::registerGraphicsElement(part, in);
    part.readDisplayHeader(in);
    if (type == 26) m_knots = readFixedPoint(in, knots);
    if (type == 28) m_weights = readFixedPoint(in, poles);
    if (type != 21) continue;
    (void)in.readWord();
    const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
    m_poles.clear();
    while (m_poles.size() < poles && in.tell() + vertexSize <= end) m_poles.push_back(in.readVertex());
    // The corrections are matched to the full list, so they are left off when the record held
    // fewer poles than the curve announced.
    if (m_poles.size() == poles) part.correctVertices(in, m_poles.data(), m_poles.size());
  }
}

void CIsffText::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_font = in.readByte();
  m_justification = in.readByte();
  m_width = in.readInt() / in.m_scale;
  m_height = in.readInt() / in.m_scale;
  m_rotation = in.readMatrix33();
  m_origin = in.readVertex();
  const std::uint8_t chars = in.readByte();
  const std::uint8_t fields = in.readByte();
  // Kept as stored bytes, at most 255; GetText decodes them on request.
  m_text = in.readBytes(chars);
  m_edFields.resize(fields);
  // Each field takes three bytes.
  for (auto& f : m_edFields) in.readBytes(f.data(), 3);
  // The options come from the text linkage that readDisplayHeader has already read; without one
  // they are the defaults.
  m_textOptions = getAttribData().textOptions(in.m_scale);
}

bool CIsffText::SetEdFieldCount(int count) {
  if (count < 0) return false;
  m_edFields.resize(std::size_t(count));
  return true;
}

bool CIsffText::GetEdFieldByIndex(unsigned index, TEXT_ED_FIELD& field) const {
  if (index >= m_edFields.size()) return false;
  field = m_edFields[index];
  return true;
}

bool CIsffText::SetEdFieldByIndex(unsigned index, const TEXT_ED_FIELD& field) {
  if (index >= m_edFields.size()) return false;
  m_edFields[index] = field;
  return true;
}

// Looks at the text records directly in the node and skips other kinds; a node without text gives
// 0.
std::uint8_t CIsffTextNode::GetMaxUsedLength() const {
  std::uint8_t longest = 0;
  for (std::uint32_t i = 0; i < GetCount(); ++i)
    if (auto* text = dynamic_cast<const CIsffText*>(GetRecordAt(i)))
      longest = std::max(longest, std::uint8_t(text->GetText().getLength()));
  return longest;
}

// Stores one byte per character unless some character is above 0xFF. In that case FF FD goes in
// front and each character takes two bytes, low byte first: U+0041 U+0416 becomes FF FD 41 00 16
// 04.
void CIsffText::SetText(const ZaString& text) {
  const wchar_t* chars = text.c_str();
  const std::size_t n = chars ? std::wcslen(chars) : 0;
  const bool wide = std::any_of(chars, chars + n, [](wchar_t c) { return unsigned(c) > 0xFF; });
  m_text.clear();
  if (wide) m_text = {0xFF, 0xFD};
  for (std::size_t i = 0; i < n; ++i) {
    m_text.push_back(std::uint8_t(chars[i] & 0xFF));
    if (wide) m_text.push_back(std::uint8_t(unsigned(chars[i]) >> 8 & 0xFF));
  }
}

// Decodes three forms: plain bytes, two-byte characters behind FF FE or FF FD, and, behind FF FE
// 01 00, multibyte text in the code page of the font. The first two cover what SetText writes.
ZaString CIsffText::GetText() const {
  const std::vector<std::uint8_t>& b = m_text;
  const std::size_t c = b.size();
  std::wstring out;
  // Two prefix bytes with nothing after them are taken as plain text.
  if (c > 2 && b[0] == 0xFF && (b[1] == 0xFE || b[1] == 0xFD)) {
    if (b[1] == 0xFE && c > 3 && b[2] == 1 && b[3] == 0) {
      const ZaString font = ZaDgV7FontsMapper::getFontName(m_font);
      // A font number without a name falls back to code page 0.
      const ZaCodePageId page = font.isEmpty() ? ZaCodePageId(0) : ZaCharMapper::getCpByBigFont(font);
      ZaArray<wchar_t> wide;
      ZaCharMapper::multiByteToWideChar(page, reinterpret_cast<const char*>(b.data() + 4), int(c - 4), wide);
      for (std::size_t i = 0; i < std::size_t(wide.length()) && wide[i]; ++i) out += wide[i];
      return ZaString(out.c_str());
    }
    // Characters start at byte 2; an odd byte left at the end is dropped.
    for (std::size_t k = 0; 3 + 2 * k < c; ++k) out += wchar_t(b[2 + 2 * k] | b[3 + 2 * k] << 8);
    return ZaString(out.c_str());
  }
  for (std::uint8_t ch : b) out += wchar_t(ch);
  return ZaString(out.c_str());
}

// The node record holds the common layout; its lines of text are the component records after it,
// loaded by count at the end.
void CIsffTextNode::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_totalLength = in.readWord();
  m_componentCount = in.readWord();
  m_nodeNumber = in.readWord();
  m_maxLength = in.readByte();
  m_maxUsed = in.readByte();
  m_font = in.readByte();
  m_justification = in.readByte();
  m_lineSpacing = in.readInt();
  m_lengthMult = in.readInt();
  m_heightMult = in.readInt();
  m_rotation = in.readMatrix33();
  m_origin = in.readVertex();
  m_textOptions = getAttribData().textOptions(in.m_scale);
  ZaDgIsffLoader::LoadDGNFile(in, -1, *this, m_componentCount, false);
}

void CIsffCellInst::read(CIsffStream& in) {
  // The four header bytes lie before the body, and the total length is counted from the record's
  // first byte.
  const std::uint64_t start = in.m_bodyPos - 4;
  readDisplayHeader(in);
  m_totalLength = in.readWord();
  m_name.value = in.readUnsigned();
  m_class = in.readWord();
  std::uint8_t levels[8];
  in.readBytes(levels, 8);
  for (int i = 7; i >= 0; --i) m_levels = m_levels << 8 | levels[i];
  m_rangeLow = in.readVertex();
  m_rangeHigh = in.readVertex();
  m_transformation = in.readTransformation();
  m_origin = in.readVertex();
  // Cells are limited by position, not by a component count, so the total length must have been
  // read first.
  loadComponentsTo(in, *this, start, m_totalLength);
}

// Reads just the range and not a display header, so no linkages are looked for. The name comes
// before the total length here, the other way round from CIsffCellInst.
void CIsffCellHeader::read(CIsffStream& in) {
  const std::uint64_t start = in.m_bodyPos - 4;
  readElementHeader(in);
  m_kept[0] = in.readWord();
  m_kept[1] = in.readWord();
  m_name.value = in.readUnsigned();
  m_totalLength = in.readWord();
  for (int i = 2; i < 5; ++i) m_kept[i] = in.readWord();
  for (std::uint16_t& l : m_levels) l = in.readWord();
  for (std::uint16_t& d : m_description) d = in.readWord();
  loadComponentsTo(in, *this, start, m_totalLength);
}

ZaString CIsffCellHeader::GetDescription() const {
  // Five groups of two words, the last with a zero low word.
  std::wstring text;
  for (int k = 0; k < 5; ++k) {
    CIsffRad50 group;
    // Words are joined in pairs, the high one first. The ninth word has no partner, so the low
    // half of the last group is 0.
    group.value = std::uint32_t(m_description[2 * k]) << 16 | (k < 4 ? m_description[2 * k + 1] : 0u);
    text += group.GetString().c_str();
  }
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return ZaString(text.c_str());
}

// Packs the text six characters to a group. Nine words hold 27 characters, so longer text is cut
// there; padding to 30 gives five full groups, the last three characters being spaces whose word
// is not stored.
void CIsffCellHeader::SetDescription(const ZaString& description) {
  std::wstring text = description.c_str();
  text.resize(std::min<std::size_t>(text.size(), 27));
  text.resize(30, L' ');
  for (int k = 0; k < 5; ++k) {
    CIsffRad50 group;
    group.SetString(ZaString(text.substr(std::size_t(6 * k), 6).c_str()));
    m_description[2 * k] = std::uint16_t(group.value >> 16);
    if (k < 4) m_description[2 * k + 1] = std::uint16_t(group.value & 0xFFFF);
  }
}

// The name, the id and a unique id of variable length follow the fixed fields, so the components
// are found through the total length. loadRecord has set m_insideSharedCellDef by now, which keeps
// them from taking running numbers.
void CIsffSharedCellDef::read(CIsffStream& in) {
  const std::uint64_t start = in.m_bodyPos - 4;
  readDisplayHeader(in);
  m_totalLength = in.readWord();
  m_storedName.value = in.readUnsigned();
  m_class = in.readWord();
  std::uint8_t levels[8];
  in.readBytes(levels, 8);
  for (int i = 7; i >= 0; --i) m_levels = m_levels << 8 | levels[i];
  m_rangeLow = in.readL1Point3D();
  m_rangeHigh = in.readL1Point3D();
  m_rotation = in.readTransformation3D();
  m_origin = in.readL1Point3D();
  m_assocId = std::uint32_t(in.readNativeInt());
  m_name = isffText(in.readLimitedString(6));
  m_uniqueId = isffText(in.readCString());
  loadComponentsTo(in, *this, start, m_totalLength);
  // The id is in the body here, not in a linkage; 0 means there is none. No running number is
  // handed back, unlike in ReadAttributes, because the definition did not take one.
  if (m_assocId == 0) return;
  setFixedElementIdFlag(true);
  setRecordIndex(m_assocId);
  in.m_highestFixedId = std::max(in.m_highestFixedId, m_assocId);
}

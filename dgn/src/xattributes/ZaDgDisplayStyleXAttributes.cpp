// The display style XAttributes: the number of a view, the element type
// filter, the legend and the azimuth and altitude, and their registration.
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgFixedXAttributes.h"

#include <algorithm>
#include <cstring>

#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

// Reads and writes the display style attributes and ties their classes to handler ids. The zipped
// ones let the base class take the payload, then parse the unzipped bytes into fields. In the type
// filter and the legend an edit raises m_modified, and writeData() rebuilds the unzipped bytes
// only when that flag is up; the azimuth and altitude pair is rebuilt on every write. The style
// number is a plain four-byte record without compression. Classes must be initialised before their
// handlers are set, and shutdown runs in the opposite order.
ZA_DEFINE_MEMBERS_EX(ZaDgDisplayStyleExtXAttribute, ZaDgProcessedXmlXAttribute, L"ZaDgDisplayStyleExtXAttribute",
                     ::zaRxNewObject<ZaDgDisplayStyleExtXAttribute>)
ZA_DEFINE_MEMBERS_EX(ZaDgDisplayStyleNumberXAttribute, ZaDgXAttribute, L"ZaDgDisplayStyleNumberXAttribute",
                     ::zaRxNewObject<ZaDgDisplayStyleNumberXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgDisplayStyleTypeFilterXAttribute, ZaDgZippedXAttribute,
                     L"ZaDgDisplayStyleTypeFilterXAttribute",
                     ::zaRxNewObject<ZaDgDisplayStyleTypeFilterXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgDisplayStyleLegendXAttribute, ZaDgZippedXAttribute, L"ZaDgDisplayStyleLegendXAttribute",
                     ::zaRxNewObject<ZaDgDisplayStyleLegendXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgDisplayStyleAzimuthAltitudeXAttribute, ZaDgZippedXAttribute,
                     L"ZaDgDisplayStyleAzimuthAltitudeXAttribute",
                     ::zaRxNewObject<ZaDgDisplayStyleAzimuthAltitudeXAttributeImpl>)

namespace {
// A stored double whose exponent bits are all 0 or all 1 (zero, subnormal,
// infinite, not a number) reads as 0.
double screenedDouble(ZaDgRecordReader& in) {
  const std::uint64_t bits = in.rdUInt64();
  // Bits 52 to 62 hold the IEEE 754 exponent. 1.0 has 0x3FF there and passes, infinity has 0x7FF
  // and becomes 0. Testing the raw bits avoids any arithmetic on a bad value.
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

bool bit(std::uint32_t word, unsigned n) { return (word >> n) & 1u; }
// Clears as well as sets, so a word kept from the file does not hold on to a flag that has since
// been turned off.
std::uint32_t withBit(std::uint32_t word, unsigned n, bool on) {
  return on ? (word | (1u << n)) : (word & ~(1u << n));
}

using ZaDbFileLiterals::DgnDisplayStyle::kElementTypeNames;
// An element type code is an index into this table, so the order of the names fixes the codes and
// the size bounds them.
constexpr std::int32_t kElementTypeCount = std::int32_t(std::size(kElementTypeNames));

ZaBinaryData unzippedOf(const ZaDgZippedXAttribute& xa) {
  ZaBinaryData bytes;
  xa.getUnzippedData(bytes);
  return bytes;
}
}  // namespace

// ----- Display style number -----
void ZaDgDisplayStyleNumberXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  m_entryId = in.rdUInt32();
}

void ZaDgDisplayStyleNumberXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_entryId);
  payload = out.data();
}

// ----- Element type filter -----
ZaDgDisplayStyleTypeFilterXAttribute::ZaDgFilterElementType
ZaDgDisplayStyleTypeFilterXAttribute::getElementTypeFromString(const ZaString& name) {
  // The whole name has to match. The result -1 can never be a table index, so it is free to mean
  // an unknown name.
  for (std::int32_t code = 0; code < kElementTypeCount; ++code)
    if (name.compare(kElementTypeNames[code]) == 0) return code;
  return -1;
}

ZaString ZaDgDisplayStyleTypeFilterXAttribute::getStringFromElementType(ZaDgFilterElementType type) {
  // The -1 of a failed name lookup ends here too and gives an empty string.
  if (type < 0 || type >= kElementTypeCount) return ZaString();
  return ZaString(kElementTypeNames[type]);
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::setFlags(std::uint16_t flags) {
  m_flags = flags;
  m_modified = true;
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::setApplyToMode(const ZaDgFilterApplyToType& mode) {
  m_applyTo = mode;
  m_modified = true;
}

std::uint32_t ZaDgDisplayStyleTypeFilterXAttributeImpl::getSelectedElementType(std::uint32_t index) const {
  // An index past the end answers 0xFFFFFFFF in place of a code.
  return index < m_types.size() ? std::uint32_t(m_types[index]) : 0xFFFFFFFFu;
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::setSelectedElementType(std::uint32_t index,
                                                                      const ZaDgFilterElementType& type) {
  if (index >= m_types.size()) return;
  auto at = std::find(m_types.begin(), m_types.end(), type);
  // Keeps each type in the list once. With types 3 and 7 held, setting index 0 to 7 is ignored,
  // while setting it to 3 again goes through and still marks the filter modified.
  if (at != m_types.end() && std::size_t(at - m_types.begin()) != index) return;
  m_types[index] = type;
  m_modified = true;
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::addSelectedElementType(const ZaDgFilterElementType& type) {
  // Adding a type that is already listed leaves m_modified alone, so it causes no rebuild.
  if (std::find(m_types.begin(), m_types.end(), type) != m_types.end()) return;
  m_types.push_back(type);
  m_modified = true;
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::deleteSelectedElementType(std::uint32_t index) {
  if (index >= m_types.size()) return;
  // Later entries move down by one, so indexes a caller holds beyond this one are stale
  // afterwards.
  m_types.erase(m_types.begin() + index);
  m_modified = true;
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject* database) {
  ZaDgZippedXAttribute::readData(payload, database);
  const ZaBinaryData bytes = unzippedOf(*this);
  ZaDgRecordReader in(bytes.getPtr(), bytes.length());
  // This word and the 32-bit one after the mode are passed over; a rebuild writes both as 0.
  in.rdUInt16();
  m_flags = in.rdUInt16();
  // Only the low two bits carry the mode; the other bits are not kept in any field.
  m_applyTo = std::int32_t(in.rdUInt32() & 3u);
  in.rdUInt32();
  while (in.remaining() > 0) {
    // The size counts the four header bytes as well as the name: a four-letter name with its
    // closing zero is stored with size 9, which leaves a length of 5.
    const std::uint16_t size = in.rdUInt16();
    in.rdUInt16();
    // A size below 4 would make the subtraction negative and the length huge, and a size beyond
    // the buffer would let the name run past its end. Both are refused before the name is touched.
    if (size < 4 || std::uint32_t(size - 4) > in.remaining()) throw ZaError(eEndOfFile);
    const std::uint8_t* name = in.here();
    const std::uint32_t length = size - 4;
    in.seek(in.tell() + length);
    // The name ends at its first zero, or at the end of the record if it has none.
    const std::size_t end = std::find(name, name + length, 0) - name;
    const ZaDgFilterElementType code = getElementTypeFromString(ZaString(std::string(name, name + end).c_str()));
    // Names missing from the table and repeats are dropped from the list, so they are also missing
    // from the bytes once an edit forces a rebuild.
    if (code != -1 && std::find(m_types.begin(), m_types.end(), code) == m_types.end()) m_types.push_back(code);
  }
  // Parsing is no edit: with the flag down, the unzipped bytes are not rebuilt from the fields
  // until a setter changes something.
  m_modified = false;
}

void ZaDgDisplayStyleTypeFilterXAttributeImpl::writeData(ZaBinaryData& payload) const {
  if (m_modified) {
    ZaDgRecordWriter out;
    out.wrUInt16(0);
    out.wrUInt16(m_flags);
    out.wrUInt32(std::uint32_t(m_applyTo));
    out.wrUInt32(0);
    for (ZaDgFilterElementType code : m_types) {
      // The setters accept any code, so one without a name is left out here instead of indexing
      // outside the table.
      if (code < 0 || code >= kElementTypeCount) continue;
      const char* name = kElementTypeNames[code];
      const std::uint32_t length = std::uint32_t(std::strlen(name));
      // Five more than the name: two bytes of size, the two bytes below and the closing zero.
      out.wrUInt16(std::uint16_t(length + 5));
      // These two bytes fill the word that readData() passes over.
      out.wrUInt8(1);
      out.wrUInt8(0);
      out.wrBytes(name, length + 1);
    }
    // The rebuilt bytes are kept and the flag lowered although the method is const, so a second
    // write without an edit does not build them again.
    m_unzipped = out.data();
    m_modified = false;
  }
  ZaDgZippedXAttribute::writeData(payload);
}

// ----- Legend -----
namespace {
// The low half of each tag equals the byte count of its record, tag included: an item is 4 + 8 + 4
// + 4 = 20, or 0x14, and the step value is 4 + 8 = 12, or 0x0C. The high half tells the records
// apart.
constexpr std::uint32_t kSchemeItemTag = 0x00020014u;
constexpr std::uint32_t kLegendItemTag = 0x00030014u;
constexpr std::uint32_t kMarginColorTag = 0x00060008u;
constexpr std::uint32_t kTransparencyTag = 0x00070008u;
constexpr std::uint32_t kStepValueTag = 0x0008000Cu;

using LegendItem = ZaDgDisplayStyleLegendXAttribute::ZaDgLegendItem;

LegendItem readItem(ZaDgRecordReader& in) {
  LegendItem item;
  item.value = screenedDouble(in);
  item.color = in.rdUInt32();
  // Stored inverted: a clear bit 0 means the flag is on. writeItem() inverts it back, and the
  // other bits of the word are not kept.
  item.flag = (in.rdUInt32() & 1u) == 0;
  return item;
}

void writeItem(ZaDgRecordWriter& out, std::uint32_t tag, const LegendItem& item) {
  out.wrUInt32(tag);
  out.wrDouble(item.value);
  out.wrUInt32(item.color);
  out.wrUInt32(item.flag ? 0u : 1u);
}

// One colour stop of a built-in scheme; in the table the values run upwards from 0 to 1.
struct SchemePreset {
  double value;
  std::uint32_t color;
};
// Indexed by scheme number, 0 to 4. The second scheme has the colours of the first in reverse
// order.
const std::vector<SchemePreset> kSchemePresets[5] = {
    {{0.0, 0x00FF00}, {0.25, 0x00FFFF}, {0.5, 0x0000FF}, {0.75, 0xFF00FF}, {1.0, 0xFF0000}},
    {{0.0, 0xFF0000}, {0.25, 0xFF00FF}, {0.5, 0x0000FF}, {0.75, 0x00FFFF}, {1.0, 0x00FF00}},
    {{0.0, 0x000000}, {1.0, 0xFFFFFF}},
    {{0.0, 0x9894BC}, {0.5, 0xCCA0CC}, {1.0, 0x984880}},
    {{0.0, 0x00FF00}, {0.2, 0x4860A0}, {0.4, 0x9860A0}, {0.6, 0x802068}, {0.7, 0x94B480}, {1.0, 0xF0F0F0}},
};
}  // namespace

ZaDgDisplayStyleLegendXAttribute::ZaDgLegendCoordinateAxis
ZaDgDisplayStyleLegendXAttributeImpl::getCoordinateAxis() const {
  // Axes and stored codes run in opposite directions: code 2 is axis 0, code 1 is axis 1 and code
  // 0 is axis 2. A stored 3 also reads as axis 2.
  if (m_axisCode == 1) return 1;
  return m_axisCode == 2 ? 0 : 2;
}

void ZaDgDisplayStyleLegendXAttributeImpl::setCoordinateAxis(ZaDgLegendCoordinateAxis axis) {
  store(m_axisCode, axis == 0 ? 2u : axis == 1 ? 1u : 0u);
}

void ZaDgDisplayStyleLegendXAttributeImpl::setSlopeDisplayMode(ZaDgSlopeDisplayMode mode) {
  // The slope mode shares m_axisCode with the coordinate axis, so setting one overwrites the
  // other.
  store(m_axisCode, mode == 1 ? 1u : 0u);
}

void ZaDgDisplayStyleLegendXAttributeImpl::setLegendColorScheme(ZaDgLegendColorScheme scheme) {
  // A number of 5 or more is stored as -1 and keeps the present items; 0 to 4 replaces them.
  // Scheme 2 leaves exactly two items, at 0 and 1, while scheme 7 changes only the number.
  m_colorScheme = scheme >= 5 ? std::int16_t(-1) : std::int16_t(scheme);
  if (scheme >= 0 && scheme <= 4) {
    m_schemeItems.clear();
    for (const SchemePreset& p : kSchemePresets[scheme]) m_schemeItems.push_back({p.value, p.color, true});
  }
  m_modified = true;
}

void ZaDgDisplayStyleLegendXAttributeImpl::setUseFixedDisplayMinFlag(bool on) {
  // Setting the value already held does nothing, which avoids a needless rebuild.
  if (on != m_useFixedMin) store(m_useFixedMin, on);
}

void ZaDgDisplayStyleLegendXAttributeImpl::setUseFixedDisplayMaxFlag(bool on) {
  if (on != m_useFixedMax) store(m_useFixedMax, on);
}

void ZaDgDisplayStyleLegendXAttributeImpl::setEdgeOverride(std::uint32_t value) {
  // The two flags exclude each other; a value other than 1 or 2 clears both.
  m_edge1 = value == 1;
  m_edge2 = value == 2;
  m_modified = true;
}

void ZaDgDisplayStyleLegendXAttributeImpl::setValuesCalcMethod(std::uint32_t method) {
  store(m_calcMethod, method == 1 ? 1u : 0u);
}

void ZaDgDisplayStyleLegendXAttributeImpl::setColorSchemeItem(std::uint32_t index, const ZaDgLegendItem& item) {
  // An index past the end is ignored; the list grows only through addColorSchemeItem(), a preset
  // or reading.
  if (index < m_schemeItems.size()) store(m_schemeItems[index], item);
}

void ZaDgDisplayStyleLegendXAttributeImpl::addColorSchemeItem(const ZaDgLegendItem& item) {
  m_schemeItems.push_back(item);
  m_modified = true;
}

void ZaDgDisplayStyleLegendXAttributeImpl::deleteColorSchemeItem(std::uint32_t index) {
  if (index >= m_schemeItems.size()) return;
  m_schemeItems.erase(m_schemeItems.begin() + index);
  m_modified = true;
}

void ZaDgDisplayStyleLegendXAttributeImpl::setLegendItem(std::uint32_t index, const ZaDgLegendItem& item) {
  if (index < m_legendItems.size()) store(m_legendItems[index], item);
}

void ZaDgDisplayStyleLegendXAttributeImpl::addLegendItem(const ZaDgLegendItem& item) {
  m_legendItems.push_back(item);
  m_modified = true;
}

void ZaDgDisplayStyleLegendXAttributeImpl::deleteLegendItem(std::uint32_t index) {
  if (index >= m_legendItems.size()) return;
  m_legendItems.erase(m_legendItems.begin() + index);
  m_modified = true;
}

void ZaDgDisplayStyleLegendXAttributeImpl::readWords(ZaDgRecordReader& in) {
  // The fixed head takes 40 bytes, in the order buildBytes() writes them. The words are kept whole
  // beside the fields taken from them, so bits without a field survive a rebuild.
  m_word1 = in.rdUInt32();
  m_word2 = in.rdUInt32();
  m_colorScheme = in.rdInt16();
  m_keptWord = in.rdUInt16();
  m_wordB = in.rdUInt32();
  m_wordC = in.rdUInt32();
  m_word5 = in.rdUInt32();
  m_fixedMin = screenedDouble(in);
  m_fixedMax = screenedDouble(in);
  m_axisCode = m_word2 & 3u;
  m_useFixedMin = bit(m_wordB, 15);
  m_useFixedMax = bit(m_wordB, 16);
  m_edge1 = bit(m_wordB, 17);
  m_edge2 = bit(m_wordB, 18);
  m_calcMethod = bit(m_wordB, 19);
  m_hidden = bit(m_wordB, 0);
  // Bits 2 to 4 form one number from 0 to 7: a word of 0x14 gives 5.
  m_stepped = std::int32_t((m_wordB >> 2) & 7u);
  m_descending = bit(m_wordC, 8);
  m_transparentMargins = bit(m_wordC, 9);
}

// Unknown tags are passed over by themselves: the next four bytes are
// taken as the next tag.
void ZaDgDisplayStyleLegendXAttributeImpl::readRecords(ZaDgRecordReader& in) {
  // Records may come in any order. Items add up in the order they are met, while for a repeated
  // margin colour, transparency or step value the last one wins.
  while (in.remaining() > 0) {
    switch (in.rdUInt32()) {
      case kSchemeItemTag: m_schemeItems.push_back(readItem(in)); break;
      case kLegendItemTag: m_legendItems.push_back(readItem(in)); break;
      case kMarginColorTag: m_marginColor = in.rdUInt32(); break;
      case kTransparencyTag: m_transparency = std::uint16_t(in.rdUInt32() & 0xFFFFu); break;
      case kStepValueTag: m_stepValue = screenedDouble(in); break;
      default: break;
    }
  }
}

void ZaDgDisplayStyleLegendXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject* database) {
  ZaDgZippedXAttribute::readData(payload, database);
  const ZaBinaryData bytes = unzippedOf(*this);
  ZaDgRecordReader in(bytes.getPtr(), bytes.length());
  readWords(in);
  readRecords(in);
  // Tags that readRecords() passed over have no field, so they last only until an edit makes
  // writeData() rebuild the bytes.
  m_modified = false;
}

ZaBinaryData ZaDgDisplayStyleLegendXAttributeImpl::buildBytes() const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_word1);
  // Only the low two bits come from the field; the upper 30 go back as they were read.
  out.wrUInt32((m_word2 & ~3u) | (m_axisCode & 3u));
  out.wrInt16(m_colorScheme);
  out.wrUInt16(m_keptWord);
  // Bits 2 to 4 are cleared before the new number goes in, and the mask keeps a larger m_stepped
  // from spilling into neighbouring flags. A value of 5 contributes 0x14.
  std::uint32_t b = (m_wordB & ~(7u << 2)) | ((std::uint32_t(m_stepped) & 7u) << 2);
  b = withBit(withBit(withBit(b, 0, m_hidden), 15, m_useFixedMin), 16, m_useFixedMax);
  b = withBit(withBit(withBit(b, 17, m_edge1), 18, m_edge2), 19, m_calcMethod != 0);
  out.wrUInt32(b);
  out.wrUInt32(withBit(withBit(m_wordC, 8, m_descending), 9, m_transparentMargins));
  out.wrUInt32(m_word5);
  out.wrDouble(m_fixedMin);
  out.wrDouble(m_fixedMax);
  for (const ZaDgLegendItem& item : m_schemeItems) writeItem(out, kSchemeItemTag, item);
  for (const ZaDgLegendItem& item : m_legendItems) writeItem(out, kLegendItemTag, item);
  // The three single values are written every time, even if the bytes read did not contain them.
  out.wrUInt32(kMarginColorTag);
  out.wrUInt32(m_marginColor);
  out.wrUInt32(kTransparencyTag);
  out.wrUInt32(m_transparency);
  out.wrUInt32(kStepValueTag);
  out.wrDouble(m_stepValue);
  return out.data();
}

void ZaDgDisplayStyleLegendXAttributeImpl::writeData(ZaBinaryData& payload) const {
  if (m_modified) {
    m_unzipped = buildBytes();
    m_modified = false;
  }
  ZaDgZippedXAttribute::writeData(payload);
}

// ----- Azimuth and altitude -----
void ZaDgDisplayStyleAzimuthAltitudeXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject* database) {
  ZaDgZippedXAttribute::readData(payload, database);
  const ZaBinaryData bytes = unzippedOf(*this);
  ZaDgRecordReader in(bytes.getPtr(), bytes.length());
  m_azimuth = screenedDouble(in);
  m_altitude = screenedDouble(in);
}

void ZaDgDisplayStyleAzimuthAltitudeXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  // There is no modified flag here, so each write starts from the two fields: 16 bytes, with a
  // value screened on reading going out as 0.
  out.wrDouble(m_azimuth);
  out.wrDouble(m_altitude);
  m_unzipped = out.data();
  ZaDgZippedXAttribute::writeData(payload);
}

// ----- Registration -----
namespace {
struct HandlerClass {
  std::uint32_t handlerId;
  // Held as a function and called only when the handlers are set, because the descriptor is not
  // yet there when this table is built.
  ZaRxClass* (*desc)();
};
// The two clip volume classes are initialised below but have no entry here; their handlers are in
// the table of ZaDgFixedXAttributes.cpp.
const HandlerClass kDisplayStyleHandlers[] = {
    {kZaDgDisplayStyleExtHandlerId, &ZaDgDisplayStyleExtXAttribute::desc},
    {kZaDgDisplayStyleNumberHandlerId, &ZaDgDisplayStyleNumberXAttribute::desc},
    {kZaDgDisplayStyleTypeFilterHandlerId, &ZaDgDisplayStyleTypeFilterXAttribute::desc},
    {kZaDgDisplayStyleLegendHandlerId, &ZaDgDisplayStyleLegendXAttribute::desc},
    {kZaDgDisplayStyleAzimuthAltitudeHandlerId, &ZaDgDisplayStyleAzimuthAltitudeXAttribute::desc},
};
}  // namespace

void zadgInitDisplayStyleXAttributeClasses() {
  ZaDgDisplayStyleTypeFilterXAttribute::rxInit();
  ZaDgDisplayStyleLegendXAttribute::rxInit();
  ZaDgDisplayStyleAzimuthAltitudeXAttribute::rxInit();
  ZaDgDisplayStyleNumberXAttribute::rxInit();
  ZaDgClipVolumeSettingsXAttribute::rxInit();
  ZaDgXRefClipVolumeSettingsXAttribute::rxInit();
  ZaDgDisplayStyleExtXAttribute::rxInit();
  // Has to follow the rxInit() calls, since desc() supplies the class each handler id is tied to.
  for (const HandlerClass& h : kDisplayStyleHandlers) zadgSetXAttributeHandler(h.handlerId, h.desc());
}

void zadgUninitDisplayStyleXAttributeClasses() {
  // The handlers go first, so no id still refers to a class that is being taken down; the classes
  // then leave in reverse order of their initialisation.
  for (const HandlerClass& h : kDisplayStyleHandlers) zadgSetXAttributeHandler(h.handlerId, nullptr);
  ZaDgDisplayStyleExtXAttribute::rxUninit();
  ZaDgXRefClipVolumeSettingsXAttribute::rxUninit();
  ZaDgClipVolumeSettingsXAttribute::rxUninit();
  ZaDgDisplayStyleNumberXAttribute::rxUninit();
  ZaDgDisplayStyleAzimuthAltitudeXAttribute::rxUninit();
  ZaDgDisplayStyleLegendXAttribute::rxUninit();
  ZaDgDisplayStyleTypeFilterXAttribute::rxUninit();
}

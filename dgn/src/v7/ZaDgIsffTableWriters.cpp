// The writers of the V7 file-level records: the design-file header with
// its views, named views, the control block and view layout, the colour
// table, named levels, level symbology, line style names and application
// data.
#include <algorithm>
#include <cmath>

#include "dgn/v7/ZaDgIsffLibrary.h"
#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "runtime/rx/ZaError.h"
#include "ZaDgIsffWriteHelpers.h"

// Serialises the design-file header, its views and the table records field by field through
// CIsffOutStream. The sequence of write calls is itself the file layout, so no call can move
// without breaking the matching reader. Whole records start with WriteRecHeader, while the two
// view structures write bare fields inside the record that holds them. Records that keep raw
// trailing bytes end in finishHeld, which either keeps the attribute index they were read with or
// writes the linkages anew.
void CIsffViewInfo::write(CIsffOutStream& out) const {
  out.writeWord(flags);
  ZaDgIsffWrite::writeLevelMask(out, levels);
  for (const VN_VERTEX* v : {&origin, &delta}) out.writePoint3D(*v);
  out.writeTransformation3D(rotation);
  out.writeDouble(value);
  out.writeInt(activeZ);
}

void CExtViewInfo::write(CIsffOutStream& out) const {
  out.writeUnsigned(flags);
  out.writeWord(word1);
  out.writeWord(word2);
  out.writeDouble(0.0);
  for (double v : {lensAngle, focalLength, position.x, position.y, position.z}) out.writeDouble(v);
  out.writeZeros(64);
}

// Sets the stream's dimension and scale before anything is written. Later writers depend on both:
// storedVertices picks two or three coordinates per point from m_b3D, and arcs and texts multiply
// their sizes by m_scale, so this record has to precede the elements.
void CIsffSettings::write(CIsffOutStream& out) const {
  out.m_b3D = Is3D();
  out.m_scale = 1.0;
  out.WriteRecHeader(*this);
  out.writeElementHeader(*this);
  out.writeWord(m_block.headerWord);
  out.writeDouble(unitsDouble);
  out.writeInt(m_grid.value);
  out.writeWord(m_grid.word);
  out.putBytes(bytes, 2);
  for (const CIsffViewInfo& view : viewInfos) view.write(out);
  for (std::int32_t v : {valueC, subPerMaster, uorPerSub}) out.writeInt(v);
  out.writeLimitedString(masterName, 2);
  out.writeLimitedString(subName, 2);
  for (double d : m_block.doubles) out.writeDouble(d);
  for (std::int32_t v : m_block.ints) out.writeInt(v);
  out.putBytes(m_block.bytes1, sizeof m_block.bytes1);
  out.writeWord(m_block.word);
  out.putBytes(m_block.bytes2, sizeof m_block.bytes2);
  out.writeDouble(m_block.value);
  out.putBytes(m_block.raw, sizeof m_block.raw);
  for (std::uint16_t w : m_block.words) out.writeWord(w);
  out.writePoint3D(point1);
  out.writePoint3D(point2);
  out.writeFPoint3D(globalOrigin);
  ZaDgIsffWrite::writeBytes(out, tail);
  out.putByte(std::uint8_t(m_block.lastByte));
}

void CIsffNamedViewInfo::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  // Nine words hold up to 27 characters, three to a word in base 40: "AB1" has codes 1, 2 and 31
  // and packs to 1 * 1600 + 2 * 40 + 31 = 1711.
  ZaDgIsffWrite::writeSymbol40(out, m_description, 9);
  if (m_namedView) {
    out.putBytes(m_bytes, 2);
    m_view.write(out);
  } else {
    for (double v : m_stored) out.writeDouble(v);
  }
  out.WriteAttributes(*this);
}

void CIsffMicroStationTCB::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.writeDouble(value1);
  out.writeDouble(value2);
  for (const CExtViewInfo& view : views) view.write(out);
  out.writeUnsigned(value3);
  out.writeInt(std::int32_t(name1.value));
  out.writeDouble(value4);
  out.writeInt(std::int32_t(name2.value));
  out.writeInt(value5);
  out.writeDouble(value6);
  out.writeDouble(value7);
  out.writeInt(value8);
  out.writeInt(std::int32_t(name3.value));
  out.writeDouble(value9);
  out.writeInt(std::int32_t(name4.value));
  for (std::uint16_t w : words) out.writeWord(w);
  out.writeLimitedString(ZaDgIsffWrite::narrow(text), 50);
  for (std::uint16_t w : words2) out.writeWord(w);
  ZaDgIsffWrite::writeBytes(out, tail);
  // A non-empty tail already contains the linkages, so writing them again would duplicate them.
  ZaDgIsffWrite::finishHeld(out, *this, !tail.empty());
}

void CIsffMicroStationViews::write(CIsffOutStream& out) const {
  // Offsets in the bytes after the display header (byte 36 of the record).
  constexpr std::size_t kWorkSpace = 76 - 36, kWindows = 108 - 36, kWindow = 20, kLayout = 604 - 36;
  // Works on a copy, so the rectangles patched in below leave the record itself unchanged. Data
  // shorter than the 568 bytes of the layout is dropped whole and replaced by the default block,
  // which keeps the indexed writes below within the buffer.
  std::vector<std::uint8_t> bytes = data;
  const bool held = bytes.size() >= kLayout;
  if (!held) {
    bytes.assign(kLayout, 0);
    bytes[1] = 0x04;        // 1024
    bytes[68 - 36] = 1;     // 1, 0, 0, 0
    bytes[588 - 36] = 1;    // 1, then seven zeros
  }
  // Stores a 16-bit value low byte first: -2 becomes FE FF.
  auto put = [&bytes](std::size_t at, std::int16_t v) {
    bytes[at] = std::uint8_t(v);
    bytes[at + 1] = std::uint8_t(std::uint16_t(v) >> 8);
  };
  auto putRect = [&put](std::size_t at, const RECT& r) {
    for (std::size_t k = 0; k < 4; ++k) put(at + 2 * k, std::int16_t(r.v[k]));
  };
  putRect(kWorkSpace, m_workSpace);
  for (std::size_t n = 0; n < m_views.size(); ++n) {
    const RECT& r = m_views[n];
    // A window with no width or no height gives a product of 0 and is marked closed; 0, 0, 100, 50
    // gives 5000 and is marked open.
    const bool open = (long(r.v[2]) - r.v[0]) * (long(r.v[3]) - r.v[1]) > 0;
    put(kWindows + n * kWindow, open ? 1 : 0);
    // The rectangle takes the last 8 bytes of the 20-byte entry. Bytes 2 to 11 stay as they were
    // held, or zero in a fresh block.
    putRect(kWindows + n * kWindow + 12, r);
  }
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  ZaDgIsffWrite::writeBytes(out, bytes);
  ZaDgIsffWrite::finishHeld(out, *this, held);
}

void CIsffColorMap::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.writeWord(m_screen);
  for (const PaletteEntry& c : m_colors) {
    const std::uint8_t rgb[3] = {c.red, c.green, c.blue};
    out.putBytes(rgb, 3);
  }
  out.writeWord(m_nameLength);
  std::string name = ZaDgIsffWrite::narrow(m_name);
  // Cuts or pads the name to exactly the count just written, since the reader takes that many
  // bytes. The name set by initAttachedFromDialog is 64 characters with its padding, but its count
  // is 25, so 25 bytes go out.
  name.resize(m_nameLength, ' ');
  out.putBytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
  out.WriteAttributes(*this);
}

void CIsffNamedLevel::write(CIsffOutStream& out) const {
  // Eight entries to a record, each record 870 bytes after its words to
  // follow: the levels first, then the groups.
  constexpr std::size_t kPerRecord = 8, kBody = 870;
  auto record = [&](bool groups, std::size_t first, std::size_t count) {
    out.WriteRecHeader(*this);
    // Each record repeats the one display header that read kept from the first record.
    out.writeDisplayHeader(m_display);
    out.writeWord(0);
    // Bit 0 of this word tells the reader whether group or level entries follow.
    out.writeWord(groups ? 1 : 0);
    out.writeWord(std::uint16_t(count));
    for (std::size_t i = first; i < first + count; ++i) {
      if (groups) {
        out.writeLimitedString(ZaDgIsffWrite::narrow(m_groups[i].name), 34);
        out.writeWord(m_groups[i].groupId);
        out.writeWord(m_groups[i].parentId);
        continue;
      }
      out.writeWord(m_levels[i].number);
      out.writeLimitedString(ZaDgIsffWrite::narrow(m_levels[i].name), 34);
      out.writeLimitedString(ZaDgIsffWrite::narrow(m_levels[i].comment), 66);
      out.writeWord(m_levels[i].groupId);
    }
    // A full level record is 32 bytes of display header, 6 of words and 8 * 104 of entries, which
    // makes 870. Shorter records and group records are filled with zeros to the same size; the
    // reader stops at the entry count, so it does not take the padding for entries.
    if (out.GetFilePosition() < out.m_dataPos + kBody) out.writeZeros(out.m_dataPos + kBody - out.GetFilePosition());
    out.WriteAttributes(m_display);
  };
  // The last record takes the remainder: 20 levels give records of 8, 8 and 4. An empty list
  // writes no record.
  for (std::size_t i = 0; i < m_levels.size(); i += kPerRecord)
    record(false, i, std::min(kPerRecord, m_levels.size() - i));
  for (std::size_t i = 0; i < m_groups.size(); i += kPerRecord)
    record(true, i, std::min(kPerRecord, m_groups.size() - i));
}

void CIsffLevelSymbology::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeZeros(20);
  out.writeUnsigned(m_flags);
  for (std::uint16_t w : m_symbology) out.writeWord(w);
}

void CIsffCustLineStyleDef::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(m_display);
  // The reader drops this integer, but expects it before the first entry.
  out.writeInt(0);
  for (const DEFINITION& d : m_definitions) {
    out.writeInt(d.number);
    out.writeCString(ZaDgIsffWrite::narrow(d.name));
  }
  out.WriteAttributes(m_display);
}

void CIsffAppData::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.writeWord(m_signature);
  ZaBinaryData data = m_data;
  // When read found an attribute index, it ended the data there, so the linkages are not part of
  // these bytes and are written separately after them.
  out.putBytes(data.asArrayPtr(), std::size_t(data.length()));
  out.WriteAttributes(*this);
}

// Throws before any output, so no partial record is left behind, but a save that reaches such a
// record ends with the exception.
void CIsffDgnStoreComponent::write(CIsffOutStream&) const { throw ZaError(eNotImplementedYet); }

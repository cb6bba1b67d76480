// The fixed records the design-file header embeds for the drawing tools and
// hidden-line display: the tool settings, the 3D tool settings with their
// smart solid settings, the hidden-line settings and symbology. Nothing
// interprets the tool settings: they are kept field by field and written
// back as read.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgRecordStream.h"

/// A run of fields of one kind in a record's layout.
struct ZaDgFieldRun {
  std::uint16_t count;
  bool isDouble;
};

/// Fields read and written in the order of a layout: 32-bit integers and
/// doubles, every one 0 in a new record. Doubles are kept as their 64-bit
/// patterns, so any bytes read are written back unchanged.
class ZaDgFieldRecord {
 public:
  ZaDgFieldRecord(const ZaDgFieldRun* layout, std::size_t runs);
  void dgnInFields(ZaDgRecordReader& in);
  void dgnOutFields(ZaDgRecordWriter& out) const;
  /// The size of the record as stored.
  std::uint32_t storedSize() const;

 private:
  const ZaDgFieldRun* m_layout;
  std::size_t m_runs;
  std::vector<std::uint64_t> m_values;
};

/// 520 bytes.
class ZaDgToolSettings : public ZaDgFieldRecord {
 public:
  ZaDgToolSettings();
};

/// 280 bytes.
class ZaDgSmartSolidSettings : public ZaDgFieldRecord {
 public:
  ZaDgSmartSolidSettings();
};

/// 2,552 bytes: 1,904 bytes of fields, the smart solid settings, 46
/// doubles.
class ZaDgToolSettings3D {
 public:
  ZaDgToolSettings3D();
  void dgnInFields(ZaDgRecordReader& in);
  void dgnOutFields(ZaDgRecordWriter& out) const;
  const ZaDgSmartSolidSettings& smartSolidSettings() const { return m_smartSolid; }

 private:
  ZaDgFieldRecord m_head;
  ZaDgSmartSolidSettings m_smartSolid;
  ZaDgFieldRecord m_tail;
};

/// 20 bytes: level, colour, line style, weight and which of them override.
class ZaDgHLineSymbology {
 public:
  std::uint32_t getLevelEntryId() const { return m_level; }
  void setLevelEntryId(std::uint32_t v) { m_level = v; }
  std::uint32_t getColorIndex() const { return m_color; }
  void setColorIndex(std::uint32_t v) { m_color = v; }
  std::uint32_t getLineStyleEntryId() const { return m_style; }
  void setLineStyleEntryId(std::uint32_t v) { m_style = v; }
  std::uint32_t getLineWeight() const { return m_weight; }
  void setLineWeight(std::uint32_t v) { m_weight = v; }
  bool getLevelOverrideFlag() const { return (m_flags & 1) != 0; }
  void setLevelOverrideFlag(bool on) { setBit(1, on); }
  bool getColorOverrideFlag() const { return (m_flags & 2) != 0; }
  void setColorOverrideFlag(bool on) { setBit(2, on); }
  bool getLineStyleOverrideFlag() const { return (m_flags & 4) != 0; }
  void setLineStyleOverrideFlag(bool on) { setBit(4, on); }
  bool getLineWeightOverrideFlag() const { return (m_flags & 8) != 0; }
  void setLineWeightOverrideFlag(bool on) { setBit(8, on); }
  std::uint32_t flags() const { return m_flags; }

  void dgnInFields(ZaDgRecordReader& in);
  void dgnOutFields(ZaDgRecordWriter& out) const;

 private:
  void setBit(std::uint32_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

  std::uint32_t m_level = 0, m_color = 0, m_style = 0, m_weight = 1, m_flags = 0;
};

/// 56 bytes: a word, two symbologies, three words.
class ZaDgHLineSettings {
 public:
  const ZaDgHLineSymbology& first() const { return m_first; }
  ZaDgHLineSymbology& first() { return m_first; }
  const ZaDgHLineSymbology& second() const { return m_second; }
  ZaDgHLineSymbology& second() { return m_second; }
  void dgnInFields(ZaDgRecordReader& in);
  void dgnOutFields(ZaDgRecordWriter& out) const;

 private:
  std::uint32_t m_word0 = 0;
  ZaDgHLineSymbology m_first, m_second;
  std::uint32_t m_tail[3] = {0, 0, 0};
};

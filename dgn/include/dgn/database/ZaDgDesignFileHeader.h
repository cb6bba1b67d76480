// The design-file header element (type 9): the file-wide settings of a
// design file as one stored field block, with an accessor pair for each
// setting of the header settings table.
#pragma once

#include <cstdint>

#include "dgn/database/ZaDgHeaderSettings.h"
#include "dgn/database/ZaDgTextStyleData.h"
#include "dgn/database/ZaDgToolSettings.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

/// The record: the general element part and the field block as stored.
class EFileHeader : public CDGElementGeneral {
 public:
  static constexpr std::uint32_t kBlockSize = 10312;

  /// A new header: type 9, non-model, level 8, the defaults of the block.
  EFileHeader();
  /// The block; a record too short for it gives eEndOfFile and keeps the
  /// bytes it had.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// Stores the active level entry id; 0.
  virtual std::int32_t SetActiveLevelID(std::uint32_t entryId);

  std::uint32_t u32(std::uint32_t at) const;
  void setU32(std::uint32_t at, std::uint32_t value);
  /// A double as the file filer reads it: not finite or subnormal gives 0.
  double f64(std::uint32_t at) const;
  void setF64(std::uint32_t at, double value);

  /// The embedded records, read from their places in the block.
  ZaDgToolSettings toolSettings() const { return embedded<ZaDgToolSettings>(6416, 520); }
  ZaDgToolSettings3D toolSettings3D() const { return embedded<ZaDgToolSettings3D>(6936, 2552); }
  ZaDgHLineSettings hLineSettings() const { return embedded<ZaDgHLineSettings>(9488, 56); }
  ZaDgHLineSymbology hLineSymbology() const { return embedded<ZaDgHLineSymbology>(9600, 20); }
  /// The active text style block, the one a new default text style of the
  /// text style table starts from.
  ZaDgTextStyleData textStyleData() const { return embedded<ZaDgTextStyleData>(kTextStyleAt, ZaDgTextStyleData::kSize); }
  void setTextStyleData(const ZaDgTextStyleData& data);
  /// The field block as stored.
  std::uint8_t* block() { return m_block; }
  const std::uint8_t* block() const { return m_block; }
  /// Stores every default of a new header except the tool settings and
  /// hidden-line records, which keep their values.
  void init();

 private:
  static constexpr std::uint32_t kTextStyleAt = 312;

  template <class Record>
  Record embedded(std::uint32_t at, std::uint32_t size) const {
    Record record;
    ZaDgRecordReader in(m_block + at, size);
    record.dgnInFields(in);
    return record;
  }

  std::uint8_t m_block[kBlockSize] = {};
};

/// The public element. Each setting of the header settings table has a
/// getter and a setter that read and write its one place in the field block:
/// no range check, no undo, no notification (the database's own setters
/// open the header for write and do those).
class ZaDgDesignFileHeader : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDesignFileHeader);
  explicit ZaDgDesignFileHeader(ZaDgElementImpl* record) : ZaDgElement(record) {}

#define ZA_DG_HEADER_GETTER(V, Getter, Setter, Store, at) \
  V ZaDgHeaderStore::Store::Value Getter() const { return ZaDgHeaderStore::Store::get(rec().block() + at); }
#define ZA_DG_HEADER_SETTER(V, Getter, Setter, Store, at) \
  V void Setter(ZaDgHeaderStore::Store::Param value) { ZaDgHeaderStore::Store::set(rec().block() + at, value); }
#define ZA_DG_HEADER_PAIR(V, Getter, Setter, Store, at) \
  ZA_DG_HEADER_GETTER(V, Getter, Setter, Store, at) ZA_DG_HEADER_SETTER(V, Getter, Setter, Store, at)
  ZA_DG_HEADER_SETTINGS_FIRST(ZA_DG_HEADER_PAIR)
  ZA_DG_HEADER_SOLAR_TIME_PARTS(ZA_DG_HEADER_GETTER)
  ZA_DG_HEADER_SOLAR_TIME_PARTS(ZA_DG_HEADER_SETTER)
  ZA_DG_HEADER_SETTINGS_LAST(ZA_DG_HEADER_PAIR)
#undef ZA_DG_HEADER_PAIR
#undef ZA_DG_HEADER_SETTER
#undef ZA_DG_HEADER_GETTER

 private:
  EFileHeader& rec() const { return *static_cast<EFileHeader*>(m_pImpl); }
};
using ZaDgDesignFileHeaderPtr = ZaSmartPtr<ZaDgDesignFileHeader>;

// The design-file header element (type 9): the file-wide settings of a
// design file as one stored field block, with the accessors of the fields
// that readers of a database ask for.
#pragma once

#include <cstdint>

#include "dgn/database/ZaDgTextStyleData.h"
#include "dgn/database/ZaDgToolSettings.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "geometry/basics/ZaGePoint3d.h"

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

class ZaDgDesignFileHeader : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDesignFileHeader);
  explicit ZaDgDesignFileHeader(ZaDgElementImpl* record) : ZaDgElement(record) {}

  std::uint32_t getMajorVersion() const { return rec().u32(0); }
  std::uint32_t getMinorVersion() const { return rec().u32(4); }
  std::uint16_t getLockFlags() const { return std::uint16_t(rec().u32(12) >> 16); }
  std::uint32_t getExtLockFlags() const { return rec().u32(16); }
  ZaGePoint3d getLow() const { return point(144); }
  ZaGePoint3d getHigh() const { return point(168); }
  std::uint32_t getActiveLevelEntryId() const { return rec().u32(192); }
  void setActiveLevelEntryId(std::uint32_t id) { rec().setU32(192, id); }
  std::uint32_t getActiveColorIndex() const { return rec().u32(204); }
  std::uint32_t getFillColorIndex() const { return rec().u32(208); }
  /// The handle of the active view group; 0 for none.
  std::uint64_t getActiveViewGroupHandle() const { return rec().u32(552) | std::uint64_t(rec().u32(556)) << 32; }
  void setActiveViewGroupHandle(std::uint64_t handle) {
    rec().setU32(552, std::uint32_t(handle));
    rec().setU32(556, std::uint32_t(handle >> 32));
  }
  double getLineStyleScale() const { return rec().f64(272); }
  void setLineStyleScale(double scale) { rec().setF64(272, scale); }
  /// The entry id of the active model.
  std::uint32_t getActiveModelIndex() const { return rec().u32(560); }
  void setActiveModelIndex(std::uint32_t entryId) { rec().setU32(560, entryId); }
  /// The handle of the root dictionary (and of the table standing for it);
  /// 0 for none.
  std::uint64_t getRootDictionaryId() const { return rec().u32(9592) | std::uint64_t(rec().u32(9596)) << 32; }
  void setRootDictionaryId(std::uint64_t handle) {
    rec().setU32(9592, std::uint32_t(handle));
    rec().setU32(9596, std::uint32_t(handle >> 32));
  }

 private:
  EFileHeader& rec() const { return *static_cast<EFileHeader*>(m_pImpl); }
  ZaGePoint3d point(std::uint32_t at) const { return ZaGePoint3d(rec().f64(at), rec().f64(at + 8), rec().f64(at + 16)); }
};
using ZaDgDesignFileHeaderPtr = ZaSmartPtr<ZaDgDesignFileHeader>;

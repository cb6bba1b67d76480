// A DXF reader over items kept in their text-file form: values are typed as
// the file filer that read them would type them (texts in the drawing's
// encoding with caret escapes undone, angles in radians, handles of
// reference codes resolved to ids through that filer).
#pragma once

#include "database/filing/ZaDbDxfFiler.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"

class ZaProxyRawItemReader : public ZaDbDxfFiler {
 public:
  /// `source` decodes texts and resolves handles; both must outlive the
  /// reader.
  void open(ZaDbCommonDxfFilerImpl* source, const ZaDxfRawItems* items);

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDbDatabase* database() const override;
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;

  bool atEOF() override;
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const ZaString& className) override;
  bool atEmbeddedObjectStart() override;
  int nextItem() override;
  void pushBackItem() override;

  using ZaDbDxfFiler::rdString;
  void rdString(ZaString& value) override;
  bool rdBool() override { return integer() != 0; }
  std::int8_t rdInt8() override { return std::int8_t(integer()); }
  std::int16_t rdInt16() override { return std::int16_t(integer()); }
  std::int32_t rdInt32() override { return std::int32_t(integer()); }
  std::int64_t rdInt64() override { return integer(); }
  std::uint8_t rdUInt8() override { return std::uint8_t(integer()); }
  std::uint16_t rdUInt16() override { return std::uint16_t(integer()); }
  std::uint32_t rdUInt32() override { return std::uint32_t(integer()); }
  std::uint64_t rdUInt64() override { return std::uint64_t(integer()); }
  ZaDbHandle rdHandle() override;
  ZaDbObjectId rdObjectId() override;
  double rdAngle() override;
  double rdDouble() override;
  void rdPoint2d(ZaGePoint2d& value) override;
  void rdPoint3d(ZaGePoint3d& value) override;
  void rdVector2d(ZaGeVector2d& value) override;
  void rdVector3d(ZaGeVector3d& value) override;
  void rdScale3d(ZaGeScale3d& value) override;
  void rdBinaryChunk(ZaBinaryData& value) override;

  // A reader only: every write throws ZaError(eNotApplicable).
  void wrName(int, const ZaString&) override { refuse(); }
  void wrString(int, const ZaString&) override { refuse(); }
  void wrBool(int, bool) override { refuse(); }
  void wrInt8(int, std::int8_t) override { refuse(); }
  void wrUInt8(int, std::uint8_t) override { refuse(); }
  void wrInt16(int, std::int16_t) override { refuse(); }
  void wrUInt16(int, std::uint16_t) override { refuse(); }
  void wrInt32(int, std::int32_t) override { refuse(); }
  void wrUInt32(int, std::uint32_t) override { refuse(); }
  void wrInt64(int, std::int64_t) override { refuse(); }
  void wrUInt64(int, std::uint64_t) override { refuse(); }
  void wrHandle(int, const ZaDbHandle&) override { refuse(); }
  void wrObjectId(int, const ZaDbObjectId&) override { refuse(); }
  void wrAngle(int, double, int) override { refuse(); }
  void wrDouble(int, double, int) override { refuse(); }
  void wrPoint2d(int, const ZaGePoint2d&, int) override { refuse(); }
  void wrPoint3d(int, const ZaGePoint3d&, int) override { refuse(); }
  void wrVector2d(int, const ZaGeVector2d&, int) override { refuse(); }
  void wrVector3d(int, const ZaGeVector3d&, int) override { refuse(); }
  void wrScale3d(int, const ZaGeScale3d&, int) override { refuse(); }
  using ZaDbDxfFiler::wrBinaryChunk;
  void wrBinaryChunk(int, const std::uint8_t*, std::uint32_t) override { refuse(); }

 private:
  [[noreturn]] static void refuse();
  /// The item whose value is read; ZaError(eBadDxfSequence) when none is.
  const ZaDxfRawItem& current() const;
  /// The code of the next item; -1 at the end.
  int peekCode() const;
  std::int64_t integer() const;
  double real() const;
  /// Takes the next item as a coordinate when it has `code`.
  bool takeComponent(int code, double& target);
  ZaGePoint3d triple();

  ZaDbCommonDxfFilerImpl* m_pSource = nullptr;
  const ZaDxfRawItems* m_pItems = nullptr;
  std::size_t m_next = 0;
  bool m_hasCurrent = false;
};

// DXF filers whose items live in DWG bit streams: proxy data stored in DXF
// form travels inside DWG files this way and is read back item by item.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rx/RxObject.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "dwgio/proxy/ZaProxyStuff.h"

/// Items as an int16 group code in the data stream, then the value: texts
/// through the string stream, bool and 8/16-bit integers as int16, 32- and
/// 64-bit integers as such, reals, 3D triples (2D with z = 0), binary
/// chunks as an int16 length and raw bytes, object ids nothing (the id goes
/// to the reference list with the kind (code - 330) / 10).
class ZaProxyDxfFiler : public ZaDbDxfFiler {
 public:
  enum State : std::int32_t { kIdle = 0, kReady = 1, kPeeked = 2, kValuePending = 3, kWriting = 4 };

  void openR(ZaDbDatabase* db, ZaDwgStream* data, ZaDwgStream* strings, std::vector<ZaDbTypedId>* refs);
  void openW(ZaDbDatabase* db, ZaDwgStream* data, ZaDwgStream* strings, std::vector<ZaDbTypedId>* refs);

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDbDatabase* database() const override { return m_pDb; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;

  bool atEOF() override;
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const ZaString& className) override;
  bool atEmbeddedObjectStart() override;
  int nextItem() override;
  void pushBackItem() override;
  /// Reads and drops the pending value by the kind of its group code.
  void skipData();

  using ZaDbDxfFiler::rdString;
  void rdString(ZaString& value) override;
  bool rdBool() override;
  std::int8_t rdInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  std::uint8_t rdUInt8() override;
  std::uint16_t rdUInt16() override;
  std::uint32_t rdUInt32() override;
  std::uint64_t rdUInt64() override;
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

  void wrName(int code, const ZaString& value) override;
  void wrString(int code, const ZaString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, std::int8_t value) override;
  void wrUInt8(int code, std::uint8_t value) override;
  void wrInt16(int code, std::int16_t value) override;
  void wrUInt16(int code, std::uint16_t value) override;
  void wrInt32(int code, std::int32_t value) override;
  void wrUInt32(int code, std::uint32_t value) override;
  void wrInt64(int code, std::int64_t value) override;
  void wrUInt64(int code, std::uint64_t value) override;
  void wrHandle(int code, const ZaDbHandle& value) override;
  void wrObjectId(int code, const ZaDbObjectId& value) override;
  void wrAngle(int code, double value, int precision = -1) override;
  void wrDouble(int code, double value, int precision = -1) override;
  void wrPoint2d(int code, const ZaGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const ZaGePoint3d& value, int precision = -1) override;
  void wrVector2d(int code, const ZaGeVector2d& value, int precision = -1) override;
  void wrVector3d(int code, const ZaGeVector3d& value, int precision = -1) override;
  void wrScale3d(int code, const ZaGeScale3d& value, int precision = -1) override;
  using ZaDbDxfFiler::wrBinaryChunk;
  /// Refuses more than 65535 bytes with ZaError(eInvalidInput).
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override;

  State state() const { return m_state; }

 protected:
  /// Throws ZaError(eBadDxfSequence) unless a value is pending; the state
  /// becomes ready.
  void takeValue();
  bool dataAtEnd() const;
  /// The current group code, read ahead when none is.
  int peekCode();

  State m_state = kIdle;
  ZaDbDatabase* m_pDb = nullptr;
  ZaDwgStream* m_pData = nullptr;
  ZaDwgStream* m_pStrings = nullptr;
  std::vector<ZaDbTypedId>* m_pRefs = nullptr;
  std::uint32_t m_nextRef = 0;
  std::int32_t m_code = 0;
  std::int64_t m_valuePos = 0;
  bool m_valueInData = true;
};

/// Works on a proxy's own stored data: reads it back item by item, or
/// stores items into it. Texts are kept apart for data versions above 25.
class ZaProxy2OrigDxfFiler : public ZaProxyDxfFiler {
 public:
  using ZaProxyDxfFiler::openR;
  using ZaProxyDxfFiler::openW;
  void openR(ZaDbDatabase* db, ZaProxyStuff* proxy);
  void openW(ZaDbDatabase* db, ZaProxyStuff* proxy);
  /// Writing: ends the data with group 0 and stores the bits back into the
  /// proxy data.
  void close();
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;

 private:
  ZaProxyStuff* m_pProxy = nullptr;
  ZaBitBinaryData m_dataBuf;
  ZaBitBinaryData m_stringBuf;
  ZaStaticRxObject<ZaDwgStream> m_dataStream;
  ZaStaticRxObject<ZaDwgR21Stream> m_stringStream;
  bool m_stringsApart = false;
};

/// Writes items into an output DWG stream; object ids are written as their
/// group code only (the proxy writes its references afterwards).
class ZaProxy2ProxyDxfFiler : public ZaProxyDxfFiler {
 public:
  using ZaProxyDxfFiler::openW;
  void openW(ZaDwgStream* out);
  /// Writing: ends the items with group 0.
  void close();
  ZaDbObjectId rdObjectId() override;
  void wrObjectId(int code, const ZaDbObjectId& value) override;
};

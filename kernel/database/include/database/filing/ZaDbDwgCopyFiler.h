// The in-memory copy filers: an object writes its fields into one with
// dwgOutFields and the same or another object reads them back, field for
// field and in the same order, inside this process. The family is stacked
// from small templates, each adding one thing: a stream of its own or one
// taken from outside, the typed reads and writes over it, and the database
// and version that objects see while they file. The clone, id translation,
// undo, audit repair and page filers are all built on it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/io/ZaMemoryStream.h"

static_assert(sizeof(wchar_t) == 4, "the copy image holds a string's characters as 4-byte units");

/// The page size of the stream a copy filer holds itself.
constexpr std::uint32_t kZaCopyFilerPageSize = 8192;

/// `Filer` with a memory stream of type `Stream` held by value, created
/// with pages of 8192 bytes. `Stream` is the plain paged stream
/// (ZaMemoryStreamImpl<ZaMemoryStreamDummyBase>, called directly) or a
/// full stream object whose counting is off
/// (ZaStaticRxObject<ZaMemoryStreamImpl<ZaMemoryStream>>, called through
/// the stream interface).
template <class Filer, class Stream>
class ZaCopyFilerBase : public Filer {
 public:
  ZaCopyFilerBase() { m_stream.setPageDataSize(kZaCopyFilerPageSize); }
  Stream& stream() const { return m_stream; }

 private:
  // Positioning is part of reading; a const filer still moves its stream.
  mutable Stream m_stream;
};

/// `Filer` over an outside stream held by a counted reference; there is
/// none until setStream gives one.
template <class Filer, class StreamBuf = ZaStreamBuf>
class ZaCopyFilerBase2 : public Filer {
 public:
  /// Lets go of the stream held and holds `stream`; null leaves the filer
  /// without a stream.
  void setStream(StreamBuf* stream) { m_pStream = stream; }
  /// Throws ZaError(eNoInputFiler) while the filer has no stream.
  StreamBuf& stream() const {
    if (!m_pStream) throw ZaError(eNoInputFiler);
    return *m_pStream;
  }

 private:
  ZaSmartPtr<StreamBuf> m_pStream;
};

/// A DWG filer over an outside stream; the reading and writing come from
/// the class built on it (the page filer that reads a page back).
class ZaDbDwgFilerWithStreamBuf : public ZaCopyFilerBase2<ZaDbDwgFiler, ZaStreamBuf> {};

/// Every typed read and write of the DWG filer over `Base::stream()`, as a
/// native byte image with no tags, alignment or padding:
///
///   bool, int8, uint8   1 byte (a bool reads true for any non-zero byte)
///   int16/32/64         2/4/8 bytes, two's complement, machine order
///   double, handle      8 bytes as held in memory (a NaN stays bit for bit)
///   the four id kinds   8 bytes: the stub's address; the kind is not kept
///   points, vectors     x, y (, z) as doubles; a scale likewise
///   string              16-bit count n through wrInt16, then n 4-byte
///                       characters, no terminator; n of 65535 and more is
///                       the count 0xFFFF followed by the count in 32 bits
///
/// So a 3D point then the int16 7 is 26 bytes, and tell() answers 26.
/// Reading past what was written throws ZaError(eEndOfFile) before any byte
/// is taken and leaves the position; a string count beyond the bytes left
/// does the same. An unknown seek type throws ZaError(eInvalidInput).
template <class Base>
class ZaCopyFilerImpl : public Base {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override { this->stream().seek(offset, from); }
  std::int64_t tell() const override { return std::int64_t(this->stream().tell()); }
  std::uint64_t bytesLeft() const override {
    const std::uint64_t pos = this->stream().tell(), end = this->stream().length();
    return pos < end ? end - pos : 0;
  }
  /// Back to the start, to read what was written.
  void rewind() { seek(0, ZaDb::kSeekFromStart); }
  /// True when nothing is left to read.
  bool isEof() const { return this->stream().isEof(); }
  /// Cuts what follows the position.
  void truncate() { this->stream().truncate(); }

  bool rdBool() override { return this->stream().getByte() != 0; }
  void wrBool(bool value) override { this->stream().putByte(value ? 1 : 0); }
  std::int8_t rdInt8() override { return std::int8_t(this->stream().getByte()); }
  void wrInt8(std::int8_t value) override { this->stream().putByte(std::uint8_t(value)); }
  std::uint8_t rdUInt8() override { return this->stream().getByte(); }
  void wrUInt8(std::uint8_t value) override { this->stream().putByte(value); }
  std::int16_t rdInt16() override { return get<std::int16_t>(); }
  void wrInt16(std::int16_t value) override { put(value); }
  std::int32_t rdInt32() override { return get<std::int32_t>(); }
  void wrInt32(std::int32_t value) override { put(value); }
  std::int64_t rdInt64() override { return get<std::int64_t>(); }
  void wrInt64(std::int64_t value) override { put(value); }
  double rdDouble() override { return get<double>(); }
  void wrDouble(double value) override { put(value); }
  void* rdAddress() override { return get<void*>(); }
  void wrAddress(const void* address) override { put(address); }
  ZaDbHandle rdDbHandle() override { return ZaDbHandle(get<std::uint64_t>()); }
  void wrDbHandle(const ZaDbHandle& value) override { put(std::uint64_t(value)); }
  void rdBytes(void* buffer, std::uint32_t count) override { this->stream().getBytes(buffer, count); }
  void wrBytes(const void* buffer, std::uint32_t count) override { this->stream().putBytes(buffer, count); }

  ZaString rdString() override;
  void wrString(const ZaString& value) override;

  ZaDbObjectId rdSoftOwnershipId() override { return rdStub(); }
  ZaDbObjectId rdHardOwnershipId() override { return rdStub(); }
  ZaDbObjectId rdHardPointerId() override { return rdStub(); }
  ZaDbObjectId rdSoftPointerId() override { return rdStub(); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { wrStub(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { wrStub(id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { wrStub(id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { wrStub(id); }

  ZaGePoint2d rdPoint2d() override;
  void wrPoint2d(const ZaGePoint2d& value) override { putDoubles<2>({value.x, value.y}); }
  ZaGePoint3d rdPoint3d() override;
  void wrPoint3d(const ZaGePoint3d& value) override { putDoubles<3>({value.x, value.y, value.z}); }
  ZaGeVector2d rdVector2d() override;
  void wrVector2d(const ZaGeVector2d& value) override { putDoubles<2>({value.x, value.y}); }
  ZaGeVector3d rdVector3d() override;
  void wrVector3d(const ZaGeVector3d& value) override { putDoubles<3>({value.x, value.y, value.z}); }
  ZaGeScale3d rdScale3d() override;
  void wrScale3d(const ZaGeScale3d& value) override { putDoubles<3>({value.sx, value.sy, value.sz}); }

 protected:
  template <class T>
  T get() {
    T value{};
    this->stream().getBytes(&value, sizeof value);
    return value;
  }
  template <class T>
  void put(T value) {
    this->stream().putBytes(&value, sizeof value);
  }

 private:
  /// Every component read in one call, so a short stream takes none.
  template <std::size_t N>
  void getDoubles(double (&values)[N]) {
    this->stream().getBytes(values, sizeof values);
  }
  template <std::size_t N>
  void putDoubles(const double (&values)[N]) {
    this->stream().putBytes(values, sizeof values);
  }
  ZaDbObjectId rdStub() { return ZaDbObjectId(static_cast<ZaDbStub*>(get<void*>())); }
  void wrStub(const ZaDbObjectId& id) { put(static_cast<const void*>(static_cast<ZaDbStub*>(id))); }
};

/// A copy filer that reports a database (set by its owner, not counted, none
/// by default) and the newest file version: 33 with maintenance release 55.
template <class Base>
class ZaDbDwgCopyFiler : public ZaCopyFilerImpl<Base> {
 public:
  explicit ZaDbDwgCopyFiler(ZaDbDatabase* db = nullptr) : m_pDb(db) {}
  /// The database objects see through database() while they file; the
  /// filer itself does not use it.
  void setDatabaseRef(ZaDbDatabase* db) { m_pDb = db; }
  ZaDbDatabase* database() const override { return m_pDb; }
  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override {
    if (maint) *maint = ZaDb::kMReleaseCurrent;
    return ZaDb::kDHL_1032;
  }

 private:
  ZaDbDatabase* m_pDb;
};

/// The plain paged stream that copy filers embed and call directly.
using ZaDbCopyFilerStream = ZaMemoryStreamImpl<ZaMemoryStreamDummyBase>;
/// The copy filer over its own stream, for filer interface `Filer`.
template <class Filer>
using ZaDbMemoryCopyFiler = ZaDbDwgCopyFiler<ZaCopyFilerBase<Filer, ZaDbCopyFilerStream>>;
/// The copy filer that carries one object's class data to another (entity
/// copies, audit repairs, id translation): used as a stack object.
using ZaDbDwgCopyFilerForClone = ZaDbMemoryCopyFiler<ZaDbDwgFiler>;

// ----- Template members -----

template <class Base>
ZaString ZaCopyFilerImpl<Base>::rdString() {
  std::uint32_t count = std::uint16_t(this->rdInt16());
  if (count == 0xFFFF) {
    const std::int32_t wide = this->rdInt32();
    if (wide < 0) throw ZaError_DwgObjectImproperlyRead();
    count = std::uint32_t(wide);
  }
  if (std::uint64_t(count) * 4 > bytesLeft()) throw ZaError(eEndOfFile);
  std::vector<wchar_t> units(count);
  if (count) this->stream().getBytes(units.data(), count * 4);
  std::uint32_t length = 0;
  while (length < count && units[length] != L'\0') ++length;
  return ZaString(units.data(), int(length));
}

template <class Base>
void ZaCopyFilerImpl<Base>::wrString(const ZaString& value) {
  const std::uint32_t count = std::uint32_t(value.getLength());
  if (count < 0xFFFF) {
    this->wrInt16(std::int16_t(std::uint16_t(count)));
  } else {
    this->wrInt16(std::int16_t(-1));
    this->wrInt32(std::int32_t(count));
  }
  if (count) this->stream().putBytes(value.c_str(), count * 4);
}

template <class Base>
ZaGePoint2d ZaCopyFilerImpl<Base>::rdPoint2d() {
  double v[2];
  getDoubles(v);
  return ZaGePoint2d(v[0], v[1]);
}

template <class Base>
ZaGePoint3d ZaCopyFilerImpl<Base>::rdPoint3d() {
  double v[3];
  getDoubles(v);
  return ZaGePoint3d(v[0], v[1], v[2]);
}

template <class Base>
ZaGeVector2d ZaCopyFilerImpl<Base>::rdVector2d() {
  double v[2];
  getDoubles(v);
  return ZaGeVector2d(v[0], v[1]);
}

template <class Base>
ZaGeVector3d ZaCopyFilerImpl<Base>::rdVector3d() {
  double v[3];
  getDoubles(v);
  return ZaGeVector3d(v[0], v[1], v[2]);
}

template <class Base>
ZaGeScale3d ZaCopyFilerImpl<Base>::rdScale3d() {
  double v[3];
  getDoubles(v);
  return ZaGeScale3d(v[0], v[1], v[2]);
}

// The in-memory DWG bit stream: the bit-level value codings of DWG data
// (bit-coded numbers, raw values, handles, texts) over a byte buffer, behind
// the DWG filer interface.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "database/filing/ZaDbDwgFiler.h"

/// A byte buffer with a length in bits; its last byte holds the final bits
/// in its most significant positions.
class ZaBitBinaryData : public ZaBinaryData {
 public:
  std::uint64_t getBitSize() const { return m_bitSize; }
  void setBitSize(std::uint64_t bits) { m_bitSize = bits; }

 private:
  std::uint64_t m_bitSize = 0;
};

/// The DWG bit stream over a caller's `ZaBinaryData` (not owned; the caller
/// keeps it alive). Bits fill each byte from 0x80 down; raw multi-byte values
/// are little-endian and unaligned. Every read is checked against the bits
/// left before anything moves: a read past the end throws
/// ZaError_DwgObjectImproperlyRead and leaves the position unchanged.
/// Writes grow the buffer; writing without a buffer throws
/// ZaError(eNotApplicable). Object ids are coded as the in-process address
/// of their stub, meaningful only to the process that wrote them. Of the
/// filer values: a bit-coded short throws ZaError_DwgObjectImproperlyRead
/// only when truncated; a long or double of code 3 throws it, and invalid
/// double patterns read as 0; a handle count above 8 throws it; a text
/// whose narrow form has more than 65535 bytes throws
/// ZaError(eStringTooLong), writing nothing. The compact forms are coded
/// as files of R2000 and later have them (see `compactForms`), else as the
/// plain ones of the filer interface.
class ZaDwgStream : public ZaDbDwgFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgStream);

  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  /// Always version 33 with maintenance release 55.
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  ZaDbFilerController* controller() const override { return nullptr; }

  /// Write mode at bit 0 with bit length 0; an empty buffer first gets 4096
  /// bytes and grows by doubling.
  virtual void openW(ZaBinaryData& buffer);
  /// Read mode over all bytes of `buffer`.
  virtual void openR(const ZaBinaryData* buffer);
  /// Read mode over the bits of `buffer`; a bit size beyond its bytes is
  /// cut to the bytes it has.
  virtual void openR(const ZaBitBinaryData* buffer);
  /// In write mode trims the buffer to the bytes up to the position and
  /// forgets it; in read mode does nothing.
  virtual void close();

  /// Moves by `offset` bits; throws ZaError(eOutOfRange) for a target
  /// outside 0 to the bit length, leaving the position unchanged.
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override;
  std::int64_t tell() const override { return std::int64_t(m_pos); }
  std::uint64_t length() const { return m_bitLength; }
  bool isEof() const { return m_pos >= m_bitLength; }
  std::uint64_t bytesLeft() const override { return (m_bitLength - m_pos) / 8; }

#define ZA_FILER_METHOD ZA_FILER_DECLARE_OVERRIDE
#define ZA_FILER_COMPACT_METHOD ZA_FILER_DECLARE_OVERRIDE
#include "database/filing/ZaDbDwgFilerMethods.def"
  double rdDoubleNoCheck() override;
  double rdThickness() override;
  ZaGeVector3d rdExtrusion() override;
  void wrThickness(double value) override;
  void wrExtrusion(const ZaGeVector3d& value) override;
  /// True for a file filer of R2000 or later: the stream the compact
  /// forms are coded for.
  bool compactForms() const;

  /// An id with its reference kind returned through `kind` when given. The
  /// in-process form is an address; as a file filer the bits are read and
  /// give the null id (a file's handles are resolved by ZaDwgFileStream).
  virtual ZaDbObjectId rdObjectId(ZaDb::ReferenceType* kind = nullptr);
  /// Eight little-endian bytes; with `check`, a pattern whose exponent is 0
  /// or 2047 reads as 0.0.
  virtual double rdRawDouble(bool check = true);
  virtual void wrRawDouble(double value);
  /// Reads every bit left into `bits`; returns the bit count.
  virtual std::uint64_t rdEndBits(ZaBitBinaryData& bits);
  /// Writes the bits of `bits`; returns the bit count.
  virtual std::uint64_t wrEndBits(const ZaBitBinaryData& bits);

  double rdDoubleWithDefault(double defaultValue);
  void wrDoubleWithDefault(double value, double defaultValue);
  ZaGePoint3d rdPointWithDefault(const ZaGePoint3d& defaultPoint);
  void wrPointWithDefault(const ZaGePoint3d& value, const ZaGePoint3d& defaultPoint);
  void rdPoint3PairWDef(ZaGePoint3d& first, ZaGePoint3d& second);
  void wrPoint3PairWDef(const ZaGePoint3d& first, const ZaGePoint3d& second);
  std::uint16_t rdRawUInt16();
  std::uint32_t rdRawUInt32();
  void wrRawUInt16(std::uint16_t value);
  void wrRawUInt32(std::uint32_t value);
  /// The first byte (code in the high nibble, count in the low one) and the
  /// value into `value`.
  std::uint8_t rdHandleParts(std::uint64_t& value);
  /// `code` in the high nibble and the fewest bytes that hold `value`.
  void wrHandleParts(std::uint8_t code, std::uint64_t value);

 protected:
  /// The in-process form of an id, whatever the filer type: an address
  /// this process wrote, and the reference kind through `kind`.
  ZaDbObjectId rdInProcessId(ZaDb::ReferenceType* kind);
  /// Throws ZaError_DwgObjectImproperlyRead unless `bits` bits remain.
  void need(std::uint64_t bits) const;
  /// The two code bits of a bit-coded value, most significant first.
  unsigned rdCode2();
  void wrCode2(unsigned code);
  ZaBinaryData* buffer() const { return m_pBuffer; }
  /// A counted narrow text in `codePage` (CP_CNT: the system's).
  ZaString rdNarrowString(ZaCodePageId codePage);
  void wrNarrowString(const ZaString& value, ZaCodePageId codePage);

 private:
  unsigned readBit();
  std::uint8_t readByte();
  void writeBit(bool bit);
  void writeByte(std::uint8_t value);
  void grow(std::uint64_t bytes);
  void advance(std::uint64_t bits);
  std::uint64_t rdRawBytesLE(unsigned count);
  void wrRawBytesLE(std::uint64_t value, unsigned count);
  void wrObjectId(const ZaDbObjectId& id, ZaDb::ReferenceType kind);
  ZaGeVector3d rdR13Extrusion();
  void wrR13Extrusion(const ZaGeVector3d& value);

  bool m_writeMode = false;
  std::uint64_t m_bitLength = 0;
  ZaBinaryData* m_pBuffer = nullptr;
  std::uint64_t m_pos = 0;
};

/// The bit stream of R2007 and later data: texts are 16-bit units.
class ZaDwgR21Stream : public ZaDwgStream {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgR21Stream);

  /// As the base; a growth step of 4096 bytes becomes 5 per cent.
  void openW(ZaBinaryData& buffer) override;
  ZaString rdString() override;
  /// Throws ZaError(eStringTooLong), writing nothing, for more than 65535
  /// characters.
  void wrString(const ZaString& value) override;
};

/// Reads every bit left of `filer` into `bits`. Throws
/// ZaError(eNotThatKindOfClass) when the filer is no bit stream.
std::uint64_t zaDwgReadEndBits(ZaDbDwgFiler* filer, ZaBitBinaryData& bits);
/// Writes `bits` to `filer`. Throws ZaError(eNotThatKindOfClass) when the
/// filer is no bit stream.
std::uint64_t zaDwgWriteEndBits(ZaDbDwgFiler* filer, const ZaBitBinaryData& bits);
/// Clamps `value` in place to -1e100 .. 1e100.
void zadbValidateDoubleRange(double& value);

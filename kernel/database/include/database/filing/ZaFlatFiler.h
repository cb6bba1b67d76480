// Filers over byte streams: the flat filer, which stores each value in its
// plain little-endian form for small blobs of round-trip data, and the copy
// filer, which moves an object's data to another object in memory.
#pragma once

#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/io/ZaStreamBuf.h"

/// Values back to back, little-endian, no tags or padding: bool 1 byte,
/// integers 1/2/4/8 bytes, reals 8 bytes (a stored zero, subnormal,
/// infinity or NaN reads as 0.0), handles 8 bytes, text a 16-bit byte
/// count and its narrow bytes. So a bool true, an int16 -2, the real 1.5
/// and "abc" are 01 FE FF 00 00 00 00 00 00 F8 3F 03 00 61 62 63.
/// Object ids cannot be stored, and there is no controller: ids,
/// controller, database, version and references throw
/// ZaError(eNotApplicable). Reading past the end of the stream throws the
/// stream's error; a text length that is negative or longer than what
/// remains throws ZaError_DwgObjectImproperlyRead; a text of more than
/// 32767 bytes is refused when written with ZaError(eStringTooLong).
class ZaFlatFiler : public ZaDbDwgFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaFlatFiler);

  /// The stream that reads and writes work on, at its current position.
  void setStreamBuf(ZaStreamBuf* stream) { m_pStream = stream; }
  ZaStreamBuf* streamBuf() const { return m_pStream.get(); }

  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  ZaDbFilerController* controller() const override;
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override;
  std::int64_t tell() const override;
  /// What the stream holds after its position.
  std::uint64_t bytesLeft() const override;

#define ZA_FILER_METHOD ZA_FILER_DECLARE_OVERRIDE
#include "database/filing/ZaDbDwgFilerMethods.def"


 protected:
  ZaStreamBuf& stream() const;
  /// Throws ZaError_DwgObjectImproperlyRead unless `count` bytes remain.
  void needBytes(std::uint64_t count) const;

 private:
  ZaSmartPtr<ZaStreamBuf> m_pStream;
};

/// A new counted copy filer (ZaDbDwgCopyFilerForClone, whose byte image
/// ZaDbDwgCopyFiler.h gives) over an empty memory stream, for `database`:
/// filer type 1, version 33 with maintenance release 55. Values are stored
/// in their native form and ids as their stub addresses, so the data means
/// something only inside this process. `reserved` has no effect. Reads
/// past what was written throw ZaError(eEndOfFile); a count that an object
/// checks against the bytes that remain (zadbCheckCount) throws
/// ZaError_DwgObjectImproperlyRead.
ZaSmartPtr<ZaDbDwgFiler> zadbCreateCopyFiler(ZaDbDatabase* database, std::uint32_t reserved = 0);

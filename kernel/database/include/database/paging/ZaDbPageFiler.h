// The filers through which the object pager writes an object into a page
// and reads it back: copy filers of the page kind, so a page is the copy
// filers' native byte image, with ids and pointers as raw addresses of this
// process.
#pragma once

#include "database/filing/ZaDbDwgCopyFiler.h"

/// A copy filer of type kPageFiler over `Base`: a stream of its own
/// (ZaCopyFilerBase) to write a page, or the page store's stream
/// (ZaDbDwgFilerWithStreamBuf) to read one back. The bytes are those of
/// ZaCopyFilerImpl: bool and 8-bit integers 1 byte, 16/32/64-bit integers
/// 2/4/8 bytes, reals 8 bytes bit for bit (NaN included), handles 8 bytes,
/// ids the 8 bytes of their stub address, points and vectors their 2 or 3
/// reals, a text a 16-bit count (0xFFFF and a 32-bit count for longer
/// ones) and 4 bytes per character. So an int16 -2, the real 1.5 and "ab"
/// are FE FF | 00 00 00 00 00 00 F8 3F | 02 00 61 00 00 00 62 00 00 00.
///
/// Reading past the end, or a text count larger than what remains, throws
/// ZaError(eEndOfFile) and takes no byte of the value; an unknown seek type
/// throws ZaError(eInvalidInput). The version is 33 (maintenance release
/// 55); there is no controller, so references are ignored.
template <class Base>
class ZaDbPageFiler : public ZaRxObjectImpl<ZaDbDwgCopyFiler<Base>, ZaDbDwgCopyFiler<Base>> {
  using Counted = ZaRxObjectImpl<ZaDbDwgCopyFiler<Base>, ZaDbDwgCopyFiler<Base>>;

 public:
  /// A filer whose objects see `database`.
  explicit ZaDbPageFiler(ZaDbDatabase* database = nullptr) : Counted(database) {}
  ZaDbPageFiler(const ZaDbPageFiler&) = delete;
  ZaDbPageFiler& operator=(const ZaDbPageFiler&) = delete;

  ZaDb::FilerType filerType() const override { return ZaDb::kPageFiler; }
};

/// The stream a page is written into: a full stream object, its counting
/// off so that it lives inside the filer, handed to the page store as is.
using ZaDbPageStream = ZaStaticRxObject<ZaMemoryStreamImpl<ZaMemoryStream>>;

/// Writes one page into a stream of its own (pages of 8192 bytes); an
/// automatic object, so a page write allocates nothing but stream pages.
using ZaDbPageWriteFiler = ZaStaticRxObject<ZaDbPageFiler<ZaCopyFilerBase<ZaDbDwgFiler, ZaDbPageStream>>>;

/// Reads a page back from the stream the page store returns, given with
/// setStream and held while the filer lives; until then every read and
/// write throws ZaError(eNoInputFiler).
using ZaDbPageReadFiler = ZaStaticRxObject<ZaDbPageFiler<ZaDbDwgFilerWithStreamBuf>>;

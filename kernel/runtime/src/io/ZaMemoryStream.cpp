// The paged memory stream's run-time class and factory.
#include "runtime/io/ZaMemoryStream.h"

#include "runtime/io/RxSystemServices.h"

// Creates paged memory streams, refusing a page size of 0, and composes stream names from a fixed
// prefix, a temporary file name and the ending ".TMP".
ZA_NO_CONS_DEFINE_MEMBERS(ZaMemoryStream, ZaStreamBuf)

ZaSmartPtr<ZaMemoryStream> ZaMemoryStream::createNew(std::uint32_t pageDataSize) {
  if (pageDataSize == 0) throw ZaError(eInvalidInput);
  return ZaRxObjectImpl<ZaMemoryStreamImpl<ZaMemoryStream>, ZaMemoryStream>::createObject(pageDataSize);
}

ZaString zaMemoryStreamName() {
  ZaString name(L"MemoryStream_");
  name += zaTempFileName();
  name += L".TMP";
  return name;
}

/*
 * Reads and writes single extended-data values in the binary layout of R12 drawings. Application
 * and layer names are held as two-byte indexes into the context's tables, braces as one byte, and
 * other strings as a length byte followed by their bytes. Getters work on the current item and
 * leave its size in m_sizeCache, which dataSize() returns without measuring again. Setters first
 * obtain room from beforeWriteItem(), then set the group code and fill in the bytes.
 */
#include "dwgio/dwg/r12/ZaDwgR12XDataIterator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_r12xdata {

// The largest index the two stored bytes can hold.
constexpr std::size_t kMaxIndex = 0xFFFF;
// The longest text whose length fits the single length byte.
constexpr unsigned kMaxText = 255;

/// The code page narrow texts of the file are taken in.
ZaCodePageId systemCodePage() {
  ZaRxSystemServices* services = zarxSystemServices();
  return services ? services->systemCodePage() : ZaCharMapper::systemCodePage();
}

/// Marks record `index` of `table` used; ZaError_InvalidIndex when the
/// flags do not reach it.
void markUsed(DwgR12IOContext::TableInfo& table, std::size_t index) {
  // The flags are a list of their own beside the ids and names, so an index valid for those is
  // still checked here.
  if (index >= table.used.size()) throw ZaError_InvalidIndex();
  table.used[index] = 1;
}

}  // namespace zadwg_r12xdata

// A cached size of 0 means not yet measured. A string of 5 bytes measures 6, as its length byte is
// counted.
unsigned ZaDwgR12XDataIteratorImpl::dataSize() {
  if (m_sizeCache) return unsigned(m_sizeCache);
  const int code = curRestype();
  // Kinds without a case of their own below take eight bytes.
  unsigned size = 8;
  switch (type()) {
    case ZaDxfCode::kKindNone: throw ZaError(eInvalidGroupCode);
    case ZaDxfCode::kKindName:
    case ZaDxfCode::kKindString:
      size = code == 1001 ? 2 : code == 1002 ? 1 : 1u + itemBytes(1).u8();
      break;
    case ZaDxfCode::kKindLayerName: size = 2; break;
    case ZaDxfCode::kKindBool:
    case ZaDxfCode::kKindInt8: size = 1; break;
    case ZaDxfCode::kKindInt16: size = 2; break;
    case ZaDxfCode::kKindInt32: size = 4; break;
    case ZaDxfCode::kKindPoint: size = 24; break;
    case ZaDxfCode::kKindBinaryChunk: size = 1u + itemBytes(1).u8(); break;
    default: break;
  }
  need(size);  // a value cut short is refused before anyone steps over it
  m_sizeCache = int(size);
  return size;
}

// The low byte comes first, as writeIndex() stores it.
std::uint16_t ZaDwgR12XDataIteratorImpl::readIndex() {
  const std::uint16_t index = itemBytes(2).u16le();
  m_sizeCache = 2;
  return index;
}

void ZaDwgR12XDataIteratorImpl::writeIndex(int code, std::size_t index) {
  std::uint8_t* p = beforeWriteItem(2);
  setRestype(code);
  // Cutting to 16 bits instead would turn 65537 into 1 and name an unrelated record.
  if (index > zadwg_r12xdata::kMaxIndex) index = 0;
  p[0] = std::uint8_t(index);
  p[1] = std::uint8_t(index >> 8);
}

ZaString ZaDwgR12XDataIteratorImpl::getString() {
  using namespace zadwg_r12xdata;
  const int code = curRestype();
  if (code == 1001) {
    const std::uint16_t index = readIndex();
    DwgR12IOContext::TableInfo& apps = m_context->apps;
    // The index must lie within ids, flags and names alike; falling outside any of them throws.
    if (index >= apps.ids.size()) throw ZaError_InvalidIndex();
    markUsed(apps, index);
    if (index >= apps.names.size()) throw ZaError_InvalidIndex();
    return apps.names[index];
  }
  if (code == 1002) {
    m_sizeCache = 1;
    // Any nonzero byte counts as the closing brace; setString() writes 1 for it.
    return itemBytes(1).u8() ? L"}" : L"{";
  }
  // Sized first: a code of no kind is refused.
  const unsigned n = dataSize() - 1;
  ZaByteReader r = itemBytes(1 + n);
  r.skip(1);
  std::string text(r.chars(n));
  text.resize(std::strlen(text.c_str()));  // cut at an embedded zero byte
  // The stored size, not the length after the cut, so that stepping on passes the whole value.
  m_sizeCache = int(n + 1);
  return ZaString(text.c_str());
}

void ZaDwgR12XDataIteratorImpl::setString(int code, const ZaString& text) {
  if (code < 1000) throw ZaError(eInvalidGroupCode);
  if (code == 1001) {
    const std::vector<ZaString>& names = m_context->apps.names;
    // An empty or unknown application name ends up as index 0.
    auto found = text.isEmpty() ? names.end() : std::find(names.begin(), names.end(), text);
    writeIndex(code, found == names.end() ? 0 : std::size_t(found - names.begin()));
    return;
  }
  if (code == 1002) {
    std::uint8_t* p = beforeWriteItem(1);
    *p = text.getLength() > 0 && text.c_str()[0] == L'}' ? 1 : 0;
    setRestype(code);
    return;
  }
  ZaAnsiString narrow(text, zadwg_r12xdata::systemCodePage());
  // A text of 300 bytes is cut to 255 and takes 256 with its length byte.
  const unsigned n = std::min(unsigned(narrow.getLength()), zadwg_r12xdata::kMaxText);
  std::uint8_t* p = beforeWriteItem(n + 1);
  setRestype(code);
  p[0] = std::uint8_t(n);
  if (n) std::memcpy(p + 1, narrow.c_str(), n);
}

ZaDbHandle ZaDwgR12XDataIteratorImpl::getHandle() {
  if (curRestype() != 1003) return ZaXDataIteratorImpl::getHandle();
  const std::uint16_t index = readIndex();
  DwgR12IOContext::TableInfo& layers = m_context->layers;
  // Unlike an application index in getString(), a layer index out of range gives a null handle and
  // does not throw.
  if (index >= layers.ids.size()) return ZaDbHandle();
  zadwg_r12xdata::markUsed(layers, index);
  return layers.ids[index].getHandle();
}

void ZaDwgR12XDataIteratorImpl::setHandle(int code, const ZaDbHandle& handle) {
  if (code != 1003) return ZaXDataIteratorImpl::setHandle(code, handle);
  // Index 0 stays when the handle is null, there is no database, or the object is not among the
  // layers.
  std::size_t index = 0;
  ZaDbObjectId id = handle.isNull() || !m_context->database ? ZaDbObjectId()
                                                             : m_context->database->getZaDbObjectId(handle, false);
  if (!id.isNull()) {
    const std::vector<ZaDbObjectId>& ids = m_context->layers.ids;
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) index = std::size_t(found - ids.begin());
  }
  writeIndex(code, index);
}

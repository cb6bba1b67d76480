// The XML, zipped and string XAttribute bases: their stored forms and the
// compression of their content.
#include "dgn/xattributes/ZaDgXmlXAttributes.h"

#include <zlib.h>

#include <vector>

#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

// Turns the content of XML, zipped and string XAttributes into payload bytes and back. XML and
// zipped content share one frame, a method word, the unpacked size and the body, which readContent
// opens and writeContent builds. XML text passes through UTF-16 on the way, and the processed kind
// also keeps a node tree, with m_modified telling writeData when the text must be rebuilt from it.
// The string kinds skip compression and put a version number before their UTF-16 text.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgXmlXAttribute, ZaDgXAttribute)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgProcessedXmlXAttribute, ZaDgXmlXAttribute)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgZippedXAttribute, ZaDgXAttribute)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgStringXAttribute, ZaDgXAttribute)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgSingleStringXAttribute, ZaDgXAttribute)

namespace {
// Reading accepts both stored forms, while writeContent produces only the zlib one.
constexpr std::uint32_t kMethodPlain = 2;
constexpr std::uint32_t kMethodZlib = 3;

ZaBinaryData utf16Content(const ZaString& text) {
  ZaDgRecordWriter out;
  zadgAppendUtf16(out, text);
  return out.data();
}
}  // namespace

// Writes one 16-bit unit per character and a closing zero, so "AB" takes 6 bytes.
void zadgAppendUtf16(ZaDgRecordWriter& out, const ZaString& text) {
  for (const wchar_t* p = text.c_str(); *p; ++p) out.wrUInt16(std::uint16_t(std::uint32_t(*p) & 0xFFFFu));
  out.wrUInt16(0);
}

ZaString zadgReadUtf16(const std::uint8_t* bytes, std::uint32_t byteCount) {
  std::vector<wchar_t> chars;
  chars.reserve(byteCount / 2 + 1);
  // Units are stored low byte first. An odd last byte is dropped: with 5 bytes the loop stops
  // after i = 2.
  for (std::uint32_t i = 0; i + 1 < byteCount; i += 2) chars.push_back(wchar_t(bytes[i] | (bytes[i + 1] << 8)));
  // The stored terminator is optional; one is removed here because the line below adds its own.
  if (!chars.empty() && chars.back() == 0) chars.pop_back();
  // A zero unit inside the text ends it, as it would any C string.
  chars.push_back(0);
  return ZaString(chars.data());
}

// ----- Compression -----
ZaResult ZaDgZippedXAttributeImpl::_zip(const std::uint8_t* bytes, std::uint32_t size, ZaBinaryData& out) {
  if (!bytes || size == 0) return eInvalidInput;
  // First guess at the packed size: 100 bytes get 113, 1000 bytes get 1022.
  std::uint64_t capacity = size <= 100 ? std::uint64_t(size) + 13 : std::uint64_t(size) + size / 100 + 12;
  for (;;) {
    out.resize(ZaBinaryData::size_type(capacity));
    // compress reads the buffer's capacity from this variable and overwrites it with the packed
    // length, so it must be set anew each round.
    uLongf produced = uLongf(capacity);
    const int rc = ::compress(out.asArrayPtr(), &produced, bytes, size);
    if (rc == Z_OK) {
      out.resize(ZaBinaryData::size_type(produced));
      return eOk;
    }
    if (rc != Z_BUF_ERROR) return eOutOfMemory;
    // Only a buffer that was too small leads to another round, with 1000 input bytes going from
    // 1022 to 2022.
    capacity += size;
  }
}

ZaResult ZaDgZippedXAttributeImpl::_unzip(const std::uint8_t* bytes, std::uint32_t size, ZaBinaryData& out) {
  return ZaDgXAttributeData()._unzip(bytes, size, out);
}

ZaBinaryData ZaDgZippedXAttributeImpl::readContent(const ZaBinaryData& payload) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  const std::uint32_t method = in.rdUInt32();
  const std::uint32_t size = in.rdUInt32();
  const std::uint32_t rest = in.remaining();
  ZaBinaryData content;
  // The plain form counts only if its size word equals the bytes that follow; any other payload is
  // tried as compressed data.
  if (method == kMethodPlain && size == rest) {
    content.resize(rest);
    if (rest) in.rdBytes(content.asArrayPtr(), rest);
    return content;
  }
  // A failed unpacking gives empty content, never a partial result.
  if (_unzip(in.here(), rest, content) != eOk) content.resize(0);
  return content;
}

void ZaDgZippedXAttributeImpl::writeContent(const ZaBinaryData& content, ZaBinaryData& payload) {
  ZaDgRecordWriter out;
  out.wrUInt32(kMethodZlib);
  out.wrUInt32(content.length());
  ZaBinaryData packed;
  // _zip refuses empty input, so empty content is stored as the two header words alone.
  if (!content.isEmpty() && _zip(content.getPtr(), content.length(), packed) == eOk)
    out.wrBytes(packed.getPtr(), packed.length());
  payload = out.data();
}

// ----- XML text -----
bool ZaDgXmlXAttribute::setXmlString(const ZaString& xml) {
  m_xml = xml;
  return true;
}

void ZaDgXmlXAttribute::readData(const ZaBinaryData& payload, ZaRxObject*) {
  const ZaBinaryData content = ZaDgZippedXAttributeImpl::readContent(payload);
  m_xml = zadgReadUtf16(content.getPtr(), content.length());
}

void ZaDgXmlXAttribute::writeData(ZaBinaryData& payload) const {
  ZaDgZippedXAttributeImpl::writeContent(utf16Content(m_xml), payload);
}

void ZaDgProcessedXmlXAttribute::readData(const ZaBinaryData& payload, ZaRxObject* database) {
  ZaDgXmlXAttribute::readData(payload, database);
  // Parsing starts from a fresh node, so nothing of an earlier tree is carried over.
  m_root = ZaDgXMLNode();
  parseXMLString(m_xml, m_root, true, CP_UTF_8);
  m_modified = false;
}

void ZaDgProcessedXmlXAttribute::writeData(ZaBinaryData& payload) const {
  // Without a new tree the text goes out as it was read, not reformatted by a round trip through
  // the nodes.
  if (m_modified) {
    // The text follows the tree set since the last read.
    createXMLString(m_xml, m_root, CP_UTF_8);
    m_modified = false;
  }
  ZaDgXmlXAttribute::writeData(payload);
}

void ZaDgProcessedXmlXAttribute::setRootNode(const ZaDgXMLNode& root) {
  m_root = root;
  m_modified = true;
}

// ----- Zipped payload -----
void ZaDgZippedXAttribute::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  // These two reads only step over the header to see whether a body follows; readContent reads the
  // payload again from its start.
  in.rdUInt32();
  in.rdUInt32();
  // An empty remainder keeps what the object held.
  if (in.remaining() == 0) return;
  m_unzipped = ZaDgZippedXAttributeImpl::readContent(payload);
}

void ZaDgZippedXAttribute::writeData(ZaBinaryData& payload) const {
  ZaDgZippedXAttributeImpl::writeContent(m_unzipped, payload);
}

// ----- Strings -----
void ZaDgStringXAttribute::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  m_version = in.rdUInt32();
  const std::uint32_t count = in.rdUInt32();
  if (m_version != 1) return;
  // zadgReadUtf16 cannot check its byte count against the payload, so it is checked here.
  if (count > in.remaining()) throw ZaError(eEndOfFile);
  m_string = zadgReadUtf16(in.here(), count);
}

void ZaDgStringXAttribute::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrUInt32(1);
  // The length is in bytes and includes the terminator: 2 * 2 + 2 = 6 for "AB".
  out.wrUInt32(std::uint32_t(2 * m_string.getLength() + 2));
  zadgAppendUtf16(out, m_string);
  payload = out.data();
}

void ZaDgSingleStringXAttribute::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  m_version = in.rdUInt16();
  // This form stores no length; the text runs to the end of the payload.
  if (m_version == 1) m_string = zadgReadUtf16(in.here(), in.remaining());
}

void ZaDgSingleStringXAttribute::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrUInt16(1);
  zadgAppendUtf16(out, m_string);
  payload = out.data();
}

// ----- Registration -----
void zadgInitXmlXAttributeBaseClasses() {
  // ZaDgXmlXAttribute is the parent of ZaDgProcessedXmlXAttribute and is registered before it; the
  // uninit function goes in reverse.
  ZaDgXmlXAttribute::rxInit();
  ZaDgZippedXAttribute::rxInit();
  ZaDgProcessedXmlXAttribute::rxInit();
}

void zadgUninitXmlXAttributeBaseClasses() {
  ZaDgProcessedXmlXAttribute::rxUninit();
  ZaDgZippedXAttribute::rxUninit();
  ZaDgXmlXAttribute::rxUninit();
}

void zadgInitStringXAttributeClasses() {
  ZaDgSingleStringXAttribute::rxInit();
  ZaDgStringXAttribute::rxInit();
}

void zadgUninitStringXAttributeClasses() {
  ZaDgStringXAttribute::rxUninit();
  ZaDgSingleStringXAttribute::rxUninit();
}

/*
 * Reads and writes the DXF fields of an object as a linked chain of result buffer items held in
 * memory. init() sets the chain, the version and the start; from then on m_current is the item
 * last read or written, and the at...() tests look at the item after it through peek(). A reading
 * loop takes a group code from nextItem() and then the value from one of the rd...() calls, which
 * do not move. m_pending says that the starting item is still to be reported, and m_splitStep that
 * a point is being handed out as separate reals. Writers link a new item after m_current and step
 * onto it.
 */
#include "dwgio/dxf/ZaDbResBufFiler.h"

#include <cstring>

#include "database/object/ZaDxfCode.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"

ZA_CONS_DEFINE_MEMBERS(ZaBagFiler, ZaDbCommonDxfFilerImpl)

namespace zadxf_bagfiler {
// The reading loops in readXData() and readChain() compare nextItem() with this number written
// out, so it cannot be changed here alone.
constexpr int kEndOfChain = -9999;
constexpr int kEntityName = -1;
constexpr int kXDataSentinel = -3;
constexpr int kPlaceholderCode = 5000;

/// An integer item's value, whatever its width.
std::int64_t integerOf(const ZaResBuf& rb, ZaDxfCode::Type kind) {
  // Each kind is read through the getter of its own width. Anything else falls to the 64-bit
  // getter, so callers check isInteger() first.
  switch (kind) {
    case ZaDxfCode::kKindBool: return rb.getBool() ? 1 : 0;
    case ZaDxfCode::kKindInt8: return rb.getInt8();
    case ZaDxfCode::kKindInt16: return rb.getInt16();
    case ZaDxfCode::kKindInt32: return rb.getInt32();
    default: return rb.getInt64();
  }
}

// Stores through the setter of the kind's width. The casts keep only the low bits: 70000 given to
// a 16-bit code ends up as 4464.
void setInteger(ZaResBuf& rb, ZaDxfCode::Type kind, std::int64_t value) {
  switch (kind) {
    case ZaDxfCode::kKindBool: return rb.setBool(value != 0);
    case ZaDxfCode::kKindInt8: return rb.setInt8(std::int8_t(value));
    case ZaDxfCode::kKindInt16: return rb.setInt16(std::int16_t(value));
    case ZaDxfCode::kKindInt32: return rb.setInt32(std::int32_t(value));
    default: return rb.setInt64(value);
  }
}

// Booleans count as integers here, so in text form they travel as 0 or 1.
bool isInteger(ZaDxfCode::Type kind) {
  return kind == ZaDxfCode::kKindBool || kind == ZaDxfCode::kKindInt8 || kind == ZaDxfCode::kKindInt16 ||
         kind == ZaDxfCode::kKindInt32 || kind == ZaDxfCode::kKindInt64;
}
/// A point's y or z given apart (groups 20 and 30 after 10) joins the
/// point item before it; false when `code` is none of those.
bool joinsPoint(ZaResBuf* current, int code, double value) {
  // Only the item written last can be completed. A lone y or z after something else returns false,
  // and wrRawItem() then writes it as a plain real.
  if (!current || ZaDxfCode::_getType(current->restype()) != ZaDxfCode::kKindPoint) return false;
  // The offset picks the coordinate: after a point with code 11, code 21 gives 10 and sets y, code
  // 31 gives 20 and sets z. m_current stays on the point, so the z still finds it after the y has
  // joined.
  int offset = code - current->restype();
  if (offset != 10 && offset != 20) return false;
  ZaGePoint3d p = current->getPoint3d();
  (offset == 10 ? p.y : p.z) = value;
  current->setPoint3d(p);
  return true;
}
}  // namespace zadxf_bagfiler

// The chain is shared, not copied, so items appended later extend the caller's own chain. A null
// chain starts an empty one for writing.
void ZaBagFiler::init(ZaDbDatabase* db, ZaDb::DwgVersion version, const ZaSmartPtr<ZaResBuf>& chain) {
  m_version = version;
  m_database = db;
  m_head = chain;
  m_current = m_head;
  // A leading entity name is passed over for reading, but m_head still points to it, so tell()
  // starts at 1 for such a chain.
  if (m_current.get() && m_current->restype() == zadxf_bagfiler::kEntityName) m_current = m_current->next();
  // Makes the first nextItem() report the starting item instead of moving past it.
  m_pending = true;
  m_splitStep = 0;
}

ZaDb::DwgVersion ZaBagFiler::dwgVersion(ZaDb::MaintReleaseVer*) const { return m_version; }

void ZaBagFiler::setPrecision(int) { throw ZaError(eNotApplicable); }

// Seeking drops a half-read point. From the start, an offset beyond the chain leaves no current
// item, which reads as the end; from the current position every offset is refused; from the end
// only 0 is accepted.
void ZaBagFiler::seek(std::int64_t offset, ZaDb::FilerSeekType from) {
  m_splitStep = 0;
  if (from == ZaDb::kSeekFromStart) {
    m_current = m_head;
    if (offset < 0) throw ZaError(eInvalidInput);
    for (std::int64_t i = 0; i < offset && m_current.get(); ++i) m_current = m_current->next();
  } else if (from == ZaDb::kSeekFromCurrent) {
    throw ZaError(eInvalidInput);
  } else if (from == ZaDb::kSeekFromEnd) {
    if (offset != 0) throw ZaError(eInvalidInput);
    if (!m_head.get()) throw ZaError(eNullObjectPointer);
    m_current = m_head->last();
    // The last item counts as already reported, so nextItem() gives the end of the chain and a
    // writer continues after it.
    m_pending = false;
  }
}

// Counts the links from m_head to m_current, a walk whose cost grows with the position. With no
// current item the result is the length of the whole chain.
std::int64_t ZaBagFiler::tell() const {
  std::int64_t moves = 0;
  for (ZaSmartPtr<ZaResBuf> rb = m_head; rb.get() && rb.get() != m_current.get(); rb = rb->next()) ++moves;
  return moves;
}

ZaResBuf* ZaBagFiler::peek() const { return m_current.get() ? m_current->next().get() : nullptr; }

bool ZaBagFiler::atEOF() {
  // While a point is split, m_current stays on it, so peek() would already show the item after the
  // point and end the fields before y and z were read.
  if (splitPending()) return false;
  ZaResBuf* next = peek();
  if (!next) return true;
  int code = next->restype();
  return code == 0 || code == 100 || code == 101 || code == 1001 || code == zadxf_bagfiler::kXDataSentinel;
}

bool ZaBagFiler::atEndOfObject() {
  if (splitPending()) return false;
  ZaResBuf* next = peek();
  // A chain may hold several records, as for a polyline with its vertices; the group 0 of the next
  // record ends this object just as the end of the chain does.
  return !next || next->restype() == 0;
}

bool ZaBagFiler::atExtendedData() {
  if (splitPending()) return false;
  ZaResBuf* next = peek();
  if (!next) return false;
  if (next->restype() == zadxf_bagfiler::kXDataSentinel) {
    // Stepping onto the sentinel makes both forms end alike: after a true result the first 1001
    // item is the one after m_current, which is where readXData() and readChain() start taking the
    // data.
    nextItem();
    return true;
  }
  return next->restype() == 1001;
}

// A match consumes the marker, so the next nextItem() gives the first field of the subclass. On a
// mismatch nothing moves, and another class name can be tried.
bool ZaBagFiler::atSubclassData(const ZaString& className) {
  ZaResBuf* next = peek();
  if (!next || next->restype() != 100 || next->getString() != className) return false;
  nextItem();
  return true;
}

bool ZaBagFiler::atEmbeddedObjectStart() {
  ZaResBuf* next = peek();
  if (!next || next->restype() != 101) return false;
  nextItem();
  return true;
}

int ZaBagFiler::nextItem() {
  if (!m_current.get()) return zadxf_bagfiler::kEndOfChain;
  // For a point with code 10, step 1 gives 20 and step 2 gives 30. The increment comes after the
  // code is computed, so rdDouble() sees step 2 for y and step 3 for z.
  if (splitPending()) return m_splitCode + 10 * m_splitStep++;
  m_splitStep = 0;
  if (m_pending) {
    m_pending = false;
    return m_current->restype();
  }
  // Moving past the last item leaves m_current null, and further calls keep returning the end
  // code.
  m_current = m_current->next();
  return m_current.get() ? m_current->restype() : zadxf_bagfiler::kEndOfChain;
}

ZaSmartPtr<ZaResBuf> ZaBagFiler::nextRb() {
  nextItem();
  return m_current;
}

void ZaBagFiler::pushBackItem() {
  // The split is forgotten, so a point pushed back is read again from its x.
  m_splitStep = 0;
  // The first item has none before it: the position stays.
  if (m_current.get() == m_head.get()) return;
  // Links run forward only, so the item before is searched from the head. When m_current is
  // already past the end, the search stops on the last item.
  ZaSmartPtr<ZaResBuf> rb = m_head;
  while (rb.get() && rb->next().get() != m_current.get()) rb = rb->next();
  m_current = rb;
}

// Foretells the code the next nextItem() will return, testing in the same order but changing
// nothing; the two must be kept in step.
int ZaBagFiler::currentGroupCode() {
  if (!m_current.get()) return zadxf_bagfiler::kEndOfChain;
  if (splitPending()) return m_splitCode + 10 * m_splitStep;
  if (m_pending) return m_current->restype();
  ZaResBuf* next = peek();
  return next ? next->restype() : zadxf_bagfiler::kEndOfChain;
}

// Every writer goes through here. The first item written to an empty filer becomes the head that
// the finished chain is taken from.
ZaResBuf& ZaBagFiler::append(int code) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  if (m_current.get())
    m_current->setNext(rb.get());
  else if (!m_head.get())
    m_head = rb;
  m_current = rb;
  return *rb;
}

void ZaBagFiler::writeXDataStart() { append(zadxf_bagfiler::kXDataSentinel); }

void ZaBagFiler::writeRb(const ZaResBuf* rb) {
  if (!rb) return;
  ZaResBuf& copy = append(zadxf_bagfiler::kPlaceholderCode);
  copy.copyFrom(rb);
  m_pending = false;
}

// ----- Readers: the current item, without moving -----

void ZaBagFiler::rdString(ZaString& value) {
  // With no current item the caller's variable keeps its value, as in the other readers with an
  // output argument; those that return a value give zero, false or a default-made handle or id.
  if (m_current.get()) value = m_current->getString();
}
bool ZaBagFiler::rdBool() { return m_current.get() && m_current->getBool(); }
std::int8_t ZaBagFiler::rdInt8() { return m_current.get() ? m_current->getInt8() : 0; }
std::int16_t ZaBagFiler::rdInt16() { return m_current.get() ? m_current->getInt16() : 0; }
std::int32_t ZaBagFiler::rdInt32() { return m_current.get() ? m_current->getInt32() : 0; }
std::int64_t ZaBagFiler::rdInt64() { return m_current.get() ? m_current->getInt64() : 0; }
ZaDbHandle ZaBagFiler::rdHandle() { return m_current.get() ? m_current->getHandle() : ZaDbHandle(); }
ZaDbObjectId ZaBagFiler::rdObjectId() { return m_current.get() ? m_current->getObjectId(database()) : ZaDbObjectId(); }
double ZaBagFiler::rdDouble() {
  // Steps 2 and 3 answer from the saved point, since the item itself has only one value for all
  // three reals.
  if (m_splitStep == 2) return m_splitPoint.y;
  if (m_splitStep == 3) return m_splitPoint.z;
  if (!m_current.get()) return 0.0;
  // The R12 form reads a point as three reals: its x now, y and z as the
  // items that follow.
  if (m_version <= ZaDb::kDHL_1009 && ZaDxfCode::_getType(m_current->restype()) == ZaDxfCode::kKindPoint) {
    // Reading x again before the next nextItem() is harmless: it saves the same point and sets
    // step 1 once more.
    m_splitPoint = m_current->getPoint3d();
    m_splitCode = m_current->restype();
    m_splitStep = 1;
    return m_splitPoint.x;
  }
  return m_current->getDouble();
}
void ZaBagFiler::rdPoint2d(ZaGePoint2d& value) {
  if (m_current.get()) value = m_current->getPoint2d();
}
void ZaBagFiler::rdPoint3d(ZaGePoint3d& value) {
  if (m_current.get()) value = m_current->getPoint3d();
}
void ZaBagFiler::rdVector2d(ZaGeVector2d& value) {
  if (m_current.get()) value = m_current->getVector2d();
}
void ZaBagFiler::rdVector3d(ZaGeVector3d& value) {
  if (m_current.get()) value = m_current->getVector3d();
}
void ZaBagFiler::rdScale3d(ZaGeScale3d& value) {
  if (!m_current.get()) return;
  const ZaGePoint3d& p = m_current->getPoint3d();
  value.set(p.x, p.y, p.z);
}
void ZaBagFiler::rdBinaryChunk(ZaBinaryData& value) {
  if (m_current.get()) value = m_current->getBinaryChunk();
}

// ----- Writers: one item each, after the current one -----

void ZaBagFiler::wrString(int code, const ZaString& value) { append(code).setString(value); }
void ZaBagFiler::wrBool(int code, bool value) { append(code).setBool(value); }
void ZaBagFiler::wrInt8(int code, std::int8_t value) { append(code).setInt8(value); }
void ZaBagFiler::wrInt16(int code, std::int16_t value) { append(code).setInt16(value); }
void ZaBagFiler::wrInt32(int code, std::int32_t value) { append(code).setInt32(value); }
void ZaBagFiler::wrInt64(int code, std::int64_t value) { append(code).setInt64(value); }
void ZaBagFiler::wrHandle(int code, const ZaDbHandle& value) { append(code).setHandle(value); }
void ZaBagFiler::wrObjectId(int code, const ZaDbObjectId& value) { append(code).setObjectId(value); }
// The precision argument is ignored here and in the point and vector writers, because the item
// holds the double itself and not its digits.
void ZaBagFiler::wrDouble(int code, double value, int) { append(code).setDouble(value); }
void ZaBagFiler::wrPoint2d(int code, const ZaGePoint2d& value, int) { append(code).setPoint2d(value); }
void ZaBagFiler::wrPoint3d(int code, const ZaGePoint3d& value, int) { append(code).setPoint3d(value); }
void ZaBagFiler::wrVector2d(int code, const ZaGeVector2d& value, int) { append(code).setVector2d(value); }
void ZaBagFiler::wrVector3d(int code, const ZaGeVector3d& value, int) { append(code).setVector3d(value); }
void ZaBagFiler::wrScale3d(int code, const ZaGeScale3d& value, int) {
  // A scale is kept as a point, the form rdScale3d() reads back.
  append(code).setPoint3d(ZaGePoint3d(value.sx, value.sy, value.sz));
}
void ZaBagFiler::wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) {
  ZaBinaryData data;
  data.resize(count);
  // An empty chunk may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (count) std::memcpy(data.asArrayPtr(), bytes, count);
  append(code).setBinaryChunk(data);
}

// ----- Items in their text form (records kept as read) -----

void ZaBagFiler::rdRawItems(ZaDxfRawItems& items) {
  // One chain item gives one text item, except a point, which gives three: code 10 with (1, 2, 3)
  // becomes 10, 20 and 30. A kind not handled below adds nothing.
  if (!m_current.get()) return;
  const ZaResBuf& rb = *m_current;
  int code = rb.restype();
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  auto add = [&](int c, const std::string& text) { items.push_back({std::int16_t(c), text}); };
  if (ZaDxfCode::isTextKind(kind)) return add(code, encodeText(rb.getString()));
  if (ZaDxfCode::isObjectIdKind(kind))
    return add(code, zadxf::handleText(std::uint64_t(rb.getObjectId(database()).getHandle())));
  if (zadxf_bagfiler::isInteger(kind)) return add(code, std::to_string(zadxf_bagfiler::integerOf(rb, kind)));
  switch (kind) {
    case ZaDxfCode::kKindReal: return add(code, zadxf::exactDouble(rb.getDouble()));
    // Angles are radians in the chain and degrees in text, so pi/2 is written as 90; wrRawItem()
    // converts back.
    case ZaDxfCode::kKindAngle: return add(code, zadxf::exactDouble(rb.getDouble() * 180.0 / zadxf::kPi));
    case ZaDxfCode::kKindPoint: {
      const ZaGePoint3d& p = rb.getPoint3d();
      add(code, zadxf::exactDouble(p.x));
      add(code + 10, zadxf::exactDouble(p.y));
      return add(code + 20, zadxf::exactDouble(p.z));
    }
    case ZaDxfCode::kKindBinaryChunk: {
      const ZaBinaryData& bytes = rb.getBinaryChunk();
      return add(code, zadxf::hexEncode(bytes.data(), bytes.size()));
    }
    default: return;
  }
}

void ZaBagFiler::wrRawItem(const ZaDxfRawItem& item) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(item.code);
  const char* text = item.value.c_str();
  if (ZaDxfCode::isTextKind(kind)) return wrString(item.code, decodeText(text, int(item.value.size())));
  if (ZaDxfCode::isObjectIdKind(kind)) return wrObjectId(item.code, idForHandle(ZaDbHandle(text), item.code));
  if (zadxf_bagfiler::isInteger(kind))
    return zadxf_bagfiler::setInteger(append(item.code), kind, zadxf::parseInt64(text));
  switch (kind) {
    case ZaDxfCode::kKindReal:
      // Text items come one coordinate at a time, so a real is first offered to the point before
      // it and gets an item of its own only if it does not belong there.
      if (!zadxf_bagfiler::joinsPoint(m_current.get(), item.code, zaStrToD(text))) wrDouble(item.code, zaStrToD(text));
      return;
    case ZaDxfCode::kKindAngle: return wrDouble(item.code, zaStrToD(text) * zadxf::kPi / 180.0);
    // Opens the point with its x alone. A y or z that never follows stays 0, so 10 and 20 without
    // 30 give a point at z 0.
    case ZaDxfCode::kKindPoint: return wrPoint3d(item.code, ZaGePoint3d(zaStrToD(text), 0.0, 0.0));
    case ZaDxfCode::kKindBinaryChunk: {
      std::vector<std::uint8_t> bytes;
      zadxf::hexDecode(item.value, bytes);
      return wrBinaryChunk(item.code, bytes.data(), std::uint32_t(bytes.size()));
    }
    default: return;
  }
}

/*
 * Files a single result buffer item as a 16-bit group code followed by its value.
 * ZaDxfCode::_getType turns the code into a kind, and that kind alone picks the filer call, on
 * writing and on reading. No kind or length is stored, so writeValue and readValue must stay in
 * step case by case, or everything after the item is read from the wrong position. Links to
 * following items are not filed; a caller with a chain has to walk it.
 */
#include "database/filing/ZaDbResBufFiling.h"

#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_rbfiling {

// The one code of kind kKindNone that carries a value, a colour; both directions test for it
// before treating the item as empty.
constexpr int kColorCode = 5011;

// Without a database on the filer there is nothing to resolve against, so a null id is written and
// the item keeps its place in the stream.
ZaDbObjectId refOf(ZaDbDwgFiler* filer, const ZaResBuf* rb) {
  ZaDbDatabase* db = filer->database();
  return db ? rb->getObjectId(db) : ZaDbObjectId();
}

void writeValue(ZaDbDwgFiler* filer, const ZaResBuf* rb, ZaDxfCode::Type kind) {
  switch (kind) {
    case ZaDxfCode::kKindNone:
      if (rb->restype() == kColorCode) rb->getColor().dwgOut(filer);
      break;
    case ZaDxfCode::kKindName:
    case ZaDxfCode::kKindString:
    case ZaDxfCode::kKindLayerName: filer->wrString(rb->getString()); break;
    case ZaDxfCode::kKindBool: filer->wrBool(rb->getBool()); break;
    case ZaDxfCode::kKindInt8: filer->wrInt8(rb->getInt8()); break;
    case ZaDxfCode::kKindInt16: filer->wrInt16(rb->getInt16()); break;
    case ZaDxfCode::kKindInt32: filer->wrInt32(rb->getInt32()); break;
    case ZaDxfCode::kKindInt64: filer->wrInt64(rb->getInt64()); break;
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle: filer->wrDouble(rb->getDouble()); break;
    case ZaDxfCode::kKindPoint: filer->wrPoint3d(rb->getPoint3d()); break;
    // The length goes first as 32 bits. An empty chunk is just the count 0 with no byte call,
    // which readBinary mirrors.
    case ZaDxfCode::kKindBinaryChunk: {
      const ZaBinaryData& bytes = rb->getBinaryChunk();
      filer->wrInt32(std::int32_t(bytes.length()));
      if (!bytes.isEmpty()) filer->wrBytes(bytes.data(), std::uint32_t(bytes.length()));
      break;
    }
    // Despite its name this kind is filed as a raw handle, not as a typed reference, so writing it
    // needs no database.
    case ZaDxfCode::kKindObjectId: filer->wrDbHandle(rb->getHandle()); break;
    // Plain handles share the soft pointer form; readValue groups the same two kinds.
    case ZaDxfCode::kKindHandle:
    case ZaDxfCode::kKindSoftPointerId: filer->wrSoftPointerId(refOf(filer, rb)); break;
    case ZaDxfCode::kKindHardPointerId: filer->wrHardPointerId(refOf(filer, rb)); break;
    case ZaDxfCode::kKindSoftOwnershipId: filer->wrSoftOwnershipId(refOf(filer, rb)); break;
    case ZaDxfCode::kKindHardOwnershipId: filer->wrHardOwnershipId(refOf(filer, rb)); break;
  }
}

void readNone(ZaDbDwgFiler* filer, ZaResBuf* rb) {
  if (rb->restype() == kColorCode) {
    ZaCmColor color;
    color.dwgIn(filer);
    return rb->setColor(color);
  }
  // Codes from -6 to 0 are accepted with no value read. Any other code without a kind, such as -7,
  // throws, since the length of what follows is unknown.
  if (rb->restype() > 0 || rb->restype() < -6) throw ZaError(eInvalidGroupCode);
}

ZaBinaryData readBinary(ZaDbDwgFiler* filer) {
  const std::int32_t count = filer->rdInt32();
  // The count comes from the stream, so it is checked before it sizes the buffer.
  zadbCheckCount(filer, count, 1);
  ZaBinaryData bytes;
  bytes.resize(ZaBinaryData::size_type(count));
  if (count > 0) filer->rdBytes(bytes.asArrayPtr(), std::uint32_t(count));
  return bytes;
}

// With a database the handle is resolved to an id at once; without one the bare handle is kept in
// the item.
void readRawHandle(ZaDbDwgFiler* filer, ZaResBuf* rb) {
  const ZaDbHandle handle = filer->rdDbHandle();
  ZaDbDatabase* db = filer->database();
  if (db) return rb->setObjectId(db->getZaDbObjectId(handle));
  rb->setHandle(handle);
}

void readValue(ZaDbDwgFiler* filer, ZaResBuf* rb, ZaDxfCode::Type kind) {
  switch (kind) {
    case ZaDxfCode::kKindNone: readNone(filer, rb); break;
    case ZaDxfCode::kKindName:
    case ZaDxfCode::kKindString:
    case ZaDxfCode::kKindLayerName: rb->setString(filer->rdString()); break;
    case ZaDxfCode::kKindBool: rb->setBool(filer->rdBool()); break;
    case ZaDxfCode::kKindInt8: rb->setInt8(filer->rdInt8()); break;
    case ZaDxfCode::kKindInt16: rb->setInt16(filer->rdInt16()); break;
    case ZaDxfCode::kKindInt32: rb->setInt32(filer->rdInt32()); break;
    case ZaDxfCode::kKindInt64: rb->setInt64(filer->rdInt64()); break;
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle: rb->setDouble(filer->rdDouble()); break;
    case ZaDxfCode::kKindPoint: rb->setPoint3d(filer->rdPoint3d()); break;
    case ZaDxfCode::kKindBinaryChunk: rb->setBinaryChunk(readBinary(filer)); break;
    case ZaDxfCode::kKindObjectId: readRawHandle(filer, rb); break;
    case ZaDxfCode::kKindHandle:
    case ZaDxfCode::kKindSoftPointerId: rb->setObjectId(filer->rdSoftPointerId()); break;
    case ZaDxfCode::kKindHardPointerId: rb->setObjectId(filer->rdHardPointerId()); break;
    case ZaDxfCode::kKindSoftOwnershipId: rb->setObjectId(filer->rdSoftOwnershipId()); break;
    case ZaDxfCode::kKindHardOwnershipId: rb->setObjectId(filer->rdHardOwnershipId()); break;
  }
}

}  // namespace zadb_rbfiling

void writeResBuf(ZaDbDwgFiler* filer, const ZaResBuf* rb) {
  // The code is narrowed to 16 bits, so it must fit that range; 5011 does.
  filer->wrInt16(std::int16_t(rb->restype()));
  zadb_rbfiling::writeValue(filer, rb, ZaDxfCode::_getType(rb->restype()));
}

ZaSmartPtr<ZaResBuf> readResBuf(ZaDbDwgFiler* filer) {
  // The code has to be read first, because the kind of the value is taken from it.
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(filer->rdInt16());
  zadb_rbfiling::readValue(filer, rb.get(), ZaDxfCode::_getType(rb->restype()));
  return rb;
}

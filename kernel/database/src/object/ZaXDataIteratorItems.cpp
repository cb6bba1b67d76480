// Extended-data items to and from result buffers and DXF groups.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXDataIterator.h"

namespace {
using K = ZaDxfCode;

// The item buffer holds a layer as a handle, so turning it into a name or back needs a database.
// readItem and writeItem receive theirs as an untyped object and narrow it here once. Null stays
// null, and the two helpers below then give an empty name or a default handle.
ZaSmartPtr<ZaDbDatabase> asDatabase(ZaRxObject* database) {
  // A non-null object of another class throws ZaError_NotThatKindOfClass.
  return database ? ZaSmartPtr<ZaDbDatabase>(database) : ZaSmartPtr<ZaDbDatabase>();
}

// Goes from handle to object ID to name. Without a database the result is empty, which dxfOutItem
// takes as the sign to write no group.
ZaString layerName(ZaDbDatabase* db, const ZaDbHandle& handle) {
  return db ? db->layerNameOf(db->getZaDbObjectId(handle)) : ZaString();
}

// The reverse of layerName. Without a database the name cannot be resolved, and a default handle
// goes into the buffer in its place.
ZaDbHandle layerHandle(ZaDbDatabase* db, const ZaString& name) {
  return db ? db->layerIdOf(name).getHandle() : ZaDbHandle();
}
}  // namespace

// Copies the current item into a new result buffer with the same group code, then steps to the
// next item. The kind of the code picks both the getter and the setter, so the two calls of a
// branch must agree on the value type.
ZaSmartPtr<ZaResBuf> ZaXDataIterator::readItem(ZaRxObject* database) {
  ZaSmartPtr<ZaDbDatabase> db = asDatabase(database);
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(curRestype());
  ZaDxfCode::Type kind = m_pImpl->type();
  // With the flag set, a layer item yields its handle as text and needs no database: an item
  // holding handle 10 gives the string "10" instead of the layer's name.
  if (kind == K::kKindLayerName && m_pImpl->isTreatLayerNameAsHandle()) kind = K::kKindHandle;
  if (K::isObjectIdKind(kind)) {
    // Object ID kinds travel as a handle value, unlike kKindHandle below, which travels as text.
    rb->setHandle(getHandle());
  } else {
    switch (kind) {
      case K::kKindNone:
        // Nothing after an item without a size can be found: stop here.
        m_pImpl->setPosition(m_pImpl->bufferSize());
        // Returns before next(), since there is no size to step by. The caller gets a buffer with
        // a group code and no value, and the iterator is at its end.
        return rb;
      case K::kKindName:
      case K::kKindString: rb->setString(getString()); break;
      case K::kKindBool: rb->setBool(getBool()); break;
      case K::kKindInt8: rb->setInt8(getInt8()); break;
      case K::kKindInt16: rb->setInt16(getInt16()); break;
      case K::kKindInt32: rb->setInt32(getInt32()); break;
      case K::kKindInt64: rb->setInt64(getInt64()); break;
      case K::kKindReal:
      case K::kKindAngle: rb->setDouble(getDouble()); break;
      case K::kKindPoint: {
        ZaGePoint3d p;
        getPoint3d(p);
        rb->setPoint3d(p);
        break;
      }
      case K::kKindBinaryChunk: {
        ZaBinaryData bytes;
        getBinaryChunk(bytes);
        rb->setBinaryChunk(bytes);
        break;
      }
      case K::kKindHandle: rb->setString(getHandle().ascii()); break;
      case K::kKindLayerName: rb->setString(layerName(db, getHandle())); break;
      default: break;
    }
  }
  // The getters leave the position alone, so the one step comes here, after the value has been
  // read.
  next();
  return rb;
}

// The counterpart of readItem: stores the value of a result buffer at the current position under
// the buffer's own group code, then steps past it. It reads rb without a check, so rb must not be
// null.
void ZaXDataIterator::writeItem(const ZaResBuf* rb, ZaRxObject* database) {
  ZaSmartPtr<ZaDbDatabase> db = asDatabase(database);
  int code = rb->restype();
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  // Has to match the same test in readItem. If just one side treated the layer as a handle, handle
  // text would be looked up as a layer name, or a name parsed as a handle.
  if (kind == K::kKindLayerName && m_pImpl->isTreatLayerNameAsHandle()) kind = K::kKindHandle;
  if (K::isObjectIdKind(kind)) {
    setHandle(code, rb->getHandle());
  } else {
    switch (kind) {
      // Nothing is written for a code without a kind, and the position stays where it was.
      case K::kKindNone: return;
      case K::kKindName:
      case K::kKindString: setString(code, rb->getString()); break;
      case K::kKindBool: setBool(code, rb->getBool()); break;
      case K::kKindInt8: setInt8(code, rb->getInt8()); break;
      case K::kKindInt16: setInt16(code, rb->getInt16()); break;
      case K::kKindInt32: setInt32(code, rb->getInt32()); break;
      case K::kKindInt64: setInt64(code, rb->getInt64()); break;
      case K::kKindReal:
      case K::kKindAngle: setDouble(code, rb->getDouble()); break;
      case K::kKindPoint: setPoint3d(code, rb->getPoint3d()); break;
      case K::kKindBinaryChunk: setBinaryChunk(code, rb->getBinaryChunk()); break;
      case K::kKindHandle: setHandle(code, ZaDbHandle(rb->getString())); break;
      case K::kKindLayerName: setHandle(code, layerHandle(db, rb->getString())); break;
      default: break;
    }
  }
  next();
}

// Moves one group from the filer straight into the buffer, without a result buffer between. True
// means that an item was stored and stepped past, so a caller can loop on the result.
bool ZaXDataIterator::dxfInItem(ZaDbDxfFiler* filer) {
  int code = filer->nextItem();
  // Extended data uses group codes from 1000 up, so a lower code, such as the 0 that starts the
  // next object, ends the run.
  if (code <= 999) return false;
  switch (ZaDxfCode::_getType(code)) {
    case K::kKindName:
    case K::kKindString: setString(code, filer->rdString()); break;
    case K::kKindBool: setBool(code, filer->rdBool()); break;
    case K::kKindInt8: setInt8(code, filer->rdInt8()); break;
    case K::kKindInt16: setInt16(code, filer->rdInt16()); break;
    case K::kKindInt32: setInt32(code, filer->rdInt32()); break;
    case K::kKindInt64: setInt64(code, filer->rdInt64()); break;
    case K::kKindReal: setDouble(code, filer->rdDouble()); break;
    case K::kKindAngle: setAngle(code, filer->rdAngle()); break;
    case K::kKindPoint: {
      ZaGePoint3d p;
      filer->rdPoint3d(p);
      setPoint3d(code, p);
      break;
    }
    case K::kKindBinaryChunk: {
      ZaBinaryData bytes;
      filer->rdBinaryChunk(bytes);
      setBinaryChunk(code, bytes);
      break;
    }
    case K::kKindHandle: setHandle(code, filer->rdHandle()); break;
    case K::kKindLayerName: {
      ZaString name = filer->rdString();
      // DXF carries the layer by name but the buffer keeps a handle, so the name is resolved at
      // once against the filer's database.
      setHandle(code, layerHandle(filer->database(), name));
      break;
    }
    default: return false;
  }
  next();
  return true;
}

bool ZaXDataIterator::dxfOutItem(ZaDbDxfFiler* filer) {
  int code = curRestype();
  switch (m_pImpl->type()) {
    case K::kKindName: filer->wrName(code, getString()); break;
    case K::kKindString: filer->wrString(code, getString()); break;
    case K::kKindBool: filer->wrBool(code, getBool()); break;
    case K::kKindInt8: filer->wrInt8(code, getInt8()); break;
    case K::kKindInt16: filer->wrInt16(code, getInt16()); break;
    case K::kKindInt32: filer->wrInt32(code, getInt32()); break;
    case K::kKindInt64: filer->wrInt64(code, getInt64()); break;
    case K::kKindReal: filer->wrDouble(code, getDouble(), -1); break;
    case K::kKindAngle: filer->wrAngle(code, getDouble(), -1); break;
    case K::kKindPoint: {
      ZaGePoint3d p;
      getPoint3d(p);
      filer->wrPoint3d(code, p, -1);
      break;
    }
    case K::kKindBinaryChunk: {
      ZaBinaryData bytes;
      getBinaryChunk(bytes);
      filer->wrBinaryChunk(code, bytes);
      break;
    }
    case K::kKindHandle: filer->wrHandle(code, getHandle()); break;
    case K::kKindLayerName: {
      ZaString name = layerName(filer->database(), getHandle());
      // A handle that gives no name leaves no group in the output, yet the item still counts as
      // handled: it is stepped past and the result is true.
      if (!name.isEmpty()) filer->wrString(code, name);
      break;
    }
    // The position stays on the item here, so a caller that loops until the end of the data must
    // also stop on false.
    default: return false;
  }
  next();
  return true;
}

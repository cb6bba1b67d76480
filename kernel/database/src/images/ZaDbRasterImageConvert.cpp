// The raster image across file versions, audit and cloning: the inverted
// clip carried through files that cannot hold it, the audit of its
// boundary and reactor, and the deep clone that keeps the clone's reactor
// on the definition.
//
// Saving an image clipped outside a square to R2007 with SAVEROUNDTRIP
// writes the normal clip that shows the same area (frame minus square,
// joined by a zero-width cut) and, in the extension dictionary, the xrecord
//   102 "ZEVU_INVERTEDCLIP_ROUNDTRIP"          10 (x, y) ... the square
//   102 "ZEVU_INVERTEDCLIP_ROUNDTRIP_COMPARE"  10 (x, y) ... the cut polygon
// A later load that finds the cut polygon unchanged takes the square back.
#include <algorithm>

#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_rasterimage_convert {
namespace lit = ZaDbFileLiterals::RasterImage;

bool saveRoundTrip(const ZaDbObject* object) { return zadbSaveRoundTrip(object->database()); }

void append(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, const ZaSmartPtr<ZaResBuf>& rb) {
  if (tail) tail->setNext(rb.get());
  else head = rb;
  tail = rb;
}

void appendMarker(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, const wchar_t* marker) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(102);
  rb->setString(marker);
  append(head, tail, rb);
}

void appendPoints(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, const ZaArray<ZaGePoint2d>& points) {
  for (const ZaGePoint2d& p : points) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(10);
    rb->setPoint2d(p);
    append(head, tail, rb);
  }
}

bool isMarker(const ZaSmartPtr<ZaResBuf>& rb, const wchar_t* marker) {
  return rb && rb->restype() == 102 && rb->getString() == ZaString(marker);
}

/// The original boundary the xrecord keeps; empty when the chain is not
/// the round trip's or its comparison list differs from `loaded`.
ZaArray<ZaGePoint2d> originalBoundary(ZaSmartPtr<ZaResBuf> rb, const ZaArray<ZaGePoint2d>& loaded) {
  ZaArray<ZaGePoint2d> original;
  if (!isMarker(rb, lit::kInvertedClipMarker)) return original;
  original.reserve(loaded.size());
  for (rb = rb->next(); rb && rb->restype() == 10; rb = rb->next()) original.push_back(rb->getPoint2d());
  if (!isMarker(rb, lit::kInvertedClipCompareMarker)) return original;
  std::size_t i = 0;
  for (rb = rb->next(); rb && rb->restype() == 10; rb = rb->next(), ++i) {
    if (i >= loaded.size() || !rb->getPoint2d().isEqualTo(loaded[i])) return {};
  }
  return i == loaded.size() ? original : ZaArray<ZaGePoint2d>();
}

ZaString formatted(const wchar_t* format, int value) {
  ZaString out;
  out.format(format, value);
  return out;
}
}  // namespace zadb_rasterimage_convert

void ZaDbRasterImageImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_rasterimage_convert;
  if (version <= ZaDb::kDHL_1009) {
    object->erase(true);
    return ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  }
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  if (version < ZaDb::kDHL_1010 || version > ZaDb::kDHL_1021 || !m_clipInverted || !saveRoundTrip(object)) return;
  if (m_invertedClipCache.size() < 2) convertInvertedClip(m_invertedClipCache);
  if (m_invertedClipCache.size() < 2) return;
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(lit::kRoundTripXrecord);
  ZaSmartPtr<ZaResBuf> head, tail;
  appendMarker(head, tail, lit::kInvertedClipMarker);
  appendPoints(head, tail, closedBoundary());
  appendMarker(head, tail, lit::kInvertedClipCompareMarker);
  appendPoints(head, tail, m_invertedClipCache);
  // Through the entity, so that classes derived from the image see it.
  auto* image = static_cast<ZaDbRasterImage*>(object);
  const ZaArray<ZaGePoint2d> converted = m_invertedClipCache;
  image->setClipBoundary(converted);
  image->setClipInverted(false);
  if (xrec) xrec->setFromRbChain(head.get());
}

void ZaDbRasterImageImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_rasterimage_convert;
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  verifyClipBoundary();
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(lit::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xrec) return;
  const ZaArray<ZaGePoint2d> original = originalBoundary(xrec->rbChain(object->database()), m_clipBoundary);
  if (!original.isEmpty()) {
    m_invertedClipCache = m_clipBoundary;
    m_clipBoundary = original;
    m_clipInverted = true;
  }
  dict->remove(lit::kRoundTripXrecord);
  xrec->erase(true);
  xrec.release();
  dict.release();
  object->releaseExtensionDictionary();
}

void ZaDbRasterImageImpl::audit(ZaAuditInfo* info) {
  using zadb_rasterimage_convert::formatted;
  ZaDbEntityImpl::audit(info);
  ZaSmartPtr<ZaDbObject> self = objectId().openObject(ZaDb::kForRead);
  const bool fix = info->fixErrors();
  int errors = 0;
  if (m_clipBoundary.size() < 2) {
    ++errors;
    info->printError(self.get(), formatted(L"Number of points in clipping boundary %d", int(m_clipBoundary.size())),
                     formatted(L"Not >= %d", 2), L"Set to Default");
    if (fix) setClipBoundaryToWholeImage();
  }
  if (!m_reactorId.isNull()) {
    ZaSmartPtr<ZaDbObject> reactor = m_reactorId.openObject(ZaDb::kForRead);
    if (!ZaDbRasterImageDefReactor::cast(reactor.get())) {
      ++errors;
      const ZaString name = reactor ? zaDbGetObjectName(reactor.get()) : zaDbGetObjectIdName(m_reactorId);
      info->printError(self.get(), ZaString(L"An image entity's reactor \"") + name + L"\"", L"Invalid",
                       L"Set to Null");
      if (fix) m_reactorId = ZaDbObjectId();
    }
  }
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fix) info->errorsFixed(errors);
}

ZaSmartPtr<ZaDbObject> ZaDbRasterImage::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  ZaSmartPtr<ZaDbObject> clone = ZaDbImage::subDeepClone(mapping, owner, primary);
  ZaSmartPtr<ZaDbRasterImage> image = ZaDbRasterImage::cast(clone.get());
  if (!image || image->imageImpl()->m_reactorId.isNull()) return clone;
  // The clone's ids still name the source's objects: its definition is the
  // source's, its reactor id the key of the reactor's clone.
  ZaSmartPtr<ZaDbObject> def = image->imageImpl()->m_imageDefId.openObject(ZaDb::kForWrite);
  ZaDbIdPair pair(image->imageImpl()->m_reactorId);
  if (def && mapping.compute(pair) && !pair.value().isNull()) def->addPersistentReactor(pair.value());
  return clone;
}

// The host's preview device: a snapshot of the view that already shows the
// drawing's active viewport, when there is one.
#include "database/database/ThumbnailExtractionDevice.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbObject.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"

namespace zadb_hostthumb {
/// The graphics view showing the active viewport of `db`; null without one.
ZaGsView* activeView(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> viewport;
  if (db->activeViewportId().openObject(viewport, ZaDb::kForRead, false) != eOk || !viewport) return nullptr;
  ZaDbAbstractViewportData* data = ZaDbAbstractViewportData::cast(viewport.get());
  return data ? data->gsView(viewport.get()) : nullptr;
}

/// The device's output rectangle cut to a square about its centre.
ZaGsDCRect squareOf(const ZaGsDevice& device) {
  ZaGsDCRect rect;
  device.getSize(rect);
  if (rect.m_minY > rect.m_maxX) {
    const std::int64_t d = (rect.m_minY - rect.m_maxX) >> 1;
    rect.m_maxY += d;
    rect.m_minY -= d;
  } else {
    const std::int64_t d = (rect.m_maxX - rect.m_minY) >> 1;
    rect.m_minX += d;
    rect.m_maxX -= d;
  }
  return rect;
}

ZaSmartPtr<ZaGsDevice> snapshotDevice(ZaDbDatabase* db) {
  ZaGsView* view = activeView(db);
  ZaGsDevice* device = view ? view->device() : nullptr;
  if (!device) return {};
  ZaSmartPtr<ZaGiRasterImage> image;
  device->getSnapShot(image, squareOf(*device));
  if (!image || !image->pixelWidth() || !image->pixelHeight()) return {};
  return ZaSmartPtr<ZaGsDevice>(ThumbnailExtractionDevice::createObject(image.get()).get());
}
}  // namespace zadb_hostthumb

ZaSmartPtr<ZaGsDevice> ZaDbHostAppServices::gsBitmapDevice(ZaRxObject* pViewObj, ZaRxObject* pDb,
                                                          std::uint32_t flags) {
  if ((flags & kThumbnailDeviceFlag) && pDb) {
    ZaDbDatabase* db = ZaDbDatabase::cast(pDb);
    if (!db) throw ZaError_NotThatKindOfClass(pDb->isA(), ZaDbDatabase::desc());
    if (ZaSmartPtr<ZaGsDevice> device = zadb_hostthumb::snapshotDevice(db)) return device;
  }
  return ZaDbBaseHostAppServices::gsBitmapDevice(pViewObj, pDb, flags);
}

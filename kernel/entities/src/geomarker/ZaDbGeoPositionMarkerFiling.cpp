// Filing of the position marker: its DWG fields and its DXF record, each
// carrying the label's own MText record inside the marker's.
#include "entities/geomarker/ZaDbGeoPositionMarker.h"

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"

namespace glit = ZaDbFileLiterals::GeoMarker;

namespace {
/// The label filed with the marker's attachment, given back its own after.
template <class Write>
void withMarkerAttachment(const ZaDbGeoPositionMarkerImpl* r, Write write) {
  // The label is dereferenced at once, so callers must have checked that there is one.
  ZaDbMText* text = r->m_mtext.get();
  const ZaDbMText::AttachmentPoint kept = text->attachment();
  // The marker's alignment is zero-based and the attachment is not: type 0 is filed as attachment
  // 1. Both readers subtract the 1 again.
  text->setAttachment(ZaDbMText::AttachmentPoint(r->m_textAlignmentType + 1));
  write(text);
  text->setAttachment(kept);
}

/// A new label that knows the marker's database but is not in it.
ZaSmartPtr<ZaDbMText> newLabel(ZaDbDatabase* db) {
  // The smart pointer takes over the reference the new object starts with, instead of adding
  // another.
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  if (db) ZaDbSystemInternals::getImpl(text.get())->setDatabase(db);
  return text;
}
}  // namespace

ZaResult ZaDbGeoPositionMarker::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbGeoPositionMarkerImpl* r = markerImpl();
  // The reads must match dwgOutFields one for one. This integer and the byte further down are
  // discarded, but skipping either would shift every later field.
  filer->rdInt32();
  r->m_position = filer->rdPoint3d();
  r->m_radius = filer->rdDouble();
  r->m_notes = filer->rdString();
  r->m_landingGap = filer->rdDouble();
  r->m_enableFrameText = filer->rdBool();
  filer->rdInt8();
  // This flag says whether a label record follows; when it is false, a label held from before is
  // dropped.
  if (!filer->rdBool()) {
    r->m_mtext = nullptr;
    return eOk;
  }
  // The marker may not belong to a database yet while it is being read, so the filer's database is
  // the fallback.
  ZaSmartPtr<ZaDbMText> text = newLabel(database() ? database() : filer->database());
  const ZaResult label = text->dwgInFields(filer);
  if (label != eOk) return label;
  // The label is taken only after its whole record has been read, so a failure above leaves the
  // previous one in place.
  r->m_mtext = text;
  // Undoes the shift made on writing: attachment 5 gives type 4.
  r->m_textAlignmentType = std::int32_t(text->attachment()) - 1;
  return eOk;
}

ZaResult ZaDbGeoPositionMarker::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbGeoPositionMarkerImpl* r = markerImpl();
  // A constant zero that holds the slot the reader skips, as does the byte below.
  filer->wrInt32(0);
  filer->wrPoint3d(r->m_position);
  filer->wrDouble(r->m_radius);
  filer->wrString(r->m_notes);
  filer->wrDouble(r->m_landingGap);
  filer->wrBool(r->m_enableFrameText);
  filer->wrInt8(0);
  filer->wrBool(bool(r->m_mtext));
  // The label's fields follow the flag directly in the same filer, under the marker's alignment.
  if (r->m_mtext) withMarkerAttachment(r, [&](ZaDbMText* text) { text->dwgOutFields(filer); });
  return eOk;
}

ZaResult ZaDbGeoPositionMarker::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbGeoPositionMarkerImpl* r = markerImpl();
  // Groups 40 and 290 both occur twice in this record, so only their order tells radius from gap
  // and frame flag from label flag. A change here needs the same change in kOrder and in the
  // switch of dxfInFields.
  filer->wrSubclassMarker(glit::kClassName);
  filer->wrInt32(90, 0);
  filer->wrPoint3d(10, r->m_position);
  filer->wrDouble(40, r->m_radius);
  filer->wrString(1, r->m_notes);
  filer->wrDouble(40, r->m_landingGap);
  filer->wrBool(290, r->m_enableFrameText);
  filer->wrInt8(280, 0);
  filer->wrBool(290, bool(r->m_mtext));
  if (!r->m_mtext) return eOk;
  // The start mark separates the label's groups from the marker's, since an MText record uses some
  // of the same codes.
  filer->wrEmbeddedObjectStart();
  withMarkerAttachment(r, [&](ZaDbMText* text) { text->dxfOutFields(filer); });
  return eOk;
}

ZaResult ZaDbGeoPositionMarker::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(glit::kClassName)) return eMakeMeProxy;
  ZaDbGeoPositionMarkerImpl* r = markerImpl();
  // The record is read in its one order; any other is not this class's.
  static constexpr int kOrder[] = {90, 10, 40, 1, 40, 290, 280, 290};
  bool hasLabel = false;
  for (int step = 0; step < 8; ++step) {
    // The end tests come before nextItem, so nothing is fetched past the record. The step, not the
    // code, picks the field: the 40 at step 2 is the radius and the 40 at step 4 the gap. A
    // missing or misplaced group gives eMakeMeProxy.
    if (filer->atEOF() || filer->atEndOfObject() || filer->nextItem() != kOrder[step]) return eMakeMeProxy;
    switch (step) {
      case 1: filer->rdPoint3d(r->m_position); break;
      case 2: r->m_radius = filer->rdDouble(); break;
      case 3: r->m_notes = filer->rdString(); break;
      case 4: r->m_landingGap = filer->rdDouble(); break;
      case 5: r->m_enableFrameText = filer->rdBool(); break;
      case 7: hasLabel = filer->rdBool(); break;
      default: filer->rdInt32(); break;  // groups 90 and 280 carry nothing
    }
  }
  if (!hasLabel) {
    r->m_mtext = nullptr;
    return eOk;
  }
  // The flag promised a label, so a record without the start mark is refused as well.
  if (!filer->atEmbeddedObjectStart()) return eMakeMeProxy;
  ZaSmartPtr<ZaDbMText> text = newLabel(nullptr);
  // Defaults go in before the read, so that properties the label's record leaves out keep them.
  if (database()) text->setDatabaseDefaults(database(), false);
  const ZaResult label = text->dxfInFields(filer);
  if (label != eOk) return label;
  r->m_mtext = text;
  // As in dwgInFields, the marker's alignment is recovered from the label.
  r->m_textAlignmentType = std::int32_t(text->attachment()) - 1;
  return eOk;
}

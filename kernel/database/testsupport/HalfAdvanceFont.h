// A font for tests that need text boxes without font files: every
// character advances half the height and inks a stroke from the base
// line's start up to the height over its advance; 1 above the base line
// and 0.2 below. A shape font, or with `trueType` a TrueType one.
#pragma once

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/ZaFont.h"

class HalfAdvanceFont : public ZaFont {
 public:
  bool trueType = false;
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    draw->rawGeometry().polyline(2, stroke);
    return a.set(0.5, 0.0), eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiConveyorGeometry* geom, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    geom->polylineProc(2, stroke, nullptr, nullptr, -1);
    return a.set(0.5, 0.0), eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    a.set(0.5, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  bool isShxFont() const override { return !trueType; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

/// A text style added to `db` that draws with a new half-advance font,
/// handed out through `font` when asked.
inline ZaDbObjectId halfAdvanceStyle(ZaDbDatabase* db, HalfAdvanceFont** font = nullptr) {
  ZaSmartPtr<ZaFont> owned = ZaRxObjectImpl<HalfAdvanceFont, ZaFont>::createObject();
  if (font) *font = static_cast<HalfAdvanceFont*>(owned.get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  auto* impl = static_cast<ZaDbTextStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(rec.get()));
  impl->m_style.setFontObjects(owned.get(), nullptr);
  impl->m_style.setPreLoaded(true);
  return db->addZaDbObject(rec.get());
}

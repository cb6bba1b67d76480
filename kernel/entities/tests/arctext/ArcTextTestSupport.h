// Helpers of the arc-aligned text tests: the runtime with the class and
// the DWG loaders, a new drawing, a sample text, and a font whose every
// character advances 0.8 of the height and inks from 0.1 to 0.7 of it,
// handed out by font services for every style.
#pragma once

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/arctext/ZaDbArcAlignedText.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/testsupport/ZaTestSupport.h"

struct ArcTextRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbArcAlignedText> arcText;
};

/// A new drawing with its standard records.
struct ArcTextDrawing {
  ArcTextRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ArcTextDrawing() { db->initialize(); }
  ZaDbObjectId add(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
};

/// The entities module's services (explode, older saves) without its class
/// registration, for the scope.
struct ArcTextServicesModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};
struct ArcTextServices {
  ArcTextServices() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<ArcTextServicesModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
  }
  ~ArcTextServices() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  ArcTextServices(const ArcTextServices&) = delete;
  ArcTextServices& operator=(const ArcTextServices&) = delete;
};

/// A text with every field away from its default.
inline ZaSmartPtr<ZaDbArcAlignedText> arcTextSample() {
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  t->setTextString(L"Arc \x00e9t\x00e9");
  t->setCenter(ZaGePoint3d(1, 2, 3));
  t->setNormal(ZaGeVector3d(0, 0.6, 0.8));
  t->setRadius(12.5);
  t->setStartAngle(0.25);
  t->setEndAngle(2.75);
  t->setOffsetFromArc(0.75);
  t->setRightOffset(0.5);
  t->setLeftOffset(0.375);
  t->setTextSize(1.5);
  t->setXScale(0.875);
  t->setCharSpacing(0.125);
  t->reverseCharOrder(true);
  t->setWizardFlag(true);
  t->setAlignment(kArcTextCenter);
  t->setTextPosition(kArcTextInside);
  t->setTextDirection(kArcTextTopsInward);
  t->setFont(L"Sans", true, false, 161, 34);
  t->setUnderlined(true);
  return t;
}

/// Every character inks from (0.1, 0) to (0.7, 1) (a blank inks nothing)
/// and advances 0.8; the underline lies 0.2 of the height below the base
/// line. `drawn` counts the characters drawn (measuring draws them too).
class ArcTextFont : public ZaFont {
 public:
  bool shx = false;
  int drawn = 0;
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    ++drawn;
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0.1, 0, 0), ZaGePoint3d(0.7, 1, 0)};
    if (c != L' ') draw->rawGeometry().polyline(2, stroke);
    a.set(0.8, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiConveyorGeometry* geom, ZaTextProperties&) override {
    ++drawn;
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0.1, 0, 0), ZaGePoint3d(0.7, 1, 0)};
    if (c != L' ') geom->polylineProc(2, stroke, nullptr, nullptr, -1);
    a.set(0.8, 0.0);
    return eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    a.set(0.8, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.0; }
  double getUnderlinePos(double height) const override { return -0.2 * height; }
  bool isShxFont() const override { return shx; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

/// Font services that give every style the test font, registered for the
/// scope.
class ArcTextFontServices : public ZaFontServices {
 public:
  ZaFont* font = nullptr;
  ZaSmartPtr<ZaFont> defaultFont() const override { return {}; }
  void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject*) const override { style.setFontObjects(font, nullptr); }
  ZaString getFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override { return {}; }
  ZaString getBigFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override { return {}; }
};

struct ArcTextFonts {
  ZaStaticRxObject<ArcTextFont> font;
  ZaStaticRxObject<ArcTextFontServices> services;
  ZaRxObjectPtr before = zarxSysRegistry()->getAt(strFONTSERV);
  ArcTextFonts() {
    services.font = &font;
    zarxSysRegistry()->putAt(strFONTSERV, &services);
  }
  ~ArcTextFonts() {
    if (before) zarxSysRegistry()->putAt(strFONTSERV, before.get());
    else zarxSysRegistry()->remove(strFONTSERV);
  }
  ArcTextFonts(const ArcTextFonts&) = delete;
  ArcTextFonts& operator=(const ArcTextFonts&) = delete;
};

/// The fields a filing keeps, as text for comparing.
inline std::string arcTextFields(const ZaDbArcAlignedText& t) {
  ZaString face;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  t.font(face, bold, italic, charset, pitch);
  char buf[1024];
  const ZaGePoint3d c = t.center();
  const ZaGeVector3d n = t.normal();
  const std::wstring text(t.textString().c_str());
  std::string narrow;
  for (wchar_t ch : text) narrow += ch < 128 ? char(ch) : '?';
  std::snprintf(buf, sizeof buf,
                "text=%s c=(%.9g,%.9g,%.9g) n=(%.9g,%.9g,%.9g) r=%.9g a=%.9g..%.9g off=%.9g right=%.9g left=%.9g "
                "size=%.9g x=%.9g sp=%.9g rev=%d wiz=%d al=%d pos=%d dir=%d ul=%d shx=%d face=%ls b=%d i=%d cs=%d pf=%d "
                "big=%ls",
                narrow.c_str(), c.x, c.y, c.z, n.x, n.y, n.z, t.radius(), t.startAngle(), t.endAngle(),
                t.offsetFromArc(), t.rightOffset(), t.leftOffset(), t.textSize(), t.xScale(), t.charSpacing(),
                t.isReversedCharOrder(), t.wizardFlag(), int(t.alignment()), int(t.textPosition()),
                int(t.textDirection()), t.isUnderlined(), t.isShxFont(), face.c_str(), bold, italic, charset, pitch,
                t.bigFontFileName().c_str());
  return buf;
}

// Test support of the system variables: a runtime with the classes a new
// drawing needs and the variable dictionary, and result-buffer makers.
#pragma once

#include <functional>
#include <string>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_sysvar_support {

// Sets up the run-time classes and the variable dictionary that system-variable tests need, and
// builds the result buffers they pass as values. The runtime works by construction order: the
// `CoreRuntime` base comes first, then the members from top to bottom, and the constructor body
// fills the dictionary last. Teardown runs the other way, so a class that relies on another must
// be declared after it. The `rb...` makers don't touch the runtime object; they go through `rbOf`,
// which creates a buffer for a group code and lets a callback store the value.
struct SysVarRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  // The scale list and CANNOSCALE.
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  // The current viewport's variables reach it through its view protocol.
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  ScopedRxClass<ZaDbAbstractViewportData> viewportData;
  // The frame settings objects of IMAGEFRAME and WIPEOUTFRAME.
  ScopedRxClass<ZaDbRasterVariables> rasterVariables;
  ScopedRxClass<ZaDbWipeoutVariables> wipeoutVariables;
  // Declared after `drawing`, which holds the host services classes, so the host is built after
  // them and destroyed before them.
  ZaStaticRxObject<ZaDbHostAppServices> host;
  // Registered once by the outermost runtime.
  bool ownsViewRecordPE = ZaDbAbstractViewportDataForAbstractViewTabRec::desc() == nullptr;
  SysVarRuntime() {
    // The flag was computed before this body ran, so it still tells whether the descriptor existed
    // beforehand. A nested runtime finds it non-null and leaves both registration and removal to
    // the outer one.
    if (ownsViewRecordPE) zaDbRegisterViewRecordViewPE();
    zadbInitSysVarDict();
  }
  ~SysVarRuntime() {
    // The body runs before the members are destroyed, so the class holders are still alive during
    // both calls.
    zadbUninitSysVarDict();
    if (ownsViewRecordPE) zaDbUnregisterViewRecordViewPE();
  }
};

// `fill` runs once, before returning, and must not be empty, since calling an empty
// `std::function` throws. Its setter has to suit the type that `code` stands for.
inline ZaSmartPtr<ZaResBuf> rbOf(int code, const std::function<void(ZaResBuf&)>& fill) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  fill(*rb);
  return rb;
}
// `v` is narrowed to 16 bits: 40000 is stored as -25536.
inline ZaSmartPtr<ZaResBuf> rbInt16(int code, int v) {
  return rbOf(code, [v](ZaResBuf& r) { r.setInt16(std::int16_t(v)); });
}
// `v` is narrowed to 8 bits, so 200 is stored as -56.
inline ZaSmartPtr<ZaResBuf> rbInt8(int v) {
  return rbOf(280, [v](ZaResBuf& r) { r.setInt8(std::int8_t(v)); });
}
inline ZaSmartPtr<ZaResBuf> rbReal(int code, double v) {
  return rbOf(code, [v](ZaResBuf& r) { r.setDouble(v); });
}
inline ZaSmartPtr<ZaResBuf> rbText(const wchar_t* v) {
  return rbOf(5005, [v](ZaResBuf& r) { r.setString(v); });
}
// An `index` of 0 means none was given: the colour stays as `m` alone makes it, so index 0 can't
// be set explicitly here.
inline ZaSmartPtr<ZaResBuf> rbColor(ZaCmEntityColor::ColorMethod m, int index = 0) {
  return rbOf(5011, [m, index](ZaResBuf& r) {
    ZaCmColor c(m);
    if (index) c.setColorIndex(std::int16_t(index));
    r.setColor(c);
  });
}
inline ZaSmartPtr<ZaResBuf> rbPoint(int code, double x, double y) {
  return rbOf(code, [x, y](ZaResBuf& r) { r.setPoint3d(ZaGePoint3d(x, y, 0)); });
}
inline ZaSmartPtr<ZaResBuf> rbId(const ZaDbObjectId& id) {
  return rbOf(330, [id](ZaResBuf& r) { r.setObjectId(id); });
}

// Keeps only the low byte of each character, so it suits ASCII text; U+0141 would come out as "A"
// (0x41).
inline std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
  return out;
}

}  // namespace zatest_sysvar_support

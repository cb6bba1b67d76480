// The entities module, "KV_DbEntities.qx": it registers the curve base,
// the curve extension class and the curve, face, solid and trace entities,
// and removes them again in reverse order; it loads the reactive text
// module "RText.qx" while it is loaded.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "runtime/text/ZaString.h"

/// TODO-INTEGRATION: waits for the module's other classes (multileaders,
/// fields, raster images and wipeouts, 3D solids), with their DWG
/// class map bindings and protocol extensions, and for multi-threaded
/// drawing (the thread-counter reactor).
class ZaDbEntitiesModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  /// Registers the classes in order; a failure takes back those registered
  /// before it and rethrows.
  void initApp() override;
  void uninitApp() override;
  /// `zadbEvaluateFields` over the whole drawing, children first.
  ZaResult evaluateFields(ZaDbDatabase* db, int context) override;
  /// Block references: the block's entities under the block transform
  /// (attribute definitions included), each a transformed copy or its
  /// pieces placed; eCannotScaleNonUniformly, and no pieces, when one
  /// cannot be placed (src/ZaDbEntitiesExplode.cpp). Other entities
  /// through the explode vectorizer (`exExplode`).
  ZaResult Explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) override;
  /// The block's entities without variable attribute definitions, then
  /// the visible attributes as text.
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference* ref, ZaArray<ZaRxObjectPtr>& pieces) override;
  /// Through the viewport geometry explode vectorizer.
  ZaResult ExplodeViewportGeometry(const ZaDbViewport* viewport, const ZaArray<ZaRxClass*>& ignoreClipping,
                                   ZaArray<ZaRxObjectPtr>& pieces) override;
  /// Through the R12 explode vectorizer.
  void ExplodeAsR12(const ZaDbEntity* entity, const ZaGeDoubleArray& deviations,
                    ZaArray<ZaRxObjectPtr>& pieces) override;
  /// The whole-drawing audit (`exAuditDatabase`).
  void AuditDatabase(ZaDbDatabase* db, ZaAuditInfo* info) override;
  /// A new plain audit information, owned by the caller.
  ZaAuditInfo* CreateAuditInfo() override;
  /// A clip boundary from a lightweight or 2D polyline
  /// (`zadbGenerateClipBoundaryFromPline`).
  ZaResult GenerateClipBoundaryFromPline(const ZaDbObjectId& polyline, ZaGePoint2dArray& points, ZaGeMatrix3d xform,
                                         ZaGePoint2dArray clipPolygon) override;
  /// A new line outside any database (the pieces of an image's explode).
  ZaRxObjectPtr createDbLine(const ZaGePoint3d& start, const ZaGePoint3d& end) override;

  /// The name under which the reactive text module is loaded.
  static constexpr const wchar_t* kRTextModuleName = L"RText.qx";

 private:
  void loadRTextModule();
  void releaseRTextModule();
  bool m_rtextHeld = false;
};

ZaRxModule* zarxCreateModuleObject_For_ZaDbEntitiesModule(const ZaString& moduleName);
/// Loads (or finds) "KV_DbEntities.qx" with this module's entry function.
ZaRxModule* zarxLoadDbEntitiesModuleInternal();

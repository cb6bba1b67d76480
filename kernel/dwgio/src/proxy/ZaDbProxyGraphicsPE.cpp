// The drawing of entities from their stored graphics.
#include "dwgio/proxy/ZaDbProxyGraphicsPE.h"

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"

namespace zadb_proxy_graphics_pe {
/// The drawing whose settings and tables the graphics use.
ZaDbDatabase* drawingOf(const ZaDbEntity* entity, ZaGiWorldDraw* wd) {
  ZaRxObject* contextDb = wd->context() ? wd->context()->database() : nullptr;
  if (!contextDb) return entity->database();
  ZaDbDatabase* db = ZaDbDatabase::cast(contextDb).get();
  if (!db) throw ZaError(eNotThatKindOfClass);
  return db;
}

/// PROXYSHOW of the drawing's host: 1 (show) without a drawing or host.
int proxyShow(const ZaDbDatabase* db) {
  const auto* host = db ? dynamic_cast<const ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return host ? int(host->getPROXYSHOW()) : int(ZaDb::kProxyShow);
}

bool playsAlways(ZaGiRegenType type) {
  return type == kZaGiForExplode || type == kZaGiSaveWorldDrawForProxy || type == kZaGiForExtents;
}

/// The classes the extension is attached to, found when it was attached.
ZaRxClass* g_attached[3] = {nullptr, nullptr, nullptr};
bool g_registered = false;

/// The constructor of the extension class: the one extension object, so
/// that a stored graphics class registered later can attach it itself.
ZaRxObjectPtr singleton() { return ZaRxObjectPtr(&zadbEntityWithGrDataExt()); }
}  // namespace zadb_proxy_graphics_pe

bool ZaDbEntityWithGrDataPEImpl::worldDraw(const ZaDbEntity* entity, ZaGiWorldDraw* wd) {
  namespace P = zadb_proxy_graphics_pe;
  ZaDbDatabase* db = P::drawingOf(entity, wd);
  const int show = P::proxyShow(db);
  if (P::playsAlways(wd->regenType()) || show == int(ZaDb::kProxyShow)) {
    const ZaBinaryData& graphics = static_cast<const ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity))->grData();
    GrDataDrawer player(graphics.asArrayPtr(), graphics.size(), entity->database());
    return player.worldDraw(wd);
  }
  if (show == int(ZaDb::kProxyBoundingBox)) zadbDrawEntityBounds(entity, wd, db);
  return true;
}

ZaDbEntityWithGrDataPEImpl& zadbEntityWithGrDataExt() {
  static ZaStaticRxObject<ZaDbEntityWithGrDataPEImpl> ext;
  return ext;
}

void ZaDbEntityWithGrDataRegistration::rxInit() {
  namespace P = zadb_proxy_graphics_pe;
  namespace L = ZaDbFileLiterals::StoredGraphicsClasses;
  if (P::g_registered) throw ZaError(eExtendedError);
  P::g_registered = true;
  ZaRxClass* pe = ZaDbEntityWithGrDataPE::desc();
  if (!pe) return;
  pe->setConstructor(&P::singleton);
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  auto named = [&](const wchar_t* name) {
    return classes.get() ? static_cast<ZaRxClass*>(classes->getAt(name).get()) : nullptr;
  };
  ZaRxClass* targets[3] = {ZaDbProxyEntity::desc(), named(L::kRText), named(L::kSubDMesh)};
  for (int i = 0; i < 3; ++i) {
    if (!targets[i]) continue;
    targets[i]->addX(pe, &zadbEntityWithGrDataExt());
    P::g_attached[i] = targets[i];
  }
}

void ZaDbEntityWithGrDataRegistration::rxUninit() {
  namespace P = zadb_proxy_graphics_pe;
  if (!P::g_registered) throw ZaError(eNotInitializedYet);
  P::g_registered = false;
  ZaRxClass* pe = ZaDbEntityWithGrDataPE::desc();
  for (ZaRxClass*& cls : P::g_attached) {
    if (cls && pe) cls->delX(pe);
    cls = nullptr;
  }
  if (pe && pe->constructor() == &P::singleton) pe->setConstructor(nullptr);
}

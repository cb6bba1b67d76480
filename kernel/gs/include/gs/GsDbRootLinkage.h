// What the graphics system asks of the drawing database, without depending
// on it: the database modules' protocol extension classes, found by name in
// the run-time class dictionary and looked up along an object's classes.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaRxClass;
class ZaGiDrawable;
class ZaDbStub;
class ZaDbBaseDatabasePE;
class ZaDbBaseHostAppServices;
class ZaDbBaseLayerPE;
class ZaDbBaseVisualStylePE;
class ZaDbBaseLayoutPE;
class ZaAbstractViewPE;
class ZaDbBaseBlockPE;
class ZaDbBaseBlockRefPE;
class ZaDbBaseSortEntsPE;
class ZaDbBaseLongTransactionPE;
class ZaDbBaseHatchPE;
class ZaDbBaseMaterialPE;
class ZaDbBaseAnnotationScalePE;
class ZaDbBaseLinetypePE;

class ZaGsDbRootLinkage {
 public:
  /// Looks the extension classes up until the database one is found.
  /// ZaError_NotThatKindOfClass when a name stands for no run-time class.
  static void initialize();
  static bool isInitialized();
  static bool isInitializedAny();
  static void uninitialize();

  static ZaRxClass* getDbBaseDatabasePEClass();
  static ZaRxClass* getDbBaseHostAppServicesClass();
  static ZaRxClass* getDbBaseLayerPEClass();
  static ZaRxClass* getDbBaseVisualStylePEClass();
  static ZaRxClass* getDbBaseLayoutPEClass();
  static ZaRxClass* getAbstractViewPEClass();
  static ZaRxClass* getDbBaseBlockPEClass();
  static ZaRxClass* getDbBaseBlockRefPEClass();
  static ZaRxClass* getDbBaseSortEntsPEClass();
  static ZaRxClass* getDbBaseLongTransactionPEClass();
  static ZaRxClass* getDbBaseHatchPEClass();
  static ZaRxClass* getDbBaseMaterialPEClass();
  static ZaRxClass* getDbBaseAnnotationScalePEClass();
  static ZaRxClass* getDbBaseLinetypePEClass();

  // The extension of an object, searched along its classes below the root
  // class; null when there is none. No reference is added.
  static ZaDbBaseDatabasePE* getDbBaseDatabasePE(const ZaRxObject* object);
  static ZaDbBaseLayerPE* getDbBaseLayerPE(const ZaRxObject* object);
  static ZaDbBaseVisualStylePE* getDbBaseVisualStylePE(const ZaRxObject* object);
  static ZaDbBaseLayoutPE* getDbBaseLayoutPE(const ZaRxObject* object);
  static ZaAbstractViewPE* getAbstractViewPE(const ZaRxObject* object);
  static ZaDbBaseBlockPE* getDbBaseBlockPE(const ZaRxObject* object);
  static ZaDbBaseBlockRefPE* getDbBaseBlockRefPE(const ZaRxObject* object);
  static ZaDbBaseSortEntsPE* getDbBaseSortEntsPE(const ZaRxObject* object);
  static ZaDbBaseLongTransactionPE* getDbBaseLongTransactionPE(const ZaRxObject* object);
  static ZaDbBaseHatchPE* getDbBaseHatchPE(const ZaRxObject* object);
  static ZaDbBaseMaterialPE* getDbBaseMaterialPE(const ZaRxObject* object);
  static ZaDbBaseAnnotationScalePE* getDbBaseAnnotationScalePE(const ZaRxObject* object);
  static ZaDbBaseLinetypePE* getDbBaseLinetypePE(const ZaRxObject* object);
  /// The object as host services, or null.
  static ZaDbBaseHostAppServices* getDbBaseHostAppServices(const ZaRxObject* object);

  static ZaDbBaseHostAppServices* getDatabaseDbBaseHostAppServices(const ZaRxObject* database);
  /// Warns through the database's host services; false without them.
  static bool displayWarning(const ZaRxObject* database, const ZaString& message);
  /// A layout object, as opposed to its block.
  static bool isLayoutDrawable(const ZaGiDrawable* drawable);
  static bool isBlockRefDrawable(const ZaGiDrawable* drawable, bool* isMInsert = nullptr);
  static bool isHatchDrawable(const ZaGiDrawable* drawable);
};

// The ids that cache nodes keep in place of drawables.
/// The id's database; null for a null id.
ZaRxObject* zagsDbGetDatabase(ZaDbStub* id);
/// The id's owner; null for a null id.
ZaDbStub* zagsDbGetOwner(ZaDbStub* id);
/// Follows a redirected id to its target and returns it; the id must not
/// be null.
ZaDbStub* zagsDbRedirectID(ZaDbStub*& id);
bool zagsDbObjectIDRedirected(ZaDbStub* id);
/// A null id is ignored.
void zagsDbObjectIDSetRedirected(ZaDbStub* id, bool redirected);
/// A null id is ignored.
void zagsDbObjectIDSetLockingFlag(ZaDbStub* id, bool locking);
/// The database of the id after redirection; the id must not be null.
ZaRxObject* zagsDbObjectIDRedirectedDatabase(ZaDbStub* id);
/// True for a null id, an id without an object and an erased one.
bool zagsDbObjectIDErased(ZaDbStub* id);

// The definition of a Navisworks model named by a coordination model
// reference: the model file's name, its extents and two display flags,
// stored and filed as read; the model itself is never opened.
#pragma once

#include <cstdint>

#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGeExtents3d.h"

class ZaDbNavisworksDefinitionImpl : public ZaDbObjectImpl {
 public:
  /// The "NOLOAD" extended data of a read drawing marks it unloaded.
  using ZaDbObjectImpl::composeForLoad;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType format, ZaDb::DwgVersion version) override;
  /// The DWG fields, in the order of the record.
  void dwgInModel(ZaDbDwgFiler* filer);
  /// The DXF groups after the subclass marker, which must come as 70, 1,
  /// 290, 10, 11, 290: eMakeMeProxy at the first out of order.
  ZaResult dxfInModel(ZaDbDxfFiler* filer);

  std::int16_t m_stored = 0;  // kept and written back, nothing more
  ZaString m_sourceFileName;
  bool m_loaded = false;
  ZaGePoint3d m_extentsMin;
  ZaGePoint3d m_extentsMax;
  bool m_dwgModelItemVisible = false;
  bool m_unloaded = false;
  ZaString m_activeFileName;
};

/// A Navisworks model definition. A DXF record looks like
///   100 "AcDbNavisworksModelDef" / 70 0 / 1 "site.nwd" / 290 1 /
///   10 0,0,0 / 11 50,40,12 / 290 0
/// which reads as the file "site.nwd", loaded, with extents (0,0,0) to
/// (50,40,12) and the drawing's model items hidden.
class ZaDbNavisworksDefinition : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbNavisworksDefinition);
  ZaDbNavisworksDefinition();

  ZaString sourceFileName() const;
  /// Stores the name, forgets the resolved path and, unless unloaded,
  /// loads.
  void setSourceFileName(const ZaString& name);
  /// The resolved path, found through the application when not known;
  /// ZaError(eNoDatabase) for that search outside a database.
  ZaString activeFileName() const;
  ZaResult setActiveFileName(const ZaString& path);
  /// Marks the model loaded (nothing is opened); eOk.
  ZaResult load();
  void unload();
  bool isLoaded() const;
  bool getDWGModelItemVisible() const;
  void setDWGModelItemVisible(bool on);
  ZaGeExtents3d getExtents() const;
  /// The model file is not read: all three throw ZaError(eNotImplementedYet).
  int fileType() const;
  ZaResult entityCount(int* count) const;
  bool fileFound() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbNavisworksDefinitionImpl* modelImpl() const {
    return static_cast<ZaDbNavisworksDefinitionImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

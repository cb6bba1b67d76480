// Underlay definitions: the object that names an outside file (a PDF
// document, a DWF package or a DGN design file) and one item of it, loads
// it through the host extension its kind's module attaches, and keeps the
// loaded item for the references that draw it. Definitions live in one
// dictionary per kind in the named objects dictionary.
#pragma once

#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbUnderlayHost.h"

class ZaDbUnderlayDefinitionImpl : public ZaDbObjectImpl {
 public:
  /// Finds the kind's host module once per process; false when the search
  /// was made before.
  virtual bool loadHostModule() = 0;
  /// The "NOLOAD" extended data of a read drawing marks it unloaded.
  /// The definition's own DWG fields and DXF groups.
  void dwgInDefinition(ZaDbDwgFiler* filer);
  void dxfInDefinition(ZaDbDxfFiler* filer);
  using ZaDbObjectImpl::composeForLoad;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType format, ZaDb::DwgVersion version) override;

  ZaString m_sourceFileName;
  ZaString m_itemName;
  bool m_loadPending = true;
  bool m_loaded = false;
  bool m_loadFailed = false;
  bool m_unloaded = false;
  ZaString m_activeFileName;
  ZaSmartPtr<ZaDbUnderlayItem> m_item;
};

class ZaDbUnderlayDefinition : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnderlayDefinition);

  ZaString getSourceFileName() const;
  /// Stores the name and, unless unloaded or failed, loads again.
  void setSourceFileName(const ZaString& name);
  ZaString getItemName() const;
  void setItemName(const ZaString& name);
  /// The resolved path of the file (cached; an empty answer is not kept as
  /// a failure).
  ZaString getActiveFileName() const;
  /// eBadProtocolExtension without a host module; the host's error, or
  /// eKeyNotFound when the file has no such item (both mark the load failed).
  ZaResult load(const ZaString& password);
  void unload();
  bool isLoaded() const;
  bool loadFailed() const;
  /// The loaded item, loading once more unless unloaded or failed.
  ZaSmartPtr<ZaDbUnderlayItem> getUnderlayItem() const;
  /// "ACAD_" + the class's DXF name + "S".
  static ZaString dictionaryKey(const ZaRxClass* definitionClass);
  /// Adds the definition to the kind's dictionary of `db` under `name`;
  /// ZaError(eInvalidInput) for an empty name, ZaError(eDuplicateKey) for a
  /// name in use. A definition already in a database keeps its id.
  virtual ZaDbObjectId postDefinitionToDb(ZaDbDatabase* db, const ZaString& name);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbUnderlayDefinitionImpl* definitionImpl() const {
    return static_cast<ZaDbUnderlayDefinitionImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  explicit ZaDbUnderlayDefinition(ZaDbUnderlayDefinitionImpl* impl);

 private:
  void setNoLoadFlag(bool on);
};

class ZaDbPdfDefinition : public ZaDbUnderlayDefinition {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPdfDefinition);
  ZaDbPdfDefinition();
};

class ZaDbDwfDefinition : public ZaDbUnderlayDefinition {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDwfDefinition);
  ZaDbDwfDefinition();
  /// True for a source file name ending in ".dwfx", any case.
  bool isDWFx() const;
};

class ZaDbDgnUnderlayItem;

/// The DGN settings are the loaded model's: they never load a file and are
/// not filed.
class ZaDbDgnDefinition : public ZaDbUnderlayDefinition {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDgnDefinition);
  ZaDbDgnDefinition();
  /// The model's setting; true while no model is loaded.
  bool useMasterUnits() const;
  /// Hands the setting to the loaded model; nothing without one.
  void setUseMasterUnits(bool on);
  /// The model's setting; false while no model is loaded.
  bool showRasterRef() const;
  void setShowRasterRef(bool on);
  /// Nested references of DGN files are not followed: both throw
  /// ZaError(eNotImplementedYet).
  int xrefDepth() const;
  void setXrefDepth(int depth);

 private:
  /// The loaded item when it is a DGN model, else null.
  ZaDbDgnUnderlayItem* loadedModel() const;
};

/// Sets `unloaded` from the unload flag a definition's extended data keeps
/// (its first text item); leaves it alone when the data holds none.
void zadbReadUnderlayUnloadFlag(const ZaDbObject* definition, bool& unloaded);

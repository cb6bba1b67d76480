// The dictionary with a default entry and the place holder, the object
// that only needs to exist under a name (plot style names).
#pragma once

#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFields.h"

/// Record of a dictionary with a default entry. It always files as its
/// class's version (AC1500) at least, so the merge style and hard-owner
/// flag are carried in every file version.
class ZaDbDictionaryWithDefaultImpl : public ZaDbDictionaryImpl {
 public:
  ZaDbDictionaryWithDefaultImpl() { setFlag(kSaveVersionOverride, true); }
  ZaDbObjectId m_defaultId;

  /// The fields after the dictionary's, in the same order for DWG and DXF;
  /// DXF writes the default even when null.
  template <class Self, class V>
  static void fields(Self& r, V& v) {
    v.hardPointer(zaDbDxfAlways(ZaDbFieldDecl{"defaultId", 340}), r.m_defaultId);
  }
};

/// A dictionary that names one of its objects as the default.
class ZaDbDictionaryWithDefault : public ZaDbDictionary {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDictionaryWithDefault);
  ZaDbDictionaryWithDefault() : ZaDbDictionary(new ZaDbDictionaryWithDefaultImpl) {}

  /// Stores the id; no access check and no undo.
  void setDefaultId(const ZaDbObjectId& id) { defaultImpl()->m_defaultId = id; }
  ZaDbObjectId defaultId() const { return defaultImpl()->m_defaultId; }

  /// The dictionary's fields, then the default as a hard pointer.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The dictionary's groups, then 100 and 340 (the default). Reading
  /// without the subclass leaves the default as it was.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbDictionaryWithDefaultImpl* defaultImpl() const {
    return static_cast<ZaDbDictionaryWithDefaultImpl*>(dictImpl());
  }
};

/// An object without data of its own; its DWG form is the common object
/// data alone, its DXF form adds the subclass marker for R14 and older.
class ZaDbPlaceHolder : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPlaceHolder);
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
};

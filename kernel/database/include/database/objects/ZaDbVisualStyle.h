// Visual style objects ("VISUALSTYLE"): how a viewport shades faces, draws
// edges and applies display effects, kept in the visual style dictionary
// under their name, and the default styles every drawing holds.
//
//   0 VISUALSTYLE ... 100 AcDbVisualStyle  2 Realistic  70 8 ...
//
// is the default "Realistic" style in a DXF file.
#pragma once

#include "database/object/ZaDbObject.h"
#include "runtime/gi/GiVisualStyleData.h"

class ZaCmColor;
class ZaDbDatabase;

/// Record of a visual style: the style data, description, internal-use
/// flag and the value older files carry.
class ZaDbVisualStyleImpl : public ZaDbObjectImpl {
 public:
  /// Styles of the two-dimensional wireframe type are drawn in file order.
  using ZaDbObjectImpl::composeForLoad;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// An anonymous custom style that nothing names is erased, not saved.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  ZaGiVisualStyleDataContainer m_style;
  ZaString m_description;
  bool m_internalUseOnly = false;
  double m_legacyValue = 0.0;
};

/// A visual style. Getters need read access, setters write access.
class ZaDbVisualStyle : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVisualStyle);
  ZaDbVisualStyle() : ZaDbObject(new ZaDbVisualStyleImpl) {}

  void setDescription(const ZaString& description);
  ZaString description() const;
  /// Configures every property for the type, then stores it.
  void setType(ZaGiVisualStyle::Type type);
  ZaGiVisualStyle::Type type() const;
  void setFaceStyle(const ZaGiFaceStyle& style);
  const ZaGiFaceStyle& faceStyle() const;
  void setEdgeStyle(const ZaGiEdgeStyle& style);
  const ZaGiEdgeStyle& edgeStyle() const;
  void setDisplayStyle(const ZaGiDisplayStyle& style);
  const ZaGiDisplayStyle& displayStyle() const;
  void setInternalUseOnly(bool internalUseOnly);
  bool isInternalUseOnly() const;
  /// Throw ZaError(eInvalidInput) when the style data refuses the value
  /// (wrong kind for the property, property outside the table) and for a
  /// null colour.
  void setTrait(ZaGiVisualStyleProperties::Property prop, const ZaGiVariant* value,
                ZaGiVisualStyleOperations::Operation op = ZaGiVisualStyleOperations::kSet);
  void setTrait(ZaGiVisualStyleProperties::Property prop, int value,
                ZaGiVisualStyleOperations::Operation op = ZaGiVisualStyleOperations::kSet);
  void setTrait(ZaGiVisualStyleProperties::Property prop, bool value,
                ZaGiVisualStyleOperations::Operation op = ZaGiVisualStyleOperations::kSet);
  void setTrait(ZaGiVisualStyleProperties::Property prop, double value,
                ZaGiVisualStyleOperations::Operation op = ZaGiVisualStyleOperations::kSet);
  void setTrait(ZaGiVisualStyleProperties::Property prop, const ZaCmColor* value,
                ZaGiVisualStyleOperations::Operation op = ZaGiVisualStyleOperations::kSet);
  void setTrait(ZaGiVisualStyleProperties::Property prop, const ZaString& value,
                ZaGiVisualStyleOperations::Operation op = ZaGiVisualStyleOperations::kSet);
  ZaSmartPtr<ZaGiVariant> trait(ZaGiVisualStyleProperties::Property prop,
                                ZaGiVisualStyleOperations::Operation* op = nullptr) const;
  void setTraitFlag(ZaGiVisualStyleProperties::Property prop, unsigned int flag, bool enable = true);
  bool traitFlag(ZaGiVisualStyleProperties::Property prop, unsigned int flag) const;
  /// The key of the style in its dictionary; ZaError(eInvalidOwnerObject)
  /// without a live owner.
  void name(ZaString& name) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbVisualStyleImpl* styleImpl() const {
    return static_cast<ZaDbVisualStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// Adds every missing default style to the database's visual style
/// dictionary (made when missing or erased); present ones stay as they are.
void zadbVerifyDefVisualStyles(ZaDbDatabase* db);
/// Whether the style's name (its dictionary key) begins with "*".
bool isAnonimousVisualStyle(const ZaDbVisualStyle* style);
/// Whether a viewport or view record, a layout's viewport or a layout's
/// shade-plot setting names the style.
bool doesVisualStyleHaveReferences(ZaDbDatabase* db, const ZaDbObjectId& styleId);
/// Whether `name` is a default style's name in any letter case, and then
/// its type.
bool checkDefVisualStyleName(const ZaString& name, ZaGiVisualStyle::Type& type);

// The base of the view styles of model-documentation views (section and
// detail views): description, display name, rename lock, the marker that
// tells views to regenerate, naming through the owning dictionary, the
// database defaults and the label pattern with the field that evaluates it.
#pragma once

#include <cstdint>

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbDatabase;
class ZaDbField;
class ZaDbIdMapping;
class ZaCmColor;

class ZaDbModelDocViewStyleImpl : public ZaDbObjectImpl {
 public:
  /// Files of R2013 and older carry display name and flags in an xrecord;
  /// R14 and older DXF files get a proxy (with round-trip saving) or
  /// nothing.
  using ZaDbObjectImpl::decomposeForSave;
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Takes display name and flags back from the round-trip xrecord, else
  /// the name from the owning dictionary's key.
  using ZaDbObjectImpl::composeForLoad;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Display name and description "Metric50" or "Imperial24" by the
  /// database's MEASUREMENT; the recompute marker set. ZaError(eInvalidInput)
  /// for a null object, eNoDatabase without database,
  /// eNotThatKindOfClass for an object that is no view style.
  virtual void setDefault(ZaDbObject* object, ZaDbDatabase* db);
  /// Resets the four base fields.
  void clear();
  /// Stores `pattern` in `stored` and points the style's field at it; see
  /// the class comment of ZaDbModelDocViewStyle.
  ZaResult setViewLabelPattern(ZaDbObject* style, ZaString& stored, const ZaString& pattern, const ZaDbField* field);

  ZaString m_description;
  bool m_modifiedForRecompute = false;
  ZaString m_displayName;
  std::int32_t m_flags = 0;  // bit 0: must not be renamed
  /// Set by the first open for write: the next edit lets go of the
  /// marker first. Not filed.
  bool m_newRound = false;
  void noteEdit();

 protected:
  /// The database's MEASUREMENT is not 0.
  static bool isMetric(ZaDbDatabase* db);
  /// The database standing for `db` and `object`: eNoDatabase without any.
  static ZaDbDatabase* databaseFor(ZaDbObject* object, ZaDbDatabase* db);
};

/// The abstract view style. The DXF groups of this part:
///   100 "AcDbModelDocViewStyle" / 70 0 / 3 "Shop views" / 290 1 /
///   300 "Detail A" / 90 1
/// read as description "Shop views", marked for recompute, display name
/// "Detail A" and a rename lock (groups 300 and 90 only in R2018 files).
/// The label pattern of a style is an MText string with field codes; a
/// field named "TEXT" on the style carries it for evaluation.
class ZaDbModelDocViewStyle : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbModelDocViewStyle);

  enum AttachmentPoint : std::int32_t { kAboveView = 0, kBelowView = 1 };
  enum TextAlignment : std::int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

  /// The owning dictionary's key: ZaError(eOwnerNotSet) without owner,
  /// eInvalidOwnerObject for an owner that is no dictionary.
  virtual ZaString getName() const;
  /// Renames the dictionary entry: ZaError(eInvalidInput) for a name of
  /// more than 254 characters, an invalid symbol name or one already used;
  /// the owner errors of getName.
  virtual void setName(const ZaString& name);
  virtual ZaString description() const;
  /// ZaError(eInvalidInput), nothing stored, above 255 characters.
  virtual void setDescription(const ZaString& text);
  /// The class's defaults for `db` (null: the style's own database;
  /// ZaError(eNoDatabase) without any).
  virtual void setDatabaseDefaults(ZaDbDatabase* db = nullptr);
  /// Adds the style to the style dictionary of `db` under `name`; a
  /// resident style only answers its id. ZaError(eInvalidInput) for an
  /// empty name.
  virtual ZaDbObjectId postViewStyleToDb(ZaDbDatabase* db, const ZaString& name) = 0;
  virtual ZaDbObjectId viewLabelTextStyleId() const = 0;
  virtual ZaCmColor viewLabelTextColor() const = 0;
  virtual double viewLabelTextHeight() const = 0;
  virtual double viewLabelOffset() const = 0;
  virtual AttachmentPoint viewLabelAttachment() const = 0;
  virtual TextAlignment viewLabelAlignment() const = 0;
  virtual ZaString viewLabelPattern() const = 0;

  bool isModifiedForRecompute() const;
  ZaString getDisplayName() const;
  /// Stores the name and, for a style in a dictionary, renames its entry
  /// (":" and "/" made "_"); errors of setName are thrown.
  ZaResult setDispayName(const ZaString& name);
  bool canRename() const;
  ZaResult setCanRename(bool on);

  ZaResult subOpen(ZaDb::OpenMode mode) override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbModelDocViewStyleImpl* viewStyleImpl() const {
    return static_cast<ZaDbModelDocViewStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  explicit ZaDbModelDocViewStyle(ZaDbModelDocViewStyleImpl* impl) : ZaDbObject(impl) {}
  /// Property setters of the derived classes: write check and marker.
  ZaDbModelDocViewStyleImpl* changeForRecompute();
  /// The id under `name` of the style dictionary `dictId` (opened for
  /// write); eNotThatKindOfClass for another object there.
  static ZaDbObjectId addToDictionary(ZaDbObject* style, ZaDbObjectId dictId, const ZaString& name);
  /// The standard style ("Metric50" or "Imperial24" by MEASUREMENT) of the
  /// style dictionary `dictId`, made from `cls` with its defaults when
  /// missing or erased; eNotThatKindOfClass for no dictionary there,
  /// eNotInitializedYet without the class.
  static ZaDbObjectId standardStyle(ZaDbDatabase* db, ZaDbObjectId dictId, ZaRxClass* cls);
  /// A clone of its own (not primary, no owner given) goes into the
  /// destination's style dictionary of `dictOf`, recorded once in the
  /// mapping against the source's; otherwise the object's own cloning.
  ZaSmartPtr<ZaDbObject> cloneIntoStyleDictionary(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary,
                                                  ZaDbObjectId (ZaDbDatabase::*dictOf)(bool)) const;
};

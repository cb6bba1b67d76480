// The general element record, which embeds the element and display headers
// and reads and writes them with the element's linkage area, and the
// complex record, whose header is followed by its descendant count.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgCollection.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/text/ZaString.h"

class ZaDgCmEntityColor;
class ZaDgGraphicsElement;
class ZaDgLevelTableRecord;
class ZaGiAuxDataForDgDatabase;
class ZaGiContextForDgDatabase;
class ZaGiDrawableTraits;

class CDGElementGeneral : public ZaDgElementImpl {
 public:
  CDGElementGeneral() = default;

  /// Whether the element draws in the context's view: a sound range, the
  /// invisible bit clear, the view's flags by element type and class (the
  /// auxiliary data's flags when given). Visible without context or view
  /// once range and bit pass (elements/ZaDgElementVisibility.cpp).
  static bool isElementVisible(const ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                               const ZaDgGraphicsElement* element);
  /// Whether the record shows in the view: the invisible bit, a sound
  /// range, its level (frozen, off, or hidden by the view's mask; skipped
  /// with flag bit 0) and the view's own class flags. A view id that opens
  /// to another class throws ZaError_NotThatKindOfClass.
  virtual bool checkVisibility(const ZaDgElementId& viewId, std::uint32_t flags) const;

  // The element's symbology resolved by the drawing context
  // (elements/ZaDgElementTraits.cpp). Each is false without a context or
  // when the context fails, the output then left alone.
  /// The model the element lies in: its owner when that is a model, else
  /// the owner's model; null for an element outside the models.
  ZaDgElementId getModelId() const;
  /// The colour with level symbology; a by-cell result stays by cell only
  /// for a database element outside the models (a shared cell's member),
  /// else it becomes DGN index 0.
  static bool getElementColor(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                              const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                              ZaDgCmEntityColor& color);
  /// 0 when the view hides weights; the level's override when shown.
  static bool getElementLineWeight(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                   const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                   std::uint32_t& weight);
  static bool getElementLineStyle(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                  const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                  std::uint32_t& style);
  /// Whether the line style or the weight draws wider than the geometry,
  /// with the level symbology the view shows (linestyles/).
  virtual bool hasLineTypeExtents(const ZaDgElementId& viewId) const;
  /// Whether the element's line style (its level's when by level) is
  /// measured in units of resolution (linestyles/).
  virtual bool isLineStyleInUORs() const;
  /// Whether fills draw: the view's fill flag through the traits' context
  /// and auxiliary data; false without a DGN context.
  static bool getShowFillsFlag(const ZaGiDrawableTraits* traits);

  ZaResult dgnInHeader(ZaDgRecordReader& in) override;
  void dgnOutHeader(ZaDgRecordWriter& out) const override;
  /// The range (from the extents of a graphics element whose range is
  /// marked modified), the complex-component flag and the two word counts
  /// for a record whose fixed part is `fixedBytes` and whole size
  /// `totalBytes`.
  void updateHeader(std::uint32_t fixedBytes, std::uint32_t totalBytes) override;
  /// Splits the linkage area (the bytes up to the record's end) into records.
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  void setModified(bool modified) override;
  /// A header marked to take its 3D bit from the owner takes it from the
  /// new owner, a model or a graphics element, and loses the mark.
  void setOwnerIdEvent() override;
  std::uint64_t getUniqueId() const override { return m_header.header().elementId; }
  void setUniqueId(std::uint64_t id) override { m_header.SetElementUniqueID(id); }
  std::uint32_t getLevelEntryId() const override { return m_header.header().level; }
  void setLevelEntryId(std::uint32_t level, bool) override;
  std::uint32_t getLineStyleEntryId() const override { return std::uint32_t(m_header.GetLineStyle()); }
  void setLineStyleEntryId(std::uint32_t style) override { m_header.SetLineStyle(std::int32_t(style)); }
  bool getLockedFlag() const override { return m_header.GetLocked() == 1; }
  void setLockedFlag(bool locked) override { m_header.SetLocked(locked ? 1 : 0); }
  double getLastModifiedTime() const override { return m_header.header().lastModified; }
  void setLastModifiedTime(double time) override { m_header.header().lastModified = time; }
  /// With a display header: the source's colour, level, line style, weight
  /// and invisible flag.
  void setPropertiesFrom(const ZaDgElementImpl* source, bool recurse) override;

  std::uint64_t GetElementID() const { return m_header.header().elementId; }
  std::uint32_t GetLevelID() const { return m_header.header().level; }
  void SetLevelID(std::uint32_t level) { m_header.header().level = level; }
  CDGDispHeader& getElementHeader() { return m_header; }
  const CDGDispHeader& getElementHeader() const { return m_header; }
  /// The header when display data is attached, else null.
  CDGDispHeader* getDisplayHeader() { return m_header.displayData() ? &m_header : nullptr; }
  bool Is3D() const;
  void Set3D(Dgn8::Bool is3d);
  /// Is3D, but true without display data.
  bool get3dFormatFlag() const { return m_header.displayData() ? Is3D() : true; }
  double getStoredScale() const { return m_scale; }
  void setScaleFactor(double scale) { m_scale = scale; }

  /// Makes this record a copy of `source`, a record of the same class: the
  /// headers (the copy's header keeps element id 0; a source without display
  /// header leaves this record's), the stored scale, the thickness and its
  /// direction, and what ZaDgElementImpl::copyRecordDataFrom copies. The
  /// element's id, owner, database and flags stay. A null source gives
  /// eNullObjectPointer and copies nothing; a missing XAttribute set class
  /// throws ZaError(eNotInitializedYet) with the fields before it copied.
  /// The records of each kind copy their own fields, then call this.
  virtual ZaResult directCopyFrom(const CDGElementGeneral* source);
  /// Carries a uniform scale by `factor` over to what the record keeps
  /// beside its geometry: the thickness and the stored scale; eOk. The
  /// records call it last from their own `Scale`.
  virtual ZaResult StoreScaleValue(double factor);
  /// Whether the element draws on its owner's level rather than its own.
  virtual bool getUseOwnerLevelFlag() const { return false; }

  /// The extrusion distance, from the first thickness linkage (0x56D4)
  /// multiplied by the stored scale, 0 without one; the direction is
  /// (0, 0, 0) when the linkage gives none.
  double thickness() const { return m_thickness; }
  ZaGeVector3d getThicknessDirection() const { return m_thicknessDirection; }
  /// A changed thickness or direction rewrites the thickness linkage when
  /// the record is written (none for a thickness within 1e-10 of 0).
  void setThickness(double thickness);
  void setThicknessDirection(const ZaGeVector3d& direction);
  /// The thickness, the display attributes and the material name follow
  /// a linkage of theirs added or removed.
  void updateLinkageBasedData(std::uint16_t linkageId, bool present) override;

  // The display attributes the element keeps in its 0x41 linkages and its
  // material linkage (0x4F5A), read with the linkages
  // (elements/ZaDgElementDisplayAttributes.cpp).
  /// By alpha; opaque (0x020000FF) without a transparency linkage.
  ZaCmTransparency getElmTransparency() const { return m_display.transparency; }
  std::uint64_t getElementMaterialId() const { return m_display.elementMaterial; }
  std::uint64_t getByLevelMaterialId() const { return m_display.byLevelMaterial; }
  std::uint64_t getOverrideMaterialId() const { return m_display.overrideMaterial; }
  /// -1 without a display style linkage.
  std::int32_t getDisplayStyleEntryId() const { return m_display.displayStyle; }
  /// 0 no fill, 1 the fill colour, 2 the gradient.
  std::uint32_t getFillType() const { return m_display.fillType; }
  std::uint32_t getElmFillColor() const { return m_display.fillColor; }
  ZaDgGradientFill getGradientFill() const { return m_display.gradient; }
  ZaString getMaterialName() const { return m_materialName; }
  std::uint32_t getMaterialPaletteIndex() const { return m_materialPaletteIndex; }
  /// Whether elements of the header's type take a material, and a fill
  /// colour (a B-spline curve only when closed).
  bool isOperateWithMaterial() const;
  bool isOperateWithFillColor() const;
  /// Whether a curve record closes on itself; the records of closable
  /// curves answer, others never close.
  virtual bool isClosedCurve() const { return false; }
  /// The element's resolved fill colour: false without a context, for a
  /// fill type other than 1 or when the context fails. `indexZero` is true
  /// unless the fill resolved to a colour other than index 0.
  static bool getElementFillColor(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                  const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                  ZaDgCmEntityColor& color, bool& indexZero);
  /// The element's transparency composed with its level's (when the level
  /// is loaded and uses one) and the reference attachment's: the alphas
  /// multiply. Opaque when the view hides transparency.
  static ZaCmTransparency getTransparency(const ZaGiContextForDgDatabase* context,
                                          const ZaGiAuxDataForDgDatabase* aux, const ZaDgGraphicsElement* element);
  static ZaCmTransparency getTransparency(const ZaGiContextForDgDatabase* context,
                                          const ZaGiAuxDataForDgDatabase* aux, const CDGElementGeneral& record);

 protected:
  void updateRange();
  /// The thickness and its direction from the linkages.
  void readThickness();
  /// The display attributes from the 0x41 linkages, in stored order: the
  /// first transparency, the first material of each kind, the first fill
  /// (colour or gradient), the last display style.
  void readDisplayAttributes();
  /// The material name and palette index of the first material linkage;
  /// without one the name stays.
  void readMaterialName();
  /// The linkage area to write: the linkages, with the thickness linkage
  /// made anew when the thickness changed since it was read.
  void writeLinkageArea(ZaBinaryData& area, bool clearModified) const;

  CDGDispHeader m_header;
  double m_scale = 1.0;

 private:
  double m_thickness = 0.0;
  ZaGeVector3d m_thicknessDirection{0, 0, 0};
  bool m_thicknessModified = false;

  struct DisplayAttributes {
    ZaCmTransparency transparency{std::uint8_t(255)};
    std::uint64_t elementMaterial = 0, byLevelMaterial = 0, overrideMaterial = 0;
    std::int32_t displayStyle = -1;
    std::uint32_t fillType = 0, fillColor = 0;
    ZaDgGradientFill gradient;
  };
  DisplayAttributes m_display;
  ZaString m_materialName;
  std::uint32_t m_materialPaletteIndex = 0;
};

class CDGComplexGeneral : public ZaDgCollection<CDGElementGeneral> {
 public:
  /// Marks the header complex.
  CDGComplexGeneral();

  /// Adds a child: a resident owner takes a child of its own database into
  /// its ids and becomes its owner; an owner that is not resident keeps the
  /// child in its other list, giving it a private stub unless it is
  /// resident.
  void add(ZaDgElement* child) override { add(child, true); }
  /// As add; with `addToList` false the child gets its id (and owner) but
  /// is not listed. A resident owner adds a child without id to its
  /// database.
  virtual void add(ZaDgElement* child, bool addToList);
  /// Appends an id to the resident ids (a component restored later).
  void addElementId(const ZaDgElementId& id) override { m_ids.append(id); }
  /// Appends an id to the list in use.
  virtual void addElementIdDbroNonDbro(const ZaDgElementId& id) { list().append(id); }
  /// Adds to `destination`'s record a copy of each child that opens (erased
  /// ones skipped), then lets it update its data; ZaError_NotThatKindOfClass
  /// when a copy is no element.
  virtual void cloneSubItems(ZaSmartPtr<ZaDgElement>& destination) const;
  /// What a record derives from its children; nothing here.
  virtual void updateElementData() {}
  virtual void prepareToDBROConversion() {}
  /// Appends a copy of each graphic child that opens, in child order.
  virtual void createExplodeSet(ZaArray<ZaRxObjectPtr>& set) const;
  /// The length of the list in use, erased entries included.
  virtual std::uint32_t numItemsIntoContainer() const { return list().length(); }
  /// Writes the resident ids' count and handles (undo filer, resident
  /// owner only).
  virtual void saveIdListForUndo(ZaDgRecordWriter& out) const;
  /// Reads them back into the resident ids.
  virtual void restoreIdListForUndo(ZaDgRecordReader& in);

  /// The position of `id` among the entries walked; -1 when none.
  std::int64_t getItemIndex(const ZaDgElementId& id, bool skipErased) const;
  /// The entry at that position; null when the walk ends first.
  ZaDgElementId getItem(std::uint32_t index, bool skipErased) const;
  /// Puts the element at that position (its other entries go); past the
  /// end it is appended.
  void insertItem(std::uint32_t index, ZaDgElement* element, bool skipErased);
  /// Replaces the entry at that position; the replaced child loses its
  /// owner. Past the end nothing changes.
  void setItem(std::uint32_t index, ZaDgElement* element, bool skipErased);
  /// Removes the entry at that position; the child loses its owner (and,
  /// when not resident, its id).
  void removeItem(std::uint32_t index, bool skipErased);
  /// Removes the first entry equal to `id`; the child loses its owner.
  void removeItem(const ZaDgElementId& id, bool skipErased);
  /// Empties the list in use; the children keep their owners.
  void removeAll(bool keepStubs);
  void clearNonDbroIds() { releaseNonDbroIds(); }
  /// The level of the record and, with `propagate`, of its graphic
  /// children.
  void setLevelEntryId(std::uint32_t level, bool propagate) override;
  /// Also the source's database when not resident; with `recurse` every
  /// child that is not resident takes the properties too.
  void setPropertiesFrom(const ZaDgElementImpl* source, bool recurse) override;
  /// After taking over a resident id: the children of both lists become
  /// resident children of this record.
  void makeDbroList() override;
  /// After giving the resident id up: the resident children move to the
  /// other list, still owned by this record.
  void makeNonDbroList() override;
  /// Over the resident ids while the owner is resident, else the others.
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const override;

  ZaResult dgnInHeader(ZaDgRecordReader& in) override;
  void dgnOutHeader(ZaDgRecordWriter& out) const override;
  /// The descendants in the list in use, with theirs; while both lists are
  /// empty, the count the record was read with (its children stay in their
  /// chunk until the file reader attaches them).
  virtual std::int32_t getTotalCount(bool skipErased) const;
  std::int32_t storedCount() const { return m_storedCount; }

 protected:
  /// The list in use: the resident ids while the owner is resident.
  ZaDgElementContainer& list() { return isDBRO() ? m_ids : m_nonDbroIds; }
  const ZaDgElementContainer& list() const { return isDBRO() ? m_ids : m_nonDbroIds; }

 private:
  /// The raw position of the index-th entry walked (with `skipErased`,
  /// entries that do not open or are erased are not counted); the list's
  /// length when the walk ends first.
  std::uint32_t rawPosition(std::uint32_t index, bool skipErased) const;
  /// Removes every entry equal to `id` except the one at `keep`.
  void removeOthers(const ZaDgElementId& id, std::int64_t keep);

  std::int32_t m_storedCount = 0;
};

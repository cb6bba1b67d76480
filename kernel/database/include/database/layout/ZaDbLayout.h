// The layout: one sheet of a drawing, the model layout or a paper layout.
// It is a page setup extended by its name, tab position, space block,
// limits, extents, user coordinate system, viewport lists and preview.
#pragma once

#include <vector>

#include "database/layout/ZaDbPlotSettings.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/database/ZaThumbnailImage.h"

class ZaDbDictionary;
class ZaDbLayout;
class ZaGeExtents2d;
class ZaDbObjectIterator;
class ZaDbViewport;
class ZaDbViewportImpl;

/// Record of a layout.
class ZaDbLayoutImpl : public ZaDbPlotSettingsImpl {
 public:
  static ZaDbLayoutImpl* getImpl(const ZaDbLayout* layout);

  /// Whether the layout shows the model-space block (of its database);
  /// outside a database or without a block, the `modelType` flag bit.
  bool isModelLayout() const override;
  /// Removes viewport ids that do not open as viewports, checks that the
  /// overall viewport lies in the layout's block (else the lists are
  /// rebuilt) and that the `modelType` flag agrees with the block.
  void audit(ZaAuditInfo* info) override;
  /// R14 and older: the space block names itself in the xrecord
  /// "ACAD_LAYOUTSELFREF" of its extension dictionary. R2010 and older:
  /// a preview goes as a BMP into the layout's xrecord
  /// "ADSK_XREC_LAYOUTTHUMBNAIL" (a PNG made BMP first), and the database
  /// is told to use decomposed data-storage data. 2013 and later: the
  /// preview goes as a PNG (a BMP made PNG first) into a thumbnail record
  /// of the layout's handle in the database's data-storage records,
  /// unless they hold one already.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Removes that xrecord again, rebuilds the lists of the current paper
  /// layout of an R2000 or older DWG from the viewport-entity header table
  /// and, for R14 and older, links the block back to the layout; then the
  /// preview (composePreview, the xrecord erased).
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                      ZaAuditInfo* audit) override;
  using ZaDbPlotSettingsImpl::composeForLoad;
  /// composeForLoad without the preview: the space block marked referenced,
  /// the page setup's own composition, the self-reference xrecord removed,
  /// the lists of the current paper layout of an R2000 or older DWG rebuilt
  /// from the viewport-entity header table and, for R14 and older with
  /// `linkBlock`, the block linked back. False, doing nothing, when the
  /// block does not open for write.
  bool composeSpaceForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                           ZaAuditInfo* audit, bool linkBlock);
  /// The preview a `version` file holds for the layout: 2013 and later, the
  /// bytes of its thumbnail record become the PNG preview (a record that
  /// cannot be read gives none); 2010 and older, the preview xrecord
  /// becomes the PNG preview, the xrecord erased unless `keepXrecord` (it
  /// stays anyway when its BMP does not convert).
  void composePreview(ZaDbObject* object, ZaDb::DwgVersion version, bool keepXrecord);
  /// The 2013 and later form of the preview: a PNG thumbnail record of the
  /// layout's handle in the database's data-storage records, unless they
  /// hold one (decomposeForSave).
  void savePreviewRecord(ZaDbObject* object);
  /// Viewport list empty, activity list one null id: rebuilt on next use.
  void invalidateLists();
  /// The lists are valid when both have the same length; invalid ones are
  /// rebuilt from the block (after DXF input, from the viewports' stored
  /// numbers and statuses). The model layout has none.
  ZaDbLayoutImpl* validateLists();
  /// The viewports of the block ordered by their stored numbers (0 last);
  /// the activity list unlocked ones first, then by stored status.
  void buildListsFromDXF();
  /// The lists from the database's viewport-entity header table (older DWG
  /// files): the viewports of its records after the first, the activity
  /// chain from the record `head` along the previous-active links, then
  /// the rest. A missing table or a chain longer than the table leaves the
  /// lists invalid.
  void buildListsFromVXTAB(ZaDbDatabase* db, const ZaDbObjectId& head);
  /// A viewport closed for the first time joins its layout's lists and
  /// takes the UCS-follow mode of the last active floating viewport.
  static void onViewportAdded(ZaDbViewport* viewport);
  /// 1-based position in the viewport list, -1 when not listed (or erased
  /// while `skipErased` is false).
  static int vpNumber(const ZaDbViewportImpl* viewport, bool skipErased);
  /// 0 when off or unlisted; else the rank among the viewports that are on
  /// in activity order, -1 beyond MAXACTVP.
  static int vpStatusField(const ZaDbViewportImpl* viewport);
  /// Iterators over the validated lists from their first element: the
  /// viewport list (erased ids skipped at the start when asked) and the
  /// activity list (erased ids skipped).
  static ZaSmartPtr<ZaDbObjectIterator> newViewportsIterator(const ZaDbLayout* layout, bool skipErased);
  static ZaSmartPtr<ZaDbObjectIterator> newViewportsActivityIterator(const ZaDbLayout* layout);
  /// Whether a name may name a layout: none of < > / \ " : ; ? * | , = `
  /// (the same rule for every drawing).
  static bool isValidLayoutName(const ZaString& name, const ZaDbDatabase* db);

  // ----- Activation and the sheet -----
  /// Sets up the database for this layout becoming current: the model
  /// layout syncs the "*Active" record; a paper layout copies its sheet
  /// variables into the paper-space header, gets an overall viewport and
  /// a default page when it has no viewport, and syncs its viewports.
  void activated();
  /// Fills a default page (A4 when metric, else Letter) when the paper
  /// size is unset; true when it did.
  static bool setupPaperSettings(ZaDbLayout* layout, ZaDbDatabase* db);
  /// Centres and sizes a new overall viewport from PLIMMIN and PLIMMAX
  /// (else the paper size), 1.058 times larger; leaves it open for read.
  static void setupOverallViewport(ZaDbLayout* layout, ZaDbDatabase* db, ZaDbViewport* viewport);
  /// Gives the layout's active viewport its sun (while the sun class is
  /// registered) and lets the camera module bring the view records'
  /// cameras up to date.
  static void onInitialActivation(ZaDbLayout* layout);
  /// The paper and printable-area rectangles in paper-space units (lower
  /// left, upper left, upper right, lower right; z = 0).
  void getBorderMarginRotatedRects(ZaGePoint3d paper[4], ZaGePoint3d margins[4]) const;
  /// Adds the paper rectangle's corners to `extents`.
  static void getLayoutPaperExtents(const ZaDbLayout* layout, ZaGeExtents2d& extents);
  /// Millimetres per paper-space unit.
  double psUnitToMM() const;
  /// The page's scale: the standard factor when it is used, else custom
  /// paper units per drawing unit.
  double paperScale() const;

  /// Layout flag bits.
  enum : std::uint16_t { kPsLtScale = 1, kLimCheck = 2 };
  /// State bits (not filed).
  enum : std::uint16_t { kTabSelected = 1, kTileModeChanged = 4 };

  ZaGePoint3d m_ucsOrigin;
  ZaGeVector3d m_ucsXAxis = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_ucsYAxis = ZaGeVector3d::kYAxis;
  std::int32_t m_orthoUcs = 0;
  double m_elevation = 0.0;
  ZaDbObjectId m_baseUcsId;
  ZaDbObjectId m_namedUcsId;
  ZaGePoint2d m_limMin;
  ZaGePoint2d m_limMax;
  ZaGePoint3d m_insBase;
  ZaGePoint3d m_extMin;
  ZaGePoint3d m_extMax;
  std::uint16_t m_layoutFlags = kPsLtScale;
  std::uint16_t m_state = 0;
  std::int32_t m_tabOrder = 0;
  ZaString m_layoutName;
  ZaDbObjectId m_blockRecordId;
  std::vector<ZaDbObjectId> m_viewports;
  std::vector<ZaDbObjectId> m_activity;
  /// Set by DXF input: the next rebuild orders by the stored numbers.
  bool m_listsFromDxf = false;
  /// The sheet's preview; not among the DWG and DXF fields.
  ZaThumbnailImage m_preview;
};

/// A sheet. Getters need read access, setters write access. The layout
/// and its space block refer to each other (addToLayoutDict links both).
class ZaDbLayout : public ZaDbPlotSettings {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayout);
  ZaDbLayout();

  ZaString getLayoutName() const;
  /// Throws eRenameIsModelSpace for the model layout, eRenameInvalidLayoutName
  /// for a name with one of <>/\":;?*|,=` (database-resident layouts), and
  /// eRenameLayoutAlreadyExists when the layout dictionary holds the name.
  virtual void setLayoutName(const ZaString& name);
  int getTabOrder() const;
  /// Keeps the low 16 bits, sign-extended.
  virtual void setTabOrder(int order);
  bool getTabSelected() const;
  virtual void setTabSelected(bool selected);
  ZaDbObjectId getBlockTableRecordId() const;
  /// Also marks the viewport lists for rebuilding.
  virtual void setBlockTableRecordId(const ZaDbObjectId& id);
  /// Inserts the layout into the database's layout dictionary (made when
  /// missing) under a unique name and links it with the block record.
  /// Opens that fail throw.
  virtual void addToLayoutDict(ZaDbDatabase* db, const ZaDbObjectId& blockRecordId);

  ZaGePoint2d getLIMMIN() const;
  ZaGePoint2d getLIMMAX() const;
  ZaGePoint3d getINSBASE() const;
  ZaGePoint3d getEXTMIN() const;
  ZaGePoint3d getEXTMAX() const;
  bool getLIMCHECK() const;
  bool getPSLTSCALE() const;
  /// The layout of the model-space block sets LIMMIN, LIMMAX, INSBASE,
  /// EXTMIN, EXTMAX and LIMCHECK of the database (PSLTSCALE: nothing), the
  /// layout of the current paper-space block the paper-space variables;
  /// the layout updater copies them back. Other layouts store the value.
  void setLIMMIN(const ZaGePoint2d& value);
  void setLIMMAX(const ZaGePoint2d& value);
  void setINSBASE(const ZaGePoint3d& value);
  void setEXTMIN(const ZaGePoint3d& value);
  void setEXTMAX(const ZaGePoint3d& value);
  void setLIMCHECK(bool on);
  void setPSLTSCALE(bool on);
  /// Marks that TILEMODE changed when this layout became current (a state
  /// bit, not filed): the changed notices follow when the layout closes.
  void setTileModeChanged(bool on);
  /// Objects of every annotation scale shown on this layout; kept in the
  /// extended data of "AcadAnnoAV". Turning it on outside a database does
  /// nothing.
  bool annoAllVisible() const;
  void setAnnoAllVisible(bool on);
  /// The preview's bytes: the BMP, else the PNG, else the WMF (null and
  /// 0 without one).
  const void* thumbnailBitmap(std::size_t& size) const;
  /// Stores preview bytes by their kind (ZaThumbnailImage::setImageData).
  void setThumbnailBitmap(const void* data, std::size_t size);
  /// The preview as a raster image (a BMP preview is made PNG first);
  /// null without one or without the raster services.
  ZaSmartPtr<ZaGiRasterImage> getPreviewImage() const;
  /// Stores the image as the PNG preview; false without the raster
  /// services (nothing changes) or when it does not encode (no preview).
  bool setPreviewImage(const ZaGiRasterImage* image);
  /// The viewports in number order, erased ones left out; the first is the
  /// overall viewport.
  std::vector<ZaDbObjectId> getViewportArray() const;
  /// The first of the viewport list, or null.
  ZaDbObjectId overallVportId() const;
  /// The last active viewport (first of the activity list that is not
  /// erased), or null; the model layout's is the "*Active" tiled record.
  ZaDbObjectId activeViewportId() const;
  /// Moves a listed viewport to the front of the activity list; in the
  /// current layout its UCS is synchronised. Throws when the id does not
  /// open for write as a viewport, eInvalidInput when it is not listed.
  void setActiveViewportId(const ZaDbObjectId& id);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// A cloned layout enters the layout dictionary under its own name when
  /// that is free; otherwise as any dictionary entry.
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;
  /// Fires the TILEMODE changed notices once after a switch made it current.
  void subClose() override;
  /// The sheet of a paper layout: paper in the background colour, its
  /// border and the printable area; nothing for extents, plots, contexts
  /// without a database or plot types above 5. Always true.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// The model layout's limits; a paper layout's limits, or with an
  /// overall viewport and others the union of the others that are on; an
  /// empty result becomes the default sheet. eInvalidExtents outside a
  /// database.
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;

 private:
  ZaDbLayoutImpl* layoutImpl(bool forRead) const;
  ZaDbLayoutImpl* layoutWriteImpl();
  void readLayoutDxf(ZaDbDxfFiler* filer);
};

/// Gives a viewport table record or viewport entity without a sun a new
/// one (a viewport entity other than an overall viewport clones the sun of
/// the "*Active" record); nothing outside a database or while it undoes,
/// converts or records no undo. Throws when the sun class cannot be made.
void zadbInitializeViewportSceneOEObjects(ZaDbObject* object);
/// Lets the camera module, when it loads, update the cameras of the view
/// table records.
void zadbInitialUpdateViewTableRecordCameras(ZaDbDatabase* db);

/// Stores `layout` in `dictionary`; a taken name is replaced by "Layout<n>"
/// from n = the entry count upwards until free. The tab order becomes the
/// entry count minus 1.
void zaDbAddToLayoutDict(ZaDbLayout* layout, ZaDbDictionary* dictionary);
/// Marks the layout's viewport lists for rebuilding (read access).
void zadbInvalidateLayoutViewports(ZaDbLayout* layout);
/// Validates the lists, then walks the viewport list from its first
/// element (erased ids skipped). The iterator keeps the layout alive and
/// reads its live list.
ZaSmartPtr<ZaDbObjectIterator> zadbNewViewportsIterator(const ZaDbLayout* layout);
/// The same over the activity list (last active first).
ZaSmartPtr<ZaDbObjectIterator> zadbNewViewportsActivityIterator(const ZaDbLayout* layout);

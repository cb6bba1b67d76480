// Table styles ("TABLESTYLE"): the named cell styles a table inherits (the
// standard "_DATA", "_TITLE" and "_HEADER" and any others), a table-level
// cell style, the flow direction of the rows, two legacy margins and the
// title and header switches, kept in the table style dictionary under
// their name.
//
//   0 TABLESTYLE ... 100 AcDbTableStyle  3 Standard  70 0  71 0  40 0.06  41 0.06
//   280 0  281 0  7 Standard  140 0.18  170 2  62 0  63 257  283 0 ...
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObject.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbDxfFiler;
/// Several properties of a grid line at once; the entities library holds
/// the record.
struct ZaGridProperty;

/// One of the six grid (border) lines of a cell style.
struct ZaTableGridLine {
  std::int32_t lineWeight = -2;
  std::int32_t visibility = 0;  // 0 visible, 1 invisible
  ZaCmColor color{ZaCmEntityColor::kByBlock};
  std::int32_t gridLineType = 1;  // 1 top, 2 inside horizontal, 4 bottom, 8 left, 16 inside vertical, 32 right
  std::int32_t lineStyle = 1;
  ZaDbObjectId linetypeId;
  double doubleLineSpacing = 0.045;
  std::int32_t overrideFlags = 0;
  bool isSet = false;  // only lines with data of their own are filed

  /// Weight, visibility, colour, type, style and linetype alike, the
  /// spacing within 1e-10.
  bool isEqualTo(const ZaTableGridLine& other) const;

  void dwgOut(ZaDbDwgFiler* filer) const;
  /// False, after the type only, for a type of 0.
  bool dwgIn(ZaDbDwgFiler* filer);
};

/// How one piece of cell content is shown.
struct ZaContentFormat {
  std::int32_t propertyFlags = 0;
  std::int32_t valueFlags = 0;
  ZaDbObjectId textStyleId;
  double textHeight = 0.18;
  std::int32_t alignment = 1;
  ZaCmColor contentColor{ZaCmEntityColor::kByBlock};
  std::int32_t dataType = 512;
  std::int32_t unitType = 0;
  ZaString format;
  double rotation = 0.0;
  double scale = 1.0;
  std::int32_t hasFormatData = 0;

  /// The eleven DWG fields; `repairColour` reads an index outside 0..257
  /// as 256 (cell styles), else colours are taken as read.
  void dwgOut(ZaDbDwgFiler* filer) const;
  void dwgIn(ZaDbDwgFiler* filer, bool repairColour);
  /// The CONTENTFORMAT block, announced by its group 300 word.
  void dxfOutCONTENTFORMAT(ZaDbDxfFiler* filer) const;
  /// Reads the block when a group 1 "CONTENTFORMAT_BEGIN" comes next;
  /// another group is pushed back, another group 1 word is consumed, and
  /// the format stays as it was.
  void dxfInCONTENTFORMAT(ZaDbDxfFiler* filer);
};

/// A content format with the cell-level settings and, as a named style,
/// its id, class and name.
struct ZaCellStyle : ZaContentFormat {
  ZaCmColor backgroundColor{ZaCmEntityColor::kNone};
  bool backgroundFill = false;
  ZaTableGridLine gridLines[6];
  std::int32_t cellStyleId = 0;
  std::int32_t cellClass = 0;
  std::int32_t cellFlags = 0;  // 0x8000 merge all, 0x10000 flow bottom to top, 0x100 auto scale
  ZaString name;
  double margins[6] = {0.06, 0.06, 0.06, 0.06, 0.06, 0.06};
  std::int32_t hasMargins = 0;
  std::int32_t formatKind = 1;
  std::int32_t overrideFlags = 0;
  std::int32_t contentLayout = 1;

  ZaCellStyle();
  /// The same id, text style, text height, alignment, content colour,
  /// data and unit type, rotation and scale (within 1e-10), background and
  /// grid lines; name, class, flags, margins and format are not compared.
  bool isEqualTo(const ZaCellStyle& other) const;
  /// Index 0..5 of the line of exactly that type, else -1.
  static int getGridIndexByType(std::int32_t type);
  ZaTableGridLine* getGridLine(std::int32_t type);
  /// The table format: every field but the fill flag, id, class and name.
  void dwgOut(ZaDbDwgFiler* filer) const;
  bool dwgIn(ZaDbDwgFiler* filer);

  // The DXF blocks of a cell style. The readers take the groups they know
  // up to their block's end marker (or the end of the object's data) and
  // skip the others.
  /// The TABLEFORMAT block: the table format of `dwgOut` in groups.
  void dxfOutTABLEFORMAT(ZaDbDxfFiler* filer) const;
  /// Called once "TABLEFORMAT_BEGIN" (or a word naming the block) is read.
  void dxfInTABLEFORMAT(ZaDbDxfFiler* filer);
  void dxfOutCELLMARGIN(ZaDbDxfFiler* filer) const;
  /// Six margins at most; further group 40 items are skipped.
  void dxfInCELLMARGIN(ZaDbDxfFiler* filer);
  static void dxfOutGRIDFORMAT(ZaDbDxfFiler* filer, const ZaTableGridLine& line);
  static void dxfInGRIDFORMAT(ZaDbDxfFiler* filer, ZaTableGridLine& line);
  /// The CELLSTYLE block: id, class and name.
  void dxfOut(ZaDbDxfFiler* filer) const;
  /// Called once "CELLSTYLE_BEGIN" is read.
  void dxfIn(ZaDbDxfFiler* filer);
};

class ZaDbTableStyleImpl : public ZaDbObjectImpl {
 public:
  ZaDbTableStyleImpl();
  /// Index in the cell styles of exactly that name, -1 when missing.
  int findStyle(const ZaString& name) const;
  /// Index in the cell styles of that id, -1 when missing.
  int findStyleById(std::int32_t id) const;
  /// The line of one grid line type in `getCellStyle(name)`; null when
  /// either is missing.
  ZaTableGridLine* getGridLine(std::int32_t type, const ZaString& name);
  /// The style of a row type (1 data, 2 title, 4 header); -1 for others.
  int rowIndex(int rowType) const;
  /// The table-level style for "Table" or the empty name.
  ZaCellStyle* getCellStyle(const ZaString& name);
  /// One more than the largest id of the named cell styles, counting from
  /// 100 (the table-level style is not counted).
  std::int32_t getNewCellStyleID() const;
  /// Appends a bare cell style of that name in the drawing's "Standard"
  /// text style; ZaError(eNoDatabase) outside a database.
  void addCellStyle(const ZaString& name);
  /// Standard cell styles whose text style is no text style record are
  /// reported ("TextStyle (handle)") and, when fixing, given "Standard".
  void audit(ZaAuditInfo* info) override;
  /// Before a save: dropped from files up to R12, R14 DXF files and, with
  /// SAVEROUNDTRIP off, files up to R2000; the flow direction into the
  /// table-level flags, the table-level margins into the legacy ones, and
  /// up to R2004 the row data types and formats into the round-trip
  /// xrecord; the cell styles in a cell style map of the extension
  /// dictionary (DWG up to R2007, every DXF), the style listed for
  /// recomposition.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After a load (every style, with the file's save type and version):
  /// the round-trip row data back, and the cell styles of the cell style
  /// map a save for recomposition left, in the extension dictionary or
  /// listed by the round-trip xrecord (the legacy alignment, colour, text
  /// style, height and margins win in older and DXF files); the margins
  /// and flags of files that carry only the legacy values derived from
  /// them. A map of a style the save did not list stays where it is.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;
  /// The margins and flags from the legacy values (files before R2010 and
  /// DXF), else the legacy margins from the table-level or data style.
  void correctDefaultValue(ZaDb::SaveType saveType, ZaDb::DwgVersion version);

  /// The cell style map object holding a copy of `styles`, and the cell
  /// styles a map object holds (false for another object); installed by
  /// the module that has the map's class. Without them the map is neither
  /// written nor read.
  using CellStyleMapMaker = ZaSmartPtr<ZaDbObject> (*)(const ZaArray<ZaCellStyle>& styles);
  using CellStyleMapReader = bool (*)(const ZaDbObject* map, ZaArray<ZaCellStyle>& styles);
  static void setCellStyleMapHooks(CellStyleMapMaker maker, CellStyleMapReader reader);

  ZaString description;
  std::int32_t flowDirection = 0;
  std::uint16_t bitFlags = 0;
  double legacyHorzMargin = 0.06;
  double legacyVertMargin = 0.06;
  bool titleSuppressed = false;
  bool headerSuppressed = false;
  ZaArray<ZaCellStyle> cellStyles;
  ZaCellStyle tableCellStyle;
  std::uint8_t filedFlags = 0;
  std::int32_t filedValue1 = 8;
  std::int32_t filedValue2 = 101;
  ZaDbObjectId templateId;
  bool modifiedForRecompute = true;
};

class ZaDbTableStyle : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTableStyle);
  ZaDbTableStyle();

  enum RowType { kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };
  enum GridLineType { kTop = 1, kInsideHorz = 2, kBottom = 4, kLeft = 8, kInsideVert = 16, kRight = 32 };

  /// The key of the style in its dictionary: ZaError(eOwnerNotSet) without
  /// an owner, eInvalidOwnerObject when the owner is no dictionary.
  virtual ZaString getName() const;
  /// ZaError(eInvalidInput) for an empty or invalid name or one the
  /// dictionary already holds.
  virtual void setName(const ZaString& name);
  virtual ZaString description() const;
  /// ZaError(eInvalidInput) past 255 characters.
  virtual void setDescription(const ZaString& text);
  virtual std::uint32_t bitFlags() const;
  /// ZaError(eInvalidInput) above 15.
  virtual void setBitFlags(std::uint32_t flags);
  virtual int flowDirection() const;
  /// ZaError(eInvalidInput) above 1.
  virtual void setFlowDirection(int direction);
  virtual double horzCellMargin() const;
  virtual void setHorzCellMargin(double margin);
  virtual double vertCellMargin() const;
  virtual void setVertCellMargin(double margin);
  virtual bool isTitleSuppressed() const;
  virtual void suppressTitleRow(bool on);
  virtual bool isHeaderSuppressed() const;
  virtual void suppressHeaderRow(bool on);

  // By row type (getters) or a mask of row types (setters, ZaError
  // (eInvalidInput) above 7).
  virtual ZaDbObjectId textStyle(RowType row = kDataRow) const;
  /// ZaError(eInvalidInput) for a null id.
  virtual void setTextStyle(const ZaDbObjectId& id, int rows = kDataRow | kTitleRow | kHeaderRow);
  /// The text style's own size when it has one.
  virtual double textHeight(RowType row = kDataRow) const;
  /// ZaError(eInvalidInput) for 0 or less.
  virtual void setTextHeight(double height, int rows = kDataRow | kTitleRow | kHeaderRow);
  virtual int alignment(RowType row = kDataRow) const;
  /// ZaError(eInvalidInput) above 9.
  virtual void setAlignment(int alignment, int rows = kDataRow | kTitleRow | kHeaderRow);
  virtual ZaCmColor color(RowType row = kDataRow) const;
  virtual void setColor(const ZaCmColor& color, int rows = kDataRow | kTitleRow | kHeaderRow);
  virtual ZaCmColor backgroundColor(RowType row = kDataRow) const;
  virtual void setBackgroundColor(const ZaCmColor& color, int rows = kDataRow | kTitleRow | kHeaderRow);
  virtual bool isBackgroundColorNone(RowType row = kDataRow) const;
  virtual void setBackgroundColorNone(bool none, int rows = kDataRow | kTitleRow | kHeaderRow);
  /// Grid getters answer -3, a by-layer colour or 0 for an unknown row or
  /// line type; the setters refuse line masks of 64 or more.
  virtual std::int32_t gridLineWeight(GridLineType type, RowType row = kDataRow) const;
  virtual void setGridLineWeight(std::int32_t weight, int types, int rows);
  virtual ZaCmColor gridColor(GridLineType type, RowType row = kDataRow) const;
  virtual void setGridColor(const ZaCmColor& color, int types, int rows);
  virtual int gridVisibility(GridLineType type, RowType row = kDataRow) const;
  virtual void setGridVisibility(int visibility, int types, int rows);
  /// ZaError(eInvalidInput) for an unknown row type.
  virtual void getDataType(std::int32_t& type, std::int32_t& unit, RowType row) const;
  virtual void setDataType(std::int32_t type, std::int32_t unit, int rows);
  virtual ZaString format(RowType row) const;
  virtual void setFormat(const ZaString& text, int rows);
  /// Adds the style to the database's table style dictionary under `name`
  /// (ZaError(eInvalidInput) when empty); a resident style answers its id.
  virtual ZaDbObjectId postTableStyleToDb(ZaDbDatabase* db, const ZaString& name);

  int numCellStyles() const;
  /// Appends the cell styles' names in order; answers their number.
  int getCellStyles(ZaArray<ZaString>& names) const;

  // By cell style name: "Table" and the empty name are the table-level
  // style, except for the text style and the id, which only the named
  // styles have. A getter of a missing style answers its default (null,
  // 0.0, 1, no colour, a by-layer grid colour, -3, 0, 1); a setter of a
  // missing style changes nothing. Grid setters change every line of the
  // mask and refuse masks of 64 or more, first.
  ZaDbObjectId textStyle(const ZaString& name) const;
  void setTextStyle(const ZaDbObjectId& id, const ZaString& name);
  /// The text style's own size when it has one.
  double textHeight(const ZaString& name) const;
  void setTextHeight(double height, const ZaString& name);
  int alignment(const ZaString& name) const;
  void setAlignment(int alignment, const ZaString& name);
  ZaCmColor color(const ZaString& name) const;
  void setColor(const ZaCmColor& color, const ZaString& name);
  ZaCmColor backgroundColor(const ZaString& name) const;
  void setBackgroundColor(const ZaCmColor& color, const ZaString& name);
  /// The outputs untouched for a missing style.
  void getDataType(std::int32_t& type, std::int32_t& unit, const ZaString& name) const;
  void setDataType(std::int32_t type, std::int32_t unit, const ZaString& name);
  ZaString format(const ZaString& name) const;
  void setFormat(const ZaString& text, const ZaString& name);
  std::int32_t cellClass(const ZaString& name) const;
  void setCellClass(std::int32_t value, const ZaString& name);
  double rotation(const ZaString& name) const;
  void setRotation(double angle, const ZaString& name);
  bool isMergeAllEnabled(const ZaString& name) const;
  void enableMergeAll(bool on, const ZaString& name);
  /// One margin bit (1 top, 2 left, 4 bottom, 8 right, 16, 32); 0.0 for
  /// another value. The setter sets every margin of the mask.
  double margin(std::int32_t marginBit, const ZaString& name) const;
  void setMargin(std::int32_t margins, double value, const ZaString& name);
  std::int32_t gridLineWeight(GridLineType type, const ZaString& name) const;
  void setGridLineWeight(std::int32_t weight, int types, const ZaString& name);
  ZaCmColor gridColor(GridLineType type, const ZaString& name) const;
  void setGridColor(const ZaCmColor& color, int types, const ZaString& name);
  int gridVisibility(GridLineType type, const ZaString& name) const;
  void setGridVisibility(int visibility, int types, const ZaString& name);
  int gridLineStyle(GridLineType type, const ZaString& name) const;
  void setGridLineStyle(int style, int types, const ZaString& name);
  ZaDbObjectId gridLinetype(GridLineType type, const ZaString& name) const;
  void setGridLinetype(const ZaDbObjectId& id, int types, const ZaString& name);
  double gridDoubleLineSpacing(GridLineType type, const ZaString& name) const;
  /// A line without a linetype also takes the drawing's "ByBlock" one.
  void setGridDoubleLineSpacing(double spacing, int types, const ZaString& name);
  /// The members the property's mask names, from the line of `type` in
  /// the named style; the property untouched when there is no such line.
  void getGridProperty(ZaGridProperty& property, GridLineType type, const ZaString& name) const;
  /// The members the property's mask names, into every line of `types`.
  void setGridProperty(const ZaGridProperty& property, int types, const ZaString& name);
  /// The copies between a line and the grid property record, installed by
  /// the library that holds the record; without them both operations
  /// above are ZaError(eNotInitializedYet).
  using GridPropertyReader = void (*)(const ZaTableGridLine& line, ZaGridProperty& property);
  using GridPropertyWriter = void (*)(ZaTableGridLine& line, const ZaGridProperty& property);
  static void setGridPropertyHooks(GridPropertyReader reader, GridPropertyWriter writer);
  /// The id of a named cell style (0 when missing), and the name of an id.
  std::int32_t cellStyleId(const ZaString& name) const;
  ZaString cellStyleName(std::int32_t id) const;
  // Cell styles by name. The standard "_DATA", "_TITLE" and "_HEADER" can
  // be neither renamed nor deleted; names in use or missing are
  // ZaError(eInvalidInput).
  /// A new cell style "Cell Style" (or "Cell Style (n)"); answers its name.
  ZaString createCellStyle();
  void createCellStyle(const ZaString& name);
  /// A copy of `fromName` under `name`; nothing when `fromName` is missing.
  void createCellStyle(const ZaString& name, const ZaString& fromName);
  /// `to` (made when missing) takes every field of `from` but its own name
  /// and id.
  void copyCellStyle(const ZaString& from, const ZaString& to);
  void copyCellStyle(const ZaDbTableStyle* source, const ZaString& from, const ZaString& to);
  void renameCellStyle(const ZaString& oldName, const ZaString& newName);
  void deleteCellStyle(const ZaString& name);
  /// `base` when free, else the first free "base (n)" from n = 2.
  void getUniqueCellStyleName(const ZaString& base, ZaString& name) const;
  /// Always false.
  bool isCellStyleInUse(const ZaString& name) const;
  /// The style's own cell style of that name (null when missing).
  const ZaCellStyle* cellStyle(const ZaString& name) const;
  /// The defaults of `db` (null: the style's own; ZaError(eNoDatabase)
  /// without one) for its measurement.
  void setDatabaseDefaults(ZaDbDatabase* db = nullptr);

  // The table template the style owns, the source of its cell styles
  // (ZaDbTableStyleTemplate.cpp). The template's class lives in a higher
  // library, which installs the hooks; without them setTemplate is
  // ZaError(eNotInitializedYet).
  /// Erases the old template, merges the cell styles of the new one (bits
  /// of `option`: 1 add a differing style as "Copy of <name>", 2
  /// overwrite, 4 apply as cell overrides, 8 skip styles this style lacks)
  /// and takes it over. A null id does nothing; an object that is no
  /// template is ZaError_NotThatKindOfClass.
  void setTemplate(const ZaDbObjectId& templateId, int option);
  /// The style's template; without one, the template a DXF save parked in
  /// its extension dictionary (it stays there until the next load).
  ZaDbObjectId getTemplate() const;
  /// Erases the template; answers its id (null without one).
  ZaDbObjectId removeTemplate();
  using TemplateMerger = void (*)(ZaDbTableStyle* style, ZaDbObject* tableTemplate, int option);
  using TemplateTest = bool (*)(const ZaDbObject* object);
  static void setTemplateHooks(TemplateMerger merger, TemplateTest test);
  /// Before a DXF save above R14: the template stored in the style's
  /// extension dictionary and listed for recomposition.
  static void parkTemplate(ZaDbObject* style, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  /// After a load: the template of the dictionary's entry taken back;
  /// false when there is none.
  static bool takeTemplateBack(ZaDbObject* style, class ZaDbDictionary* dict);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbTableStyleImpl* styleImpl() const {
    return static_cast<ZaDbTableStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// Makes sure CTABLESTYLE names a table style: the first entry of the
/// dictionary when it names nothing, else a new "Standard" with the database
/// defaults. ZaError_NotThatKindOfClass when it names another object.
void zadbVerifyDefTableStyle(ZaDbDatabase* db);

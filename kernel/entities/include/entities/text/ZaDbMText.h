// The MText entity: text with inline format codes placed at a location
// with an attachment, a reference width and height, line spacing, a
// background fill and column settings; filed in DWG and DXF.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "entities/curves/ZaDbCurve.h"
#include "database/entity/ZaDbEntity.h"
#include "entities/text/ZaDbMTextFragment.h"
#include "entities/text/ZaDbTextEnums.h"

class ZaGePlane;
class ZaGiGeometry;
class ZaGiViewport;
class ZaGiCommonDraw;
class ZaGiWorldDraw;
class ZaGiTextStyle;
struct ZaDbMTextLayoutResult;
class ZaDbMText;
class ZaDbObjectContextDataManager;
class ZaDbMTextObjectContextData;

std::shared_ptr<ZaDbObjectContextDataManager> zaDbTextNewContextDataManager();

class ZaAnsiString;
class ZaAuditInfo;
class ZaDbDatabase;

/// The contents as files of R2004 and older store them: 8-bit text in the
/// drawing's code page, the text of each run in the code page of its font
/// (its character set, else its big font); the text style (else the
/// standard one) gives the starting big font.
ZaAnsiString convertMTextToDwgCodePage(const ZaString& contents, ZaDbDatabase* db, const ZaDbObjectId& style);

/// The process-wide switch (on at start) under which an exploding MText
/// merges its tabs into the text around them.
void zadbSetEnableMergeMTextTabForExplore(bool on);
bool zadbIsEnableMergeMTextTabForExplore();
/// The process-wide switch (on at start) under which neighbouring pieces
/// of one format on a line are laid out as one fragment.
void zadbSetEnableMergeMTextFragments(bool on);
bool zadbIsEnableMergeMTextFragments();
class ZaDbMText;
/// Whether `mtext` reads the bold and italic switches of TrueType fonts;
/// its laid-out text is dropped. No write check.
void zadbSetHandleSigleTTFSwitches(ZaDbMText* mtext, bool on);
/// Whether `mtext` has no text style of its own (it then draws in the
/// drawing's standard style); the style is not looked up.
bool zadbIsTextStyleNull(const ZaDbMText* mtext);

/// Placement, text and laid-out sizes.
struct ZaMTextRendererData {
  double definedWidth = 0.0, definedHeight = 0.0, textHeight = 0.0, lineSpacingFactor = 1.0;
  double actualHeight = 0.0, actualWidth = 0.0;
  /// Laid out: the first line's ascent above its base line and how far the
  /// last line's ink reaches below its base line (0 or more).
  double ascent = 0.0, descent = 0.0;
  ZaGePoint3d location;
  ZaGeVector3d direction = ZaGeVector3d::kXAxis;
  ZaGeVector3d normal = ZaGeVector3d::kZAxis;
  ZaString contents;
  /// While an older file's text records are read: the checksum of the
  /// contents as the file gave them (0 when not computed).
  double contentsChecksum = 0.0;
  std::int16_t lineSpacingStyle = 1;
  std::uint8_t attachment = 1;
  std::uint8_t flowDirection = 1;
  /// Laid out: the number of columns used, and whether the text ran
  /// vertically.
  std::int32_t lastColumn = 1;
  bool vertical = false;
  /// The ink box of the laid-out fragments in the text's frame around the
  /// location; the minimum above the maximum when nothing shows.
  ZaGePoint3d extentsMin, extentsMax;
  /// Paper-oriented text in a viewport draw: it faces the viewer of
  /// `viewport` (not owned) when a layout is drawn (`tileMode` off).
  const ZaGiViewport* viewport = nullptr;
  bool paperOriented = false;
  bool tileMode = true;
  /// While the MText explodes: a tab becomes blanks of its gap in the
  /// fragment of equal format before it, so a line with tabs stays one
  /// fragment.
  bool mergeTabsForExplode = false;
  /// 1 for MText in a table's block: a word wider than its cell is split
  /// between characters.
  std::uint8_t inTableBlock = 0;
  /// The parser reads \B, \b, \I and \i as bold and italic switches of a
  /// TrueType font (else they are plain text).
  bool handleSingleTtfSwitches = true;
  /// On while laying out columns or column pieces; off for single-column
  /// text and the contents written back for older versions.
  bool columnLayout = false;
  /// `contents` is the evaluated code of the entity's "TEXT" field, its
  /// values in their field markers, for this layout.
  bool fieldContents = false;

  /// The text's frame: x along the direction projected into the plane,
  /// y = normal x x, and the unit normal (a zero or parallel direction
  /// falls back to the plane's arbitrary x axis). Paper-oriented: the
  /// world's X and Z axes, under a layout those of the viewport's eye.
  void getUnitVectors(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& z) const;
  /// Stores `x` as the direction, made of unit length when it is not (a
  /// zero or non-finite vector becomes the x axis); each repair is reported
  /// to `audit` (when given) as an error found and fixed on entity `id`.
  void setXDirWithCheck(const ZaGeVector3d& x, ZaAuditInfo* audit, const ZaDbObjectId& id);
};

/// Background fill and text frame.
struct ZaBackgroundData {
  double scaleFactor = 1.5;
  ZaCmColor color{ZaCmEntityColor::kNone};
  ZaCmTransparency transparency;
  std::uint8_t flags = 0;  ///< 0x01 fill, 0x02 drawing background colour, 0x10 frame
};

/// Whether the bounding points `points` (top-left, top-right, bottom-left,
/// bottom-right) of `r` hold its ink within half a text height on the side
/// the attachment holds fixed: the left for left, the right for right,
/// both for centred attachments; never for an attachment outside 1 to 9.
bool isValidBoundingPointsForBackground(const ZaMTextRendererData& r, const ZaGePoint3d* points);

/// Column settings.
struct ZaColumnsData {
  double gutter = 0.0, width = 0.0;
  ZaArray<double> heights;
  /// Laid out in columns: the height used in the last column, and the
  /// widest line and the height used of each column.
  double lastColumnHeight = 0.0;
  ZaArray<double> usedWidths, usedHeights;
  /// For older files: the text of each column, and the further column
  /// MTexts that carry columns 2 and on.
  ZaArray<ZaString> pieceContents;
  ZaArray<ZaDbObjectId> columnEntityIds;
  std::int32_t count = 0;
  std::int32_t type = 0;  ///< 0 none, 1 static, 2 dynamic
  bool autoHeight = false, flowReversed = false;
};

class ZaDbMTextImpl : public ZaDbEntityImpl {
 public:
  /// Checks the spacing style, attachment, flow direction, text style and
  /// round-trip entry; each finding is reported and, when the audit fixes
  /// errors, repaired (src/ZaDbMTextAudit.cpp).
  void audit(ZaAuditInfo* info) override;
  /// The round-trip key of `object`'s extension dictionary must hold an
  /// xrecord; anything else is reported (counted in `n`) and, with `fix`,
  /// erased, the dictionary released when that empties it.
  void auditRoundTripEntry(ZaDbObject* object, ZaAuditInfo* info, bool fix, int& n);
  void dwgInFields(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  void dxfInFields(ZaDbDxfFiler* filer, const ZaDbObjectId& id);
  /// To the result-buffer filer of an entity get, `mtext`'s placement and
  /// sizes as the current annotation scale shows them (the stored values
  /// without `mtext`, and for every other filer).
  void dxfOutFields(ZaDbDxfFiler* filer, const ZaDbMText* mtext = nullptr) const;
  void dxfInEmbObject(ZaDbDxfFiler* filer);
  /// The groups of an entity modify (the result-buffer filer) through the
  /// public setters of `mtext`, whose checks raise their errors
  /// (src/ZaDbMTextModify.cpp).
  void dxfInBagFields(ZaDbDxfFiler* filer, ZaDbMText* mtext);

  // ----- Older file versions (src/ZaDbMTextRoundTrip.cpp) -----
  /// After a load: for files of R2018 on, the entity and its default
  /// annotation data in step; for older files, contents decoded again where
  /// their fonts use another code page, the text records and round-trip
  /// sections taken back (column pieces merged), escapes made characters.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
  /// Before a save of `version`: what the version cannot hold goes into
  /// round-trip sections of the "ACAD" data and text records (R12: the
  /// MText is replaced by its pieces). The save undoes it after writing.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// The text cut into one string per column as the column layout breaks
  /// its lines, for a save of `version` (paragraph settings written from
  /// R2004 on): `cols` gets the strings (`pieceContents`) and, for dynamic
  /// columns of manual heights, the count of columns used. The strings of
  /// the last cut stand while the contents keep `data`'s checksum. Returns
  /// the first column's text (src/ZaDbMTextLowVersion.cpp).
  ZaString decomposeMText(ZaDbDatabase* db, ZaMTextRendererData& data, ZaColumnsData& cols, int version) const;
  /// Dynamic columns of manual heights keep no more heights than columns.
  void multiColunmDataCorrect(ZaDbDatabase* db);
  /// The contents a text record replaced on loading.
  ZaString lowVersionContents;
  /// Made by a save to carry one column of a multi-column MText.
  bool isColumnPiece = false;
  /// `\U+` and `\M+` escapes of the contents become their characters.
  void correctUnicodeWithCIF();
  /// The contents as `correctMTextCoding` gives them for the entity's
  /// database and text style.
  /// With `owner`'s "TEXT" field, the field corrects its own code and the
  /// contents become its evaluated text.
  void correctTextCoding(ZaDbObject* owner = nullptr);
  /// `contents` read from an older file in the drawing's code page, with
  /// the parts under a font of another code page (a `\f` character set, a
  /// `\F` big font, or the style's big font) decoded in that code page.
  static ZaString correctMTextCoding(const ZaString& contents, ZaDbDatabase* db, const ZaDbObjectId& style);
  void dxfOutEmbObject(ZaDbDxfFiler* filer) const;
  /// `data`'s contents laid out and written back paragraph by paragraph
  /// and line by line for an older file (src/ZaDbMTextLowVersion.cpp):
  /// paragraph settings as compact "\p" codes (none with `r15`), indents
  /// and aligned lines as leading blanks, tabs as blanks; `data` gets the
  /// laid-out width and height. In `base` style when given, else the text
  /// style record's.
  ZaString getLowVersionString(ZaDbDatabase* db, ZaMTextRendererData& data, bool r15,
                               const ZaGiTextStyle* base = nullptr) const;
  /// `data`'s contents as an RTF document in the entity's text style, the
  /// entity's own colour given as `color` (src/ZaDbMTextRtf.cpp).
  ZaString getRtfString(ZaDbDatabase* db, const ZaMTextRendererData& data, const ZaCmEntityColor& color,
                        bool fieldContents = false) const;
  ZaString getR15String(ZaDbDatabase* db, ZaMTextRendererData& data) const {
    return getLowVersionString(db, data, true);
  }
  ZaString getR18String(ZaDbDatabase* db, ZaMTextRendererData& data) const {
    return getLowVersionString(db, data, false);
  }

  /// The per-scale data (read from the extension dictionary on first use).
  ZaDbObjectContextDataManager* contextDataManager() const override;
  /// The stores a copy or undo state brings, kept as they come.
  ZaDbObjectContextDataManager* filedContextDataManager() override;
  bool isAnnotative() const override;
  /// The text height taken from the default data's scale to `data`'s;
  /// with both: placement, box and columns of `data` (MText data).
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                           ZaDbObjectContextData* defaultData) override;
  /// The renderer data and columns as `data` shows the text: placement and
  /// box of the data, the text height times `scale`, the data's columns
  /// (or the entity's when the data has none).
  void applyContextData(const ZaDbMTextObjectContextData& data, double scale, ZaMTextRendererData& render,
                        ZaColumnsData& cols) const;
  /// Lays the text out as `data` (when not the default) shows it at
  /// `scale` times the text height and draws it, leaving the cache alone.
  /// `paperOriented`: drawn facing the viewer of the viewport draw.
  void drawAtScale(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaDbMTextObjectContextData* data,
                   double scale, bool paperOriented = false) const;

  /// Lays `mtext` out as `data` shows it, without drawing: `render` (a
  /// copy of the entity's data) takes the data's placement, box and
  /// columns, the text height of the current annotation scale and the
  /// laid-out sizes; `fragments`, when given, the laid-out text. Dynamic
  /// columns of manual heights are counted afresh when `render` says no
  /// column was filled yet (`lastColumn` 0). Always true.
  bool getAnnotativeTextParams(const ZaDbMText* mtext, const ZaDbMTextObjectContextData& data,
                               ZaMTextRendererData& render, ZaDbMTextLayoutResult* fragments = nullptr) const;
  /// Lays the text out in the style of its text style record (the fonts
  /// loaded for `db`); a text height of 0 takes TEXTSIZE of `db`.
  ZaDbMTextLayoutResult layout(ZaDbDatabase* db) const;
  /// The layout in `base` style.
  ZaDbMTextLayoutResult layoutWith(ZaDbDatabase* db, const ZaGiTextStyle& base) const;
  /// The contents a layout shows: the evaluated code of the entity's
  /// "TEXT" field in its markers (`fieldContents` set) when it has one,
  /// else the stored contents with the values of the field codes they hold.
  void takeShownContents(ZaMTextRendererData& data) const;
  /// The box of every fragment of field text (not a tab, with text),
  /// measured through a drawing context of `db`, slanted with oblique text.
  static void processFields(ZaDbMTextLayoutResult& lay, ZaDbDatabase* db);
  /// Draws the background, the frame, every fragment as one text call in
  /// its colour and the fragments' decoration lines.
  void draw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw);
  /// `shown` (else `renderData`) gives the frame and the mask's text height.
  void drawLayout(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaDbMTextLayoutResult& lay,
                  const ZaMTextRendererData* shown = nullptr) const;

  /// The fragment cache: laid out on first use (in `base` style when
  /// given, else the text style record's) and the laid-out sizes written
  /// into `renderData`; kept until `clearCache`.
  const ZaDbMTextLayoutResult& makeFragments(ZaDbDatabase* db, const ZaGiTextStyle* base = nullptr);
  /// The entity's own values under `m`: location, direction and normal
  /// moved, defined width, text height and column width scaled by the
  /// length of the moved x axis; a mirroring matrix negates the normal
  /// (`mirrorText`) or flips the direction and the attachment's columns
  /// (a left-right mirror) or the attachment's rows (an upside-down one).
  void transformBy(const ZaGeMatrix3d& m, bool mirrorText);
  /// Each annotation scale's data moved by `m` as the entity's values
  /// would be; the entity's own values are left as they were.
  void transformAnnotations(ZaDbMText* mtext, const ZaGeMatrix3d& m, bool mirrorText);
  /// The drawing's standard text style is the text's (an unset style
  /// counts as it); ZaError(eNoDatabase) outside a drawing.
  bool hasDefaultTextStyle() const;
  /// The text takes the drawing's standard text style; ZaError(eNoDatabase)
  /// outside a drawing.
  void setDefaultTextStyle();
  /// The text's drawing; ZaError(eNoDatabase) without one.
  ZaDbDatabase* safeGetDb() const;
  /// Empties the cache; every change of what the layout reads calls it.
  void clearCache() { m_fragments.reset(); }
  /// The entity's own column count: heights kept up to it, new ones 0;
  /// ZaError(eNotApplicable) without columns.
  void setColumnCountOfEntity(std::int32_t count);
  /// Copies what a layout pass measured into `data` and, when given,
  /// `columns` (sizes, ascent and descent, columns used and their sizes,
  /// the ink extents).
  static void takeLayoutValues(const ZaDbMTextLayoutResult& lay, ZaMTextRendererData& data, ZaColumnsData* columns);
  /// The ink box of the fragments of `lay` into `data`'s extents, in the
  /// text's frame around the location.
  static void calcRealExtents(const ZaDbMTextLayoutResult& lay, ZaMTextRendererData& data);
  /// The rectangles of the background mask and frame in the text's plane,
  /// five points each: one round single-column or vertical text (top-left,
  /// top-right, bottom-right, bottom-left, top-left), else one per column
  /// used (top-left, bottom-left, bottom-right, top-right, top-left), each
  /// grown by (scale factor - 1) text heights; with the frame on, the
  /// outline of overlapping columns in `merged` (else it stays empty).
  void backgroundPoints(const ZaBackgroundData& bg, const ZaMTextRendererData& r, const ZaColumnsData& c,
                        std::vector<ZaGePoint3d>& rectangles, std::vector<ZaGePoint3d>& merged) const;
  /// The mask (filled in its colour or the drawing's background colour)
  /// and the frame, when on and the text shows ink; exploded, the frame
  /// only.
  void drawBackground(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaBackgroundData& bg,
                      const ZaMTextRendererData& r, const ZaColumnsData& c) const;
  bool hasFragments() const { return m_fragments != nullptr; }
  /// Top-left, top-right, bottom-left and bottom-right of the text box in
  /// the text's frame around the location, from the laid-out or defined
  /// sizes of `r` (the entity's own text height when nothing else gives one).
  void getBoundingPoints(ZaGePoint3d* points, const ZaMTextRendererData& r) const;
  /// The four corners of a box `w` wide and `h` high placed by the
  /// attachment of `r` (top left for a value outside 2 to 9).
  static void calcBoundingPoints(double w, double h, const ZaMTextRendererData& r, ZaGePoint3d* points);

  ZaMTextRendererData renderData;
  ZaBackgroundData background;
  ZaColumnsData columns;
  ZaDbObjectId m_textStyle;
  /// The MText a multiline attribute carries: the attribute places its
  /// per-scale data, so the MText's own transformation leaves them alone.
  bool isAttributeText = false;
  /// While a multiline attribute draws its MText: the attribute, whose
  /// "TEXT" field the MText shows (not owned; else the MText's own field).
  const ZaDbObject* fieldHost = nullptr;
  ZaDbObjectId scaleId;
  std::int16_t dataVersion = 4;
  bool defaultFlag = true;
  std::shared_ptr<ZaDbObjectContextDataManager> m_contextData = zaDbTextNewContextDataManager();
  mutable std::atomic<bool> m_contextDataRead{false};

 private:
  std::shared_ptr<const ZaDbMTextLayoutResult> m_fragments;
  /// The text style record's change counter at the last layout.
  std::uint32_t m_styleStamp = 0;
  void checkStyleStamp();
  void dwgOutRedundant(ZaDbDwgFiler* filer) const;
  void dwgInRedundant(ZaDbDwgFiler* filer);
  bool writesBackground(const ZaDbDxfFiler* filer) const;
  void writeContents(ZaDbDxfFiler* filer) const;
  void writeStyleName(ZaDbDxfFiler* filer) const;
  void composeCurrent(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void composeOlder(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void composeSections(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void takeColumnsOf(const ZaDbMTextObjectContextData& data);
  void giveColumnsTo(ZaDbMTextObjectContextData& data) const;
  void dropDefinedHeightSection(ZaDbObject* object);
  void fitDynamicColumnWidth();
  void mergeColumns(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void mergeColumn(ZaDbObject* object, const ZaDbObjectId& id, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                   ZaSmartPtr<class ZaDbField>& field, ZaString& code, int& j);
  void breakForR12(ZaDbObject* object, ZaDb::DwgVersion version);
  void saveBorders(ZaDbObject* object, ZaSmartPtr<ZaResBuf>& chain);
  void saveColumns(ZaDbObject* object, ZaSmartPtr<ZaResBuf>& chain);
  void splitIntoColumnPieces(ZaDbObject* object);
  void splitColumnFields(ZaDbObject* object, class ZaDbField* field);
  void saveContents(ZaDbObject* object, ZaDb::DwgVersion version, ZaSmartPtr<ZaResBuf>& chain);
  void contextDataOnSave(ZaDbObject* object, ZaDb::SaveType saveType);
  void scaleHeightByCurrentScale(ZaDbObject* object, ZaDb::SaveType saveType, const ZaDbMTextObjectContextData& data);
};

class ZaDbMText : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMText);
  ZaDbMText();

  enum AttachmentPoint { kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight, kBottomLeft,
                         kBottomCenter, kBottomRight };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
  enum ColumnType { kNoColumns = 0, kStaticColumns = 1, kDynamicColumns = 2 };

  /// The format codes that start or end a property in the contents.
  static const wchar_t* nonBreakSpace() { return L"\\~"; }
  static const wchar_t* overlineOn() { return L"\\O"; }
  static const wchar_t* overlineOff() { return L"\\o"; }
  static const wchar_t* underlineOn() { return L"\\L"; }
  static const wchar_t* underlineOff() { return L"\\l"; }
  static const wchar_t* colorChange() { return L"\\C"; }
  static const wchar_t* fontChange() { return L"\\F"; }
  static const wchar_t* heightChange() { return L"\\H"; }
  static const wchar_t* widthChange() { return L"\\W"; }
  static const wchar_t* obliqueChange() { return L"\\Q"; }
  static const wchar_t* trackChange() { return L"\\T"; }
  static const wchar_t* lineBreak() { return L"\\p"; }
  static const wchar_t* paragraphBreak() { return L"\\P"; }
  static const wchar_t* stackStart() { return L"\\S"; }
  static const wchar_t* alignChange() { return L"\\A"; }
  static const wchar_t* blockBegin() { return L"{"; }
  static const wchar_t* blockEnd() { return L"}"; }
  static const wchar_t* strikethroughOn() { return L"\\K"; }
  static const wchar_t* strikethroughOff() { return L"\\k"; }

  ZaGePoint3d location() const;
  void setLocation(const ZaGePoint3d& p);
  ZaGeVector3d normal() const;
  /// Throws ZaError(eInvalidInput) for a zero vector.
  void setNormal(const ZaGeVector3d& v);
  ZaGeVector3d direction() const;
  void setDirection(const ZaGeVector3d& v);
  /// The angle of the direction from the x axis of the plane's arbitrary
  /// axes, about the normal, in [0, 2 pi) (an angle just below 0 by 1e-10
  /// or less stays as it is).
  double rotation() const;
  /// The direction at `angle` from the x axis of the plane's arbitrary axes.
  void setRotation(double angle);
  ZaString contents() const;
  /// Stores the contents with their "\U+" and "\M+" escapes made the
  /// characters they stand for; the length stored.
  int setContents(const ZaString& text);
  /// The text as an RTF document, laid out as it draws: a paragraph per
  /// line, each fragment with its font, colour, size and line attributes.
  ZaString contentsRTF() const;
  /// 1: RTF sizes count in quarter points; any other value: half points.
  using BaseTextHeightRFT = int;
  /// Sets the contents from an RTF document; on a failed conversion its
  /// code (eEndOfFile, eInvalidIndex, eOutOfRange), the contents unchanged.
  ZaResult setContentsRTF(const ZaString& rtf, BaseTextHeightRFT base = 0);
  /// Calls `callback` with each laid-out fragment of the default scale, in
  /// world coordinates, until it returns 0 (src/ZaDbMTextFragments.cpp).
  void explodeFragments(ZaDbMTextEnum callback, void* userData, ZaGiWorldDraw* draw = nullptr) const;
  /// The indents and tab stops of each paragraph; nothing (the array left
  /// as it is) for vertical text.
  void getParagraphsIndent(ZaArray<ZaDbMTextIndent>& indents) const;
  double textHeight() const;
  /// Throws ZaError(eInvalidInput) for a height of 0 or less.
  void setTextHeight(double h);
  double width() const;
  void setWidth(double w);
  double height() const;
  void setHeight(double h);
  AttachmentPoint attachment() const;
  /// Throws ZaError(eInvalidInput) outside 1 to 9.
  void setAttachment(AttachmentPoint a);
  /// A new attachment with the location moved to its point of the text
  /// box, so that the text stays where it is; eInvalidInput (nothing
  /// changed) outside 1 to 9.
  ZaResult setAttachmentMovingLocation(AttachmentPoint a);
  FlowDirection flowDirection() const;
  /// Accepts left to right, top to bottom and by style; throws otherwise.
  void setFlowDirection(FlowDirection f);
  ZaDbObjectId textStyle() const;
  void setTextStyle(const ZaDbObjectId& id);
  double lineSpacingFactor() const;
  /// Throws ZaError(eInvalidInput) outside 0.25 to 4.
  void setLineSpacingFactor(double factor);
  ZaDb::LineSpacingStyle lineSpacingStyle() const;
  /// Throws ZaError(eInvalidInput) for a style other than at least or exactly.
  void setLineSpacingStyle(ZaDb::LineSpacingStyle style);
  /// The attachment's column (left, centre, right) and row (top, middle,
  /// bottom); the setters keep the other axis and throw
  /// ZaError(eNotApplicable) for any other mode.
  ZaDb::TextHorzMode horizontalMode() const;
  void setHorizontalMode(ZaDb::TextHorzMode mode);
  ZaDb::TextVertMode verticalMode() const;
  void setVerticalMode(ZaDb::TextVertMode mode);
  std::int32_t columnType() const;

  // Background fill and frame; these leave the layout as it is.
  bool backgroundFillOn() const;
  /// Turning the fill on without a colour takes the drawing's background
  /// colour and grey 200, 200, 200 as its stored colour.
  void setBackgroundFill(bool enable);
  ZaCmColor getBackgroundFillColor() const;
  /// A colour of method none fills with the drawing's background colour.
  void setBackgroundFillColor(const ZaCmColor& color);
  double getBackgroundScaleFactor() const;
  void setBackgroundScaleFactor(double scale);
  ZaCmTransparency getBackgroundTransparency() const;
  void setBackgroundTransparency(const ZaCmTransparency& transparency);
  bool useBackgroundColorOn() const;
  void setUseBackgroundColor(bool enable);
  bool showBorders() const;
  void setShowBorders(bool enable);

  // Columns. Count, width, gutter, flow and auto height throw
  // ZaError(eNotApplicable) on text without (the right kind of) columns;
  // values out of range throw ZaError(eInvalidInput).
  void setDynamicColumns(double width, double gutter, bool autoHeight);
  void setStaticColumns(double width, double gutter, std::int32_t count);
  ColumnType getColumnType() const;
  /// Type 0 keeps the width of all columns as the reference width.
  void setColumnType(ColumnType type);
  bool getColumnAutoHeight() const;
  void setColumnAutoHeight(bool autoHeight);
  std::int32_t getColumnCount() const;
  /// 1 to 100.
  void setColumnCount(std::int32_t count);
  double getColumnWidth() const;
  void setColumnWidth(double width);
  double getColumnGutterWidth() const;
  void setColumnGutterWidth(double gutter);
  bool getColumnFlowReversed() const;
  void setColumnFlowReversed(bool reversed);
  /// Dynamic columns with manual heights only; an index past the stored
  /// heights reads 0 and sets nothing. Setting a height recounts the
  /// columns by laying the text out.
  double getColumnHeight(std::int16_t index) const;
  void setColumnHeight(std::int16_t index, double height);

  /// The text without its format codes: tabs as tab characters, breaks
  /// as CR LF, stacks as top "/" bottom.
  ZaString text() const;
  /// The "TEXT" field's codes in their markers, else the contents.
  ZaString getTextWithFieldCodes() const;

  /// Attaches `field` under `name`; a text field is evaluated at once and
  /// its evaluated text becomes the contents. ZaError(eInvalidInput) for a
  /// null field; a null id when the evaluated text field has no valid id.
  ZaDbObjectId setField(const ZaString& name, ZaDbObject* field) override;
  /// Removing a field leaves the contents as they are.
  ZaResult removeField(const ZaDbObjectId& fieldId) override;
  ZaDbObjectId removeField(const ZaString& name) override;
  /// The contents become the "TEXT" field's evaluated text and the field
  /// is removed; nothing without one.
  void convertFieldToText();
  /// The corners of the laid-out text's box (by the fonts' advances, from
  /// below the base line to the text height), grown by `xGap` and `yGap`:
  /// top-left, top-right, bottom-left, bottom-right in the entity's plane.
  /// Without text, a box one text height down from the location (half of
  /// it for a middle, none for a bottom attachment).
  void getActualBoundingPoints(ZaGePoint3dArray& points, double xGap = 0.0, double yGap = 0.0) const;
  /// The laid-out width and height (the text laid out when it is not yet).
  double actualWidth() const;
  double actualHeight() const;
  /// The laid-out first line's ascent and last line's descent (0 or more),
  /// the text laid out when it is not yet.
  double ascent() const;
  double descent() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// Always planar; the plane-to-world matrix of the normal.
  bool isPlanar() const override { return true; }
  /// The plane through the location (the current scale's) spanned by the
  /// direction and normal x direction, reported as planar.
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  /// eExplodeBeforeTransform for a matrix that is not uniformly scaled and
  /// orthogonal; else a transformed clone.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// The entity's flags with 0x10000, which every MText reports.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  ZaGeMatrix3d getEcs() const override;
  /// A text without a style takes TEXTSTYLE, one without a height TEXTSIZE.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;

  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A changed resident MText writes its per-scale data back to the
  /// objects of its extension dictionary.
  void subClose() override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  /// The box of the four bounding points in the entity's plane; eOk.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// Always eOk; MIRRTEXT of the drawing decides how a mirror shows.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// One TEXT per laid-out fragment, in the entity's properties.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// Drawn as for display, into text, lines and, for a background mask,
  /// a wipeout (the tabs are not merged).
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;

 protected:
  ZaDbMTextImpl* mtextImpl() const { return static_cast<ZaDbMTextImpl*>(entityImpl()); }
};

// The import context of one run: what the element importers ask while a
// run lasts (the databases, the layers the levels became, the modes and
// flags the properties give, the scale into drawing units). A run pushes
// one record and pops it at its end; the records form a stack.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/entity/ZaDbSubentId.h"
#include "database/object/ZaDbObjectId.h"
#include "dgn/elements/ZaDgElementId.h"
#include "runtime/gi/GiTextStyle.h"
#include "dgn/elements/ZaDgElementId.h"
#include "runtime/base/ZaArray.h"
#include "dgnimport/module/DgnProperties.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/object/ZaCmColor.h"

class ZaDbDatabase;
class ZaDgDatabase;
class ZaDgLevelMask;
class ZaDgLevelTable;
class ZaDgView;

namespace KV_DGN_IMPORT {

/// What a DGN element became: the chain of drawing objects from the
/// outermost owner to the object (last), whether the element became the
/// whole object, and where in it otherwise.
struct ZaDgnImportPathToDwgObject {
  ZaDbFullSubentPath path;
  bool wholeObject = true;
  std::int32_t firstPartIndex = 0;
  std::int32_t partExtent = 0;
};

/// What a DGN colour index draws as in the drawing: the nearest drawing
/// colour index, the DGN colour (red in bits 0-7, green 8-15, blue 16-23)
/// and whether the index does not reproduce it exactly.
struct ZaDgnImportColorIndexDescription {
  std::uint8_t dwgColorIndex = 0;
  std::uint32_t dgnColor = 0;
  bool trueColor = false;
};
using ZaDgnImportPalette = std::map<std::uint32_t, ZaDgnImportColorIndexDescription>;

/// The display switches of the DGN view an import follows.
class ZaDgnImportViewFlags {
 public:
  virtual ~ZaDgnImportViewFlags() = default;
  /// The view's switches; a null view changes nothing.
  void init(const ZaDgView* view);
  /// Every switch but show tags compared.
  bool operator==(const ZaDgnImportViewFlags& other) const;

  bool getShowTextsFlag() const { return m_showTexts; }
  void setShowTextsFlag(bool on) { m_showTexts = on; }
  bool getShowTagsFlag() const { return m_showTags; }
  void setShowTagsFlag(bool on) { m_showTags = on; }
  bool getShowTextNodesFlag() const { return m_showTextNodes; }
  void setShowTextNodesFlag(bool on) { m_showTextNodes = on; }
  bool getShowPatternsFlag() const { return m_showPatterns; }
  void setShowPatternsFlag(bool on) { m_showPatterns = on; }
  bool getShowLineStylesFlag() const { return m_showLineStyles; }
  void setShowLineStylesFlag(bool on) { m_showLineStyles = on; }
  bool getShowLineWeightsFlag() const { return m_showLineWeights; }
  void setShowLineWeightsFlag(bool on) { m_showLineWeights = on; }
  bool getShowFillsFlag() const { return m_showFills; }
  void setShowFillsFlag(bool on) { m_showFills = on; }
  bool getShowConstructionFlag() const { return m_showConstruction; }
  void setShowConstructionFlag(bool on) { m_showConstruction = on; }
  bool getShowDimensionsFlag() const { return m_showDimensions; }
  void setShowDimensionsFlag(bool on) { m_showDimensions = on; }
  bool getUseTransparencyFlag() const { return m_useTransparency; }
  void setUseTransparencyFlag(bool on) { m_useTransparency = on; }
  bool getUseLevelSymbologyFlag() const { return m_useLevelSymbology; }
  void setUseLevelSymbologyFlag(bool on) { m_useLevelSymbology = on; }

 private:
  bool m_showTexts = true;
  bool m_showTags = true;
  bool m_showTextNodes = false;
  bool m_showPatterns = true;
  bool m_showLineStyles = true;
  bool m_showLineWeights = true;
  bool m_showFills = true;
  bool m_showConstruction = true;
  bool m_showDimensions = true;
  bool m_useTransparency = true;
  bool m_useLevelSymbology = false;
};

/// What the elements of a run come in as, and what a shared cell being
/// imported imposes on its members (its locks).
struct DgnImportModes {
  /// Element importers make outlines only: no fills, patterns or regions.
  bool curvesOnly = false;
  bool textAsMText = false;
  bool emptyDataFieldsToSpaces = true;
  bool underlineDataFields = false;
  bool lockColor = false, lockLineStyle = false, lockLineWeight = false, lockLevel = false;
  std::uint32_t lockedColor = 0, lockedLineWeight = 0, lockedLineStyle = 0;
  ZaDgElementId lockedLevelId;
  /// The transform of the cell whose members are being imported.
  ZaGeMatrix3d cellHeaderTransform;
  /// Multiplies the length variables of imported dimensions.
  double dimDataScale = 1.0;
  bool cropXRefExtraClipByExtents = true;
  bool supportPriorityFor2dElements = true;
  bool showNewXRefLevels = false;
  std::uint8_t viewportImportMode = 1;
};

struct DgnImportContext {
  DgnProperties* properties = nullptr;
  ZaDgDatabase* dgnDatabase = nullptr;
  ZaDbDatabase* database = nullptr;
  /// Level entry id to the layer it became, and to its element colour.
  std::map<std::uint32_t, ZaDbObjectId> levelLayers;
  std::map<std::uint32_t, std::uint32_t> levelColors;
  /// Element handle to the path of the drawing object it became; the maps
  /// set aside while a reference file is imported.
  std::map<std::uint64_t, ZaDgnImportPathToDwgObject> objectPaths;
  std::vector<std::map<std::uint64_t, ZaDgnImportPathToDwgObject>> objectPathStack;
  /// From the model's storage coordinates into drawing units.
  ZaGeMatrix3d toDrawing;
  /// Per block base name, the next suffix a cell block of that name takes.
  std::map<std::wstring, std::uint32_t> cellBlockNextIndex;
  /// Per DGN database, level entry id to the level's priority, read once
  /// per run.
  std::map<const ZaRxObject*, std::map<std::uint32_t, std::int32_t>> levelPriorities;
  /// The text styles the run made, with the graphics style each came from.
  std::vector<std::pair<ZaDbObjectId, ZaGiTextStyle>> textStyles;
  /// Resource fonts whose shape file was asked for already.
  std::set<std::wstring> rscFontNames;
  /// Per resource font number, the first and last of its fraction glyphs.
  std::map<std::uint32_t, std::pair<wchar_t, wchar_t>> rscFractionIntervals;
  /// Per resource the import copied (layers, text styles, blocks):
  /// whether an imported element uses it.
  std::map<ZaDbObjectId, bool> resourceUsage;
  /// The linetype that stands for the DGN continuous line style.
  ZaDbObjectId continuousLineStyle;
  /// Per font entry id, its descent over its ascent (negative when the font
  /// does not load), measured once per run.
  std::map<std::uint32_t, double> fontDescentRatios;
  /// The linetypes "DGN1" to "DGN7" by style number, looked up once.
  std::map<std::uint32_t, ZaDbObjectId> standardLinetypes;
  bool importInvisible = true;
  bool convertColorIndexToTrueColor = false;
  /// The level masks in force, innermost last: per level entry id,
  /// whether the mask shows the level.
  std::vector<std::map<std::uint32_t, bool>> levelMasks;
  /// The drawings whose layers took their visibility from a level mask.
  std::set<const ZaDbDatabase*> levelMaskApplied;
  /// The DGN view the import of the current space follows; null for none.
  ZaDgElementId activeView;
  /// The colours of the file being imported, and the palettes set aside
  /// while a reference brings its own.
  ZaDgnImportPalette palette;
  std::vector<ZaDgnImportPalette> paletteStack;
  /// The view flags in force, innermost last.
  std::vector<ZaDgnImportViewFlags> viewFlags;
  /// The line-style scales of the spaces being imported, innermost last.
  std::vector<double> globalLineScales;
  /// The blocks models became, by key.
  std::map<std::wstring, ZaDbObjectId> modelBlocks;
  /// The referenced models are being imported.
  bool internalImport = false;
  /// Patterns are left out of what the elements draw.
  bool skipPatternDraw = false;
  /// The modes and locks of the import context's accessors below.
  DgnImportModes modes;
};

/// The operations element importers use on the record on top of the
/// stack; without a run every query answers its default and every change
/// does nothing.
class ZaDgnImportContext {
 public:
  /// Entries 0 to 255 of the current palette from 256 DGN colour values
  /// (nothing for null), or from the database's current colour table.
  static void setPalette(const std::uint32_t* colors);
  static void setPalette(ZaDgDatabase* database);
  /// Entry 255 (the background colour) of a palette that has one.
  static void setBackgroundColor(std::uint32_t color);
  /// The palette's entry for the index; false (and `description` as it
  /// was) when there is none.
  static bool getDwgColor(std::uint32_t index, ZaDgnImportColorIndexDescription& description);
  /// Sets a copy of the current palette aside, and brings the last one
  /// back (nothing when none is set aside).
  static void pushPalette();
  static void popPalette();

  static void pushViewFlags(const ZaDgnImportViewFlags& flags);
  static void popViewFlags();
  static void claerViewFlags();
  /// The top view flags, or the defaults.
  static ZaDgnImportViewFlags getActualViewFlags();

  static void pushGlobalLineScale(double scale);
  static void popGlobalLineScale();
  /// The innermost line-style scale; false when none is in force.
  static bool getGlobalLineScale(double& scale);

  static void addDwgModelBlockId(const ZaString& key, const ZaDbObjectId& block);
  /// The block recorded under the key; null when none.
  static ZaDbObjectId getDwgModelBlockId(const ZaString& key);

  static bool getInternalImportFlag();
  static void setInternalImportFlag(bool on);
  static bool getSkipPatternDrawFlag();
  static void setSkipPatternDrawFlag(bool on);

  /// The import modes of the run's properties ("2dEllipseImportMode" and
  /// the others); without a run 0, and 1 for 3D shapes.
  static std::uint8_t getEllipse2dImportMode();
  static std::uint8_t getEllipse3dImportMode();
  static std::uint8_t getShape2dImportMode();
  static std::uint8_t getShape3dImportMode();
  static bool getImportCurvesOnlyFlag();
  static void setImportCurvesOnlyFlag(bool on);
  static bool isImportDgTextAsDbMText();
  static void setImportDgTextAsDbMText(bool on);
  /// True without a run.
  static bool getConvertEmptyDataFieldsToSpacesFlag();
  static void setConvertEmptyDataFieldsToSpacesFlag(bool on);
  static bool getUnderlineDataFieldsFlag();
  static void setUnderlineDataFieldsFlag(bool on);

  /// The locks: while one is on, imported entities take the locked value
  /// instead of their element's.
  static bool getLockColorMode();
  static void setLockColorMode(bool on);
  static std::uint32_t getLockColor();
  static void setLockColor(std::uint32_t color);
  static bool getLockLineStyleMode();
  static void setLockLineStyleMode(bool on);
  static std::uint32_t getLockLineStyle();
  static void setLockLineStyle(std::uint32_t entryId);
  static bool getLockLineWeightMode();
  static void setLockLineWeightMode(bool on);
  static std::uint32_t getLockLineWeight();
  static void setLockLineWeight(std::uint32_t weight);
  static bool getLockLevelFlag();
  static ZaDgElementId getLockedLevelId();
  /// Sets the level lock and the locked level together.
  static void setLockLevelId(bool on, const ZaDgElementId& level);

  static bool getConvertColorIndexToTrueColorFlag();
  static void setConvertColorIndexToTrueColorFlag(bool on);
  /// True without a run.
  static bool getCropXRefExtraClipByExtentsFlag();
  static void setCropXRefExtraClipByExtentsFlag(bool on);
  /// True without a run.
  static bool getSupportPriorityFor2dElementsFlag();
  static void setSupportPriorityFor2dElementsFlag(bool on);
  static bool getShowNewXRefLevelsFlag();
  static void setShowNewXRefLevelsFlag(bool on);
  /// 1 without a run.
  static std::uint8_t getViewportImportMode();
  static void setViewportImportMode(std::uint8_t mode);

  /// The level priorities kept for a DGN database; false when none are.
  static bool getLevelPriorityMap(const ZaRxObject* dgn, std::map<std::uint32_t, std::int32_t>& priorities);
  static void setLevelPriorityMap(const ZaRxObject* dgn, const std::map<std::uint32_t, std::int32_t>& priorities);

  /// The identity without a run.
  static ZaGeMatrix3d getCellHeaderTransform();
  static void setCellHeaderTransform(const ZaGeMatrix3d& transform);
  /// 1.0 without a run.
  static double getDimDataScale();
  static void setDimDataScale(double scale);
};

/// Six "1"/"0" characters of the view flags in force: show texts, tags,
/// patterns, dimensions, fills and use level symbology.
ZaString getViewFlagsKey();
/// The description of a DGN colour value for a palette index: index 0 in
/// pure white or black as drawing index 7, else the nearest drawing index,
/// flagged as true colour when that index's colour differs.
ZaDgnImportColorIndexDescription describeDgnColor(std::uint32_t index, std::uint32_t color);

/// The record on top of the stack (null outside a run).
DgnImportContext* currentImportContext();
void pushImportContext(DgnImportContext* context);
void popImportContext();

/// Enters a copied resource as unused (once), when the run erases unused
/// resources or `force` is set.
void addResourceId(const ZaDbObjectId& id, bool force = false);
/// Marks an entered resource used (an id not entered is ignored), when
/// the run erases unused resources or `force` is set.
void setResourceUsage(const ZaDbObjectId& id, bool force = false);
/// Erases the entered resources no element used, when the run erases
/// unused resources; else only the unused linetypes of the built-in DGN
/// line styles ("DGN1" to "DGN7").
void removeUnusedResources(ZaDbDatabase* database);

/// Records what the element became (replacing an earlier record).
void addObjectPath(const ZaDgElementId& element, const ZaDgnImportPathToDwgObject& record);
/// The same for an element that became one whole object.
void addObjectPath(const ZaDgElementId& element, const ZaDbObjectId& object);
/// The object the element became as a whole, marked used as a resource;
/// null when it became none or a part of one.
ZaDbObjectId getObjectId(const ZaDgElementId& element);
/// The whole record; false when the element has none.
bool getObjectPath(const ZaDgElementId& element, ZaDgnImportPathToDwgObject& record);
/// Sets the map aside (empty afterwards), and brings the last one back.
void pushIdMap();
void popIdMap();

/// Pushes what the mask shows of each live level of the table (entry id to
/// visible; with `showUncovered` a level the mask does not cover shows).
/// Without a mask or a table the map is empty, and still in force. A
/// record that is no level throws ZaError_NotThatKindOfClass and nothing
/// is pushed.
void pushLevelMask(const ZaDgLevelMask* mask, const ZaDgLevelTable* levels, bool showUncovered);
void popLevelMask();
/// A level mask is in force.
bool isLevelMask();
/// The top mask's entry for the level; `byDefault` without a mask or an
/// entry.
bool checkLevelMask(std::uint32_t levelEntryId, bool byDefault);
bool isLevelMaskApplied(const ZaDbDatabase* database);
void applyLevelMask(const ZaDbDatabase* database);

/// The layer a level entry id became; layer "0" of the context's database
/// when none did.
ZaDbObjectId layerOfLevel(std::uint32_t levelEntryId);

/// The element ids in drawing order when the run supports priorities of
/// 2D elements: by the element's priority plus 1000 times its level's,
/// ascending, ties in their order (an element whose priority is not known
/// at 0). Unchanged otherwise.
std::vector<ZaDgElementId> sortElementsByPriority(const ZaArray<ZaDgElementId>& ids);

/// The drawing colour of a colour drawn for a DGN colour index (by level
/// resolved through the level's element colour): the drawing index whose
/// palette colour is exactly the drawn one (white and black of index 0 as
/// index 7, so that they print against the paper), else the true colour;
/// always the true colour above index 255 or when the context converts
/// indices to true colours. By-layer and by-block colours pass unchanged.
ZaCmColor dwgColorOf(std::uint32_t dgnIndex, std::uint32_t levelEntryId, const ZaCmEntityColor& drawn);

}  // namespace KV_DGN_IMPORT

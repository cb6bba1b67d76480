// Standard symbol names, lookups by name, and name validation and repair.
#include "database/symtab/ZaDbSymUtil.h"

#include <map>
#include <memory>

#include "runtime/text/ZaCharCase.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_symutil {
using Range = ZaDbSymUtil::Range;
using PlacedRange = ZaDbSymUtil::PlacedRange;

// Characters of current names valid in any place.
constexpr Range kValidRanges_Base[] = {
    {0x21, 0x21},       {0x23, 0x29},       {0x2b, 0x2b},       {0x2d, 0x2e},       {0x30, 0x39},
    {0x40, 0x5b},       {0x5d, 0x5f},       {0x61, 0x7b},       {0x7d, 0x7e},       {0xa0, 0x5ff},
    {0x604, 0x6dc},     {0x6de, 0x70e},     {0x710, 0x17b3},    {0x17b6, 0x200a},   {0x2010, 0x2029},
    {0x202f, 0x205f},   {0x2065, 0x2069},   {0x2070, 0x2070},   {0x2072, 0x207e},   {0x2080, 0x208f},
    {0x2095, 0x2101},   {0x2103, 0x2106},   {0x2108, 0x2109},   {0x2114, 0x2114},   {0x2116, 0x2118},
    {0x211e, 0x2123},   {0x2125, 0x2125},   {0x2127, 0x2127},   {0x2129, 0x2129},   {0x212e, 0x212e},
    {0x213a, 0x213b},   {0x2140, 0x2144},   {0x214a, 0x214d},   {0x214f, 0x217f},   {0x2189, 0x2bff},
    {0x2c2f, 0x2c2f},   {0x2c5f, 0x2c5f},   {0x2c70, 0x2c70},   {0x2c7e, 0x2c7f},   {0x2ce5, 0x2cff},
    {0x2d26, 0x2d2f},   {0x2d66, 0x2d6e},   {0x2d70, 0x2d7f},   {0x2d97, 0x2d9f},   {0x2da7, 0x2da7},
    {0x2daf, 0x2daf},   {0x2db7, 0x2db7},   {0x2dbf, 0x2dbf},   {0x2dc7, 0x2dc7},   {0x2dcf, 0x2dcf},
    {0x2dd7, 0x2dd7},   {0x2ddf, 0xd7ff},   {0xe000, 0xfefe},   {0xff00, 0xfff8},   {0xfffc, 0xffff},
};
// A space in a middle place; a vertical bar in a middle place when allowed.
constexpr PlacedRange kValidRanges_Adv[] = {{2, 0x20, 0x20}, {16, 0x7c, 0x7c}};

// Characters of R14 and older names: "$", "-", "_", letters and digits.
constexpr Range kValidRangesPreExtendedR14_Base[] = {
    {0x0024, 0x0024}, {0x002d, 0x002d}, {0x0030, 0x0039}, {0x0041, 0x005a}, {0x005f, 0x005f}, {0x0061, 0x007a},
    {0x00aa, 0x00aa}, {0x00b2, 0x00b3}, {0x00b5, 0x00b5}, {0x00b9, 0x00ba}, {0x00c0, 0x00d6}, {0x00d8, 0x00f6},
    {0x00f8, 0x02b8}, {0x02bb, 0x02c1}, {0x02d0, 0x02d1}, {0x02e0, 0x02e4}, {0x02ee, 0x02ee}, {0x0370, 0x0373},
    {0x0376, 0x0377}, {0x037a, 0x037d}, {0x0386, 0x0386}, {0x0388, 0x038a}, {0x038c, 0x038c}, {0x038e, 0x03a1},
    {0x03a3, 0x03f5}, {0x03f7, 0x0481}, {0x048a, 0x0523}, {0x0531, 0x0556}, {0x0559, 0x0559}, {0x0561, 0x0587},
    {0x05d0, 0x05ea}, {0x05f0, 0x05f2}, {0x0621, 0x064a}, {0x0660, 0x0669}, {0x066e, 0x066f}, {0x0671, 0x06d3},
    {0x06d5, 0x06d5}, {0x06e5, 0x06e6}, {0x06ee, 0x06fc}, {0x06ff, 0x06ff}, {0x0710, 0x0710}, {0x0712, 0x072f},
    {0x074d, 0x07a5}, {0x07b1, 0x07b1}, {0x07c0, 0x07ea}, {0x07f4, 0x07f5}, {0x07fa, 0x07fa}, {0x0904, 0x0939},
    {0x093d, 0x093d}, {0x0950, 0x0950}, {0x0958, 0x0961}, {0x0966, 0x096f}, {0x0971, 0x0972}, {0x097b, 0x097f},
    {0x0985, 0x098c}, {0x098f, 0x0990}, {0x0993, 0x09a8}, {0x09aa, 0x09b0}, {0x09b2, 0x09b2}, {0x09b6, 0x09b9},
    {0x09bd, 0x09bd}, {0x09ce, 0x09ce}, {0x09dc, 0x09dd}, {0x09df, 0x09e1}, {0x09e6, 0x09f1}, {0x0a05, 0x0a0a},
    {0x0a0f, 0x0a10}, {0x0a13, 0x0a28}, {0x0a2a, 0x0a30}, {0x0a32, 0x0a33}, {0x0a35, 0x0a36}, {0x0a38, 0x0a39},
    {0x0a59, 0x0a5c}, {0x0a5e, 0x0a5e}, {0x0a66, 0x0a6f}, {0x0a72, 0x0a74}, {0x0a85, 0x0a8d}, {0x0a8f, 0x0a91},
    {0x0a93, 0x0aa8}, {0x0aaa, 0x0ab0}, {0x0ab2, 0x0ab3}, {0x0ab5, 0x0ab9}, {0x0abd, 0x0abd}, {0x0ad0, 0x0ad0},
    {0x0ae0, 0x0ae1}, {0x0ae6, 0x0aef}, {0x0b05, 0x0b0c}, {0x0b0f, 0x0b10}, {0x0b13, 0x0b28}, {0x0b2a, 0x0b30},
    {0x0b32, 0x0b33}, {0x0b35, 0x0b39}, {0x0b3d, 0x0b3d}, {0x0b5c, 0x0b5d}, {0x0b5f, 0x0b61}, {0x0b66, 0x0b6f},
    {0x0b71, 0x0b71}, {0x0b83, 0x0b83}, {0x0b85, 0x0b8a}, {0x0b8e, 0x0b90}, {0x0b92, 0x0b95}, {0x0b99, 0x0b9a},
    {0x0b9c, 0x0b9c}, {0x0b9e, 0x0b9f}, {0x0ba3, 0x0ba4}, {0x0ba8, 0x0baa}, {0x0bae, 0x0bb9}, {0x0bd0, 0x0bd0},
    {0x0be6, 0x0bef}, {0x0c05, 0x0c0c}, {0x0c0e, 0x0c10}, {0x0c12, 0x0c28}, {0x0c2a, 0x0c33}, {0x0c35, 0x0c39},
    {0x0c3d, 0x0c3d}, {0x0c58, 0x0c59}, {0x0c60, 0x0c61}, {0x0c66, 0x0c6f}, {0x0c85, 0x0c8c}, {0x0c8e, 0x0c90},
    {0x0c92, 0x0ca8}, {0x0caa, 0x0cb3}, {0x0cb5, 0x0cb9}, {0x0cbd, 0x0cbd}, {0x0cde, 0x0cde}, {0x0ce0, 0x0ce1},
    {0x0ce6, 0x0cef}, {0x0d05, 0x0d0c}, {0x0d0e, 0x0d10}, {0x0d12, 0x0d28}, {0x0d2a, 0x0d39}, {0x0d3d, 0x0d3d},
    {0x0d60, 0x0d61}, {0x0d66, 0x0d6f}, {0x0d7a, 0x0d7f}, {0x0d85, 0x0d96}, {0x0d9a, 0x0db1}, {0x0db3, 0x0dbb},
    {0x0dbd, 0x0dbd}, {0x0dc0, 0x0dc6}, {0x0e01, 0x0e3a}, {0x0e40, 0x0e4e}, {0x0e50, 0x0e59}, {0x0e81, 0x0e82},
    {0x0e84, 0x0e84}, {0x0e87, 0x0e88}, {0x0e8a, 0x0e8a}, {0x0e8d, 0x0e8d}, {0x0e94, 0x0e97}, {0x0e99, 0x0e9f},
    {0x0ea1, 0x0ea3}, {0x0ea5, 0x0ea5}, {0x0ea7, 0x0ea7}, {0x0eaa, 0x0eab}, {0x0ead, 0x0eb0}, {0x0eb2, 0x0eb3},
    {0x0ebd, 0x0ebd}, {0x0ec0, 0x0ec4}, {0x0ec6, 0x0ec6}, {0x0ed0, 0x0ed9}, {0x0edc, 0x0edd}, {0x0f00, 0x0f00},
    {0x0f20, 0x0f29}, {0x0f40, 0x0f47}, {0x0f49, 0x0f6c}, {0x0f88, 0x0f8b}, {0x1000, 0x102a}, {0x103f, 0x1049},
    {0x1050, 0x1055}, {0x105a, 0x105d}, {0x1061, 0x1061}, {0x1065, 0x1066}, {0x106e, 0x1070}, {0x1075, 0x1081},
    {0x108e, 0x108e}, {0x1090, 0x1099}, {0x10a0, 0x10c5}, {0x10d0, 0x10fa}, {0x10fc, 0x10fc}, {0x1100, 0x1159},
    {0x115f, 0x11a2}, {0x11a8, 0x11f9}, {0x1200, 0x1248}, {0x124a, 0x124d}, {0x1250, 0x1256}, {0x1258, 0x1258},
    {0x125a, 0x125d}, {0x1260, 0x1288}, {0x128a, 0x128d}, {0x1290, 0x12b0}, {0x12b2, 0x12b5}, {0x12b8, 0x12be},
    {0x12c0, 0x12c0}, {0x12c2, 0x12c5}, {0x12c8, 0x12d6}, {0x12d8, 0x1310}, {0x1312, 0x1315}, {0x1318, 0x135a},
    {0x1380, 0x138f}, {0x13a0, 0x13f4}, {0x1401, 0x166c}, {0x166f, 0x1676}, {0x1681, 0x169a}, {0x16a0, 0x16ea},
    {0x16ee, 0x16f0}, {0x1700, 0x170c}, {0x170e, 0x1711}, {0x1720, 0x1731}, {0x1740, 0x1751}, {0x1760, 0x176c},
    {0x176e, 0x1770}, {0x1780, 0x17b3}, {0x17d7, 0x17d7}, {0x17dc, 0x17dc}, {0x17e0, 0x17e9}, {0x1810, 0x1819},
    {0x1820, 0x1877}, {0x1880, 0x18a8}, {0x18aa, 0x18aa}, {0x1900, 0x191c}, {0x1946, 0x196d}, {0x1970, 0x1974},
    {0x1980, 0x19a9}, {0x19c1, 0x19c7}, {0x19d0, 0x19d9}, {0x1a00, 0x1a16}, {0x1b05, 0x1b33}, {0x1b45, 0x1b4b},
    {0x1b50, 0x1b59}, {0x1b83, 0x1ba0}, {0x1bae, 0x1bb9}, {0x1c00, 0x1c23}, {0x1c40, 0x1c49}, {0x1c4d, 0x1c7d},
    {0x1d00, 0x1dbf}, {0x1e00, 0x1f15}, {0x1f18, 0x1f1d}, {0x1f20, 0x1f45}, {0x1f48, 0x1f4d}, {0x1f50, 0x1f57},
    {0x1f59, 0x1f59}, {0x1f5b, 0x1f5b}, {0x1f5d, 0x1f5d}, {0x1f5f, 0x1f7d}, {0x1f80, 0x1fb4}, {0x1fb6, 0x1fbc},
    {0x1fbe, 0x1fbe}, {0x1fc2, 0x1fc4}, {0x1fc6, 0x1fcc}, {0x1fd0, 0x1fd3}, {0x1fd6, 0x1fdb}, {0x1fe0, 0x1fec},
    {0x1ff2, 0x1ff4}, {0x1ff6, 0x1ffc}, {0x2160, 0x217f}, {0x3005, 0x3007}, {0x3021, 0x3029}, {0x3031, 0x3035},
    {0x3038, 0x303c}, {0x3041, 0x3096}, {0x309b, 0x309f}, {0x30a1, 0x30fa}, {0x30fc, 0x30ff}, {0x3105, 0x312d},
    {0x3131, 0x318e}, {0x31a0, 0x31b7}, {0x31f0, 0x31ff}, {0x3400, 0x4db5}, {0x4e00, 0x9fc3}, {0xa000, 0xa48c},
    {0xa500, 0xa60c}, {0xa610, 0xa62b}, {0xa640, 0xa65f}, {0xa662, 0xa66e}, {0xa680, 0xa697}, {0xa722, 0xa787},
    {0xa78b, 0xa78c}, {0xa7fb, 0xa801}, {0xa803, 0xa805}, {0xa807, 0xa80a}, {0xa80c, 0xa822}, {0xa840, 0xa873},
    {0xa882, 0xa8b3}, {0xa8d0, 0xa8d9}, {0xa900, 0xa925}, {0xa930, 0xa946}, {0xaa00, 0xaa28}, {0xaa40, 0xaa42},
    {0xaa44, 0xaa4b}, {0xaa50, 0xaa59}, {0xac00, 0xd7a3}, {0xf900, 0xfa2d}, {0xfa30, 0xfa6a}, {0xfa70, 0xfad9},
    {0xfb00, 0xfb06}, {0xfb13, 0xfb17}, {0xfb1d, 0xfb1d}, {0xfb1f, 0xfb28}, {0xfb2a, 0xfb36}, {0xfb38, 0xfb3c},
    {0xfb3e, 0xfb3e}, {0xfb40, 0xfb41}, {0xfb43, 0xfb44}, {0xfb46, 0xfbb1}, {0xfbd3, 0xfd3d}, {0xfd50, 0xfd8f},
    {0xfd92, 0xfdc7}, {0xfdf0, 0xfdfb}, {0xfe70, 0xfe74}, {0xfe76, 0xfefc}, {0xff10, 0xff19}, {0xff21, 0xff3a},
    {0xff41, 0xff5a}, {0xff66, 0xffbe}, {0xffc2, 0xffc7}, {0xffca, 0xffcf}, {0xffd2, 0xffd7}, {0xffda, 0xffdc},
};
// Mask 16 is the middle place, 2, shifted by three: the bar passes only inside a name and only
// when the caller allows it. A space is in neither old table, so old names refuse it everywhere.
constexpr PlacedRange kValidRangesPreExtendedR14_Adv[] = {{16, 0x7c, 0x7c}};

const ZaDbSymUtil::Rules kCurrentRules{kValidRanges_Base, kValidRanges_Adv};
const ZaDbSymUtil::Rules kPreExtendedRules{kValidRangesPreExtendedR14_Base, kValidRangesPreExtendedR14_Adv};

// Place masks of the first, a middle and the last character; with the
// vertical bar allowed each is joined by itself shifted by three (9, 18, 36).
constexpr std::uint32_t kFirst = 1, kMiddle = 2, kLast = 4;

// Repair numbers per database, alive from the first numbered repair until
// the core module unloads.
std::shared_ptr<std::map<const ZaDbDatabase*, int>> s_pMapLastIndex;

// verifySymbolName looks at no more characters than this, which bounds its work on a very long
// string.
constexpr int kMaxVerified = 4096;
// Used when the host has no text for the prefix message. It consists of "$", "_" and capital
// letters, which both rule sets accept, so it needs no repair itself.
constexpr const wchar_t* kRepairPrefix = L"$KV_SYMUTILREPAIR_GENERATED";
constexpr unsigned kRepairPrefixMessage = 550;

// Case does not count, so "BYLAYER" is the same name as "ByLayer".
bool sameName(const ZaString& a, const ZaString& b) { return Za_stricmp(a.c_str(), b.c_str()) == 0; }

// The lookups by name share this body, and the member pointer says which table to open. A null
// database gives a null id, but an id that leads to something other than a symbol table throws
// eNotThatKindOfClass.
ZaDbObjectId lookUp(const ZaDbDatabase* db, ZaDbObjectId (ZaDbDatabase::*tableId)() const, const ZaString& name) {
  if (!db) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast((db->*tableId)().safeOpenObject(ZaDb::kForRead).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table->getAt(name, false);
}

// A null database counts as not metric, so the view style names fall back to the imperial one.
bool isMetric(const ZaDbDatabase* db) {
  return db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric;
}

// Calls db without a test; generateRepairedName comes here only with a database.
ZaString repairPrefix(const ZaDbDatabase* db) {
  ZaDbBaseHostAppServices* services = db->appServices();
  ZaString text = services ? services->formatMessage(kRepairPrefixMessage) : ZaString();
  return text.isEmpty() ? ZaString(kRepairPrefix) : text;
}

// The cached id of a standard record, looked up in its table while null.
const ZaDbObjectId& cachedStandard(ZaDbObjectId& cache, ZaDbDatabase* db,
                                   ZaDbObjectId (ZaDbDatabase::*tableId)() const, const ZaString& name) {
  // Only a null cache is filled: a lookup that finds nothing is tried again on the next call,
  // while an id once found is returned without another look at the table. The result refers to the
  // database's own field, so it must not outlive the database.
  if (cache.isNull()) cache = lookUp(db, tableId, name);
  return cache;
}
}  // namespace zadb_symutil

// --- standard names ---------------------------------------------------------

const ZaString ZaDbSymUtil::regAppZevuName{ZaDbFileLiterals::kRegAppAcad};
const ZaString ZaDbSymUtil::modelSpaceStr{ZaDbFileLiterals::kBlockModelSpace};
// The R12 names serve drawing versions up to kDHL_1009; blockModelSpaceName and
// blockPaperSpaceName choose between the pairs.
const ZaString ZaDbSymUtil::modelSpaceStr_R12{ZaDbFileLiterals::kBlockModelSpaceR12};
const ZaString ZaDbSymUtil::paperSpaceStr{ZaDbFileLiterals::kBlockPaperSpace};
const ZaString ZaDbSymUtil::paperSpaceStr_R12{ZaDbFileLiterals::kBlockPaperSpaceR12};
const ZaString ZaDbSymUtil::layerDefpointsNameStr{ZaDbFileLiterals::kLayerDefpoints};
const ZaString ZaDbSymUtil::layerZeroNameStr{ZaDbFileLiterals::kLayerZero};
const ZaString ZaDbSymUtil::layerConstraintsNameStr{ZaDbFileLiterals::kConstraintsLayerName};
const ZaString ZaDbSymUtil::layerSystemLightsNameStr{ZaDbFileLiterals::kSystemLightsLayerName};
const ZaString ZaDbSymUtil::byBlockNameStr{ZaDbFileLiterals::kLinetypeByBlock};
const ZaString ZaDbSymUtil::byLayerNameStr{ZaDbFileLiterals::kLinetypeByLayer};
const ZaString ZaDbSymUtil::linetypeContinuousNameStr{ZaDbFileLiterals::kLinetypeContinuous};
// Built from the text style's name, but dimStyleStandardName also returns it for drawings that are
// not metric.
const ZaString ZaDbSymUtil::standardStr{ZaDbFileLiterals::kTextStyleStandard};
const ZaString ZaDbSymUtil::metricDimStandardStr{ZaDbFileLiterals::kDimStyleIso25};
const ZaString ZaDbSymUtil::standardImperialDictStr{ZaDbFileLiterals::HeaderConvert::kImperialViewStyle};
const ZaString ZaDbSymUtil::standardMetricDictStr{ZaDbFileLiterals::HeaderConvert::kMetricViewStyle};
const ZaString ZaDbSymUtil::viewportActiveNameStr{ZaDbFileLiterals::kViewportActive};
const ZaString ZaDbSymUtil::plotStyleNormalNameStr{ZaDbFileLiterals::kPlotStyleNormal};
const ZaString ZaDbSymUtil::materialGlobalNameStr{ZaDbFileLiterals::kMaterialGlobal};

// Only 0 gives "Standard"; any other value gives the metric name.
const ZaString& ZaDbSymUtil::dimStyleStandardName(int measurement) {
  return measurement != 0 ? metricDimStandardStr : standardStr;
}
// kDHL_1009 itself still takes the R12 name; the first version above it takes the current one.
const ZaString& ZaDbSymUtil::blockModelSpaceName(int version) {
  return version > ZaDb::kDHL_1009 ? modelSpaceStr : modelSpaceStr_R12;
}
// Must keep the same version limit as blockModelSpaceName, or a drawing would mix the two namings.
const ZaString& ZaDbSymUtil::blockPaperSpaceName(int version) {
  return version > ZaDb::kDHL_1009 ? paperSpaceStr : paperSpaceStr_R12;
}
// The name follows the MEASUREMENT of the database at the time of the call, so it can differ
// between two calls.
const ZaString& ZaDbSymUtil::DetailViewStyleStandardName(const ZaDbDatabase* db) {
  return zadb_symutil::isMetric(db) ? standardMetricDictStr : standardImperialDictStr;
}
// Section views share the names of detail views, so a change there changes both.
const ZaString& ZaDbSymUtil::SectionViewStyleStandardName(const ZaDbDatabase* db) {
  return DetailViewStyleStandardName(db);
}

bool ZaDbSymUtil::isLayerZeroName(const ZaString& n) { return zadb_symutil::sameName(n, layerZeroNameStr); }
bool ZaDbSymUtil::isLayerDefpointsName(const ZaString& n) {
  return zadb_symutil::sameName(n, layerDefpointsNameStr);
}
bool ZaDbSymUtil::isLinetypeByLayerName(const ZaString& n) { return zadb_symutil::sameName(n, byLayerNameStr); }
bool ZaDbSymUtil::isLinetypeByBlockName(const ZaString& n) { return zadb_symutil::sameName(n, byBlockNameStr); }
bool ZaDbSymUtil::isLinetypeContinuousName(const ZaString& n) {
  return zadb_symutil::sameName(n, linetypeContinuousNameStr);
}
bool ZaDbSymUtil::isViewportActiveName(const ZaString& n) {
  return zadb_symutil::sameName(n, viewportActiveNameStr);
}
// Only the name that belongs to the given version matches, so pass the version of the drawing the
// name came from.
bool ZaDbSymUtil::isBlockModelSpaceName(const ZaString& n, int version) {
  return zadb_symutil::sameName(n, blockModelSpaceName(version));
}
bool ZaDbSymUtil::isBlockPaperSpaceName(const ZaString& n, int version) {
  return zadb_symutil::sameName(n, blockPaperSpaceName(version));
}
// Compares just the start of the name, so the numbered paper spaces match as well: "*Paper_Space0"
// cut to 12 characters is "*Paper_Space". A name shorter than that fails on its length.
bool ZaDbSymUtil::isKindOfBlockPaperSpaceName(const ZaString& n, int version) {
  const ZaString& paper = blockPaperSpaceName(version);
  return n.getLength() >= paper.getLength() && zadb_symutil::sameName(n.left(paper.getLength()), paper);
}

// --- lookups by name ----------------------------------------------------------

ZaDbObjectId ZaDbSymUtil::getLayerId(const ZaString& name, const ZaDbDatabase* db) {
  // This overload only looks the layer up. The one that takes the database as its first argument
  // also adds a missing layer, so swapping the arguments changes what the call does.
  return zadb_symutil::lookUp(db, &ZaDbDatabase::getLayerTableId, name);
}
ZaDbObjectId ZaDbSymUtil::getBlockId(const ZaString& name, const ZaDbDatabase* db) {
  return zadb_symutil::lookUp(db, &ZaDbDatabase::getBlockTableId, name);
}
ZaDbObjectId ZaDbSymUtil::getRegAppId(const ZaString& name, const ZaDbDatabase* db) {
  return zadb_symutil::lookUp(db, &ZaDbDatabase::getRegAppTableId, name);
}
ZaDbObjectId ZaDbSymUtil::getDimStyleId(const ZaString& name, const ZaDbDatabase* db) {
  return zadb_symutil::lookUp(db, &ZaDbDatabase::getDimStyleTableId, name);
}
ZaDbObjectId ZaDbSymUtil::getLinetypeId(const ZaString& name, const ZaDbDatabase* db) {
  return zadb_symutil::lookUp(db, &ZaDbDatabase::getLinetypeTableId, name);
}

ZaDbObjectId ZaDbSymUtil::getTextStyleId(const ZaString& name, const ZaDbDatabase* db) {
  const ZaDbObjectId id = zadb_symutil::lookUp(db, &ZaDbDatabase::getTextStyleTableId, name);
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  // The text style table holds shape files too. A name that leads to one is treated as not found.
  return style && !style->isShapeFile() ? id : ZaDbObjectId();
}

// An id that does not lead to a symbol table record gives an empty name and no exception.
ZaString ZaDbSymUtil::getSymbolName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForRead, true).get());
  return record ? record->getName() : ZaString();
}

// Finds the layer or adds it. The name "." and a null database give a null id at once. A ZaError
// raised inside ends as a null id too, so the caller cannot tell the reasons apart.
ZaDbObjectId ZaDbSymUtil::getLayerId(ZaDbDatabase* db, const ZaString& name) {
  if (name == ZaString(L".") || !db) return ZaDbObjectId();
  try {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForRead).get());
    if (!table) return ZaDbObjectId();
    const ZaDbObjectId found = table->getAt(name, false);
    if (!found.isNull()) return found;
    // The table is opened for read and raised to write only when a layer has to be added, so a
    // plain lookup does not open it for write.
    table->upgradeOpen();
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer.get());
  } catch (const ZaError&) {
    return ZaDbObjectId();  // an empty or invalid name, for instance
  }
}

// --- standard ids ---------------------------------------------------------------

const ZaDbObjectId& ZaDbSymUtil::textStyleStandardId(ZaDbDatabase* db) {
  // db must not be null here: its ids are fetched before lookUp could test it.
  return zadb_symutil::cachedStandard(ZaDbDatabaseImpl::getImpl(db)->dbIds().textStyleStandard, db,
                                      &ZaDbDatabase::getTextStyleTableId, textStyleStandardName());
}

const ZaDbObjectId& ZaDbSymUtil::dimStyleStandardId(ZaDbDatabase* db) {
  // MEASUREMENT matters only while the cached id is null. Once a style has been found, a change of
  // MEASUREMENT does not change the answer until the cache is cleared.
  const int measurement = int(ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT());
  return zadb_symutil::cachedStandard(ZaDbDatabaseImpl::getImpl(db)->dbIds().dimStyleStandard, db,
                                      &ZaDbDatabase::getDimStyleTableId, dimStyleStandardName(measurement));
}

ZaDbObjectId ZaDbSymUtil::MLineStyleStandardId(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(db->getMLStyleDictionaryId(true).safeOpenObject(ZaDb::kForRead).get());
  if (!styles) throw ZaError(eNotThatKindOfClass);
  // An empty dictionary throws, whereas one that merely lacks the standard style passes on what
  // getAt gives for the name.
  if (styles->numEntries() == 0) throw ZaError(eInvalidDrawing);
  return styles->getAt(MLineStyleStandardName());
}

// --- validation and repair --------------------------------------------------------

const ZaDbSymUtil::Rules& ZaDbSymUtil::currentRules() { return zadb_symutil::kCurrentRules; }
const ZaDbSymUtil::Rules& ZaDbSymUtil::preExtendedRules() { return zadb_symutil::kPreExtendedRules; }

// A character passes if a base range holds it, whatever its place, or if a placed range holds it
// and shares a bit with placeMask. A space in a current name passes in the middle (2 & 2) but not
// as first (2 & 1) or last (2 & 4). Both ends of a range belong to it.
bool ZaDbSymUtil::isValidChar(std::uint32_t c, std::uint32_t placeMask, const Rules& rules) {
  for (const Range& r : rules.base)
    if (c >= r.first && c <= r.last) return true;
  for (const PlacedRange& r : rules.positional)
    if ((r.mask & placeMask) != 0 && c >= r.first && c <= r.last) return true;
  return false;
}

// Returns the index of the first bad character, or -1 when there is none. An empty name gives 0,
// the same as a bad first character, so test the result with >= 0 or == -1 and not as a truth
// value.
int ZaDbSymUtil::verifySymbolName(const ZaString& text, bool allowVerticalBar, const Rules& rules) {
  using namespace zadb_symutil;
  const int n = text.getLength();
  if (n == 0) return 0;
  for (int i = 0; i < n && i < kMaxVerified; ++i) {
    // The first place is tested before the last, so the character of a one-letter name counts as
    // first only.
    const std::uint32_t place = i == 0 ? kFirst : (i + 1 == n ? kLast : kMiddle);
    // With the bar allowed, a middle character gets 2 | 16 = 18 and the bar in "A|B" passes
    // through bit 16. In "|AB" the mask is 1 | 8 = 9, no range for the bar has those bits, and the
    // result is 0.
    const std::uint32_t mask = allowVerticalBar ? place | (place << 3) : place;
    const wchar_t ch = text.getAt(i);
    // A zero character ends the check; what came before it has passed.
    if (ch == 0) return -1;
    if (!isValidChar(std::uint32_t(ch), mask, rules)) return i;
  }
  return -1;
}

ZaString ZaDbSymUtil::convertToValid(const ZaString& name, wchar_t replacement, bool allowVerticalBar,
                                     const Rules& rules) {
  // Mends one character per round and checks the whole name again, since a change can move other
  // characters to a new place. "A*B" with "_" fails at 1, becomes "A_B" and passes.
  ZaString result = name;
  // The test for an empty string is needed to end the loop, because verifySymbolName reports 0 for
  // it, as for a bad first character.
  for (int p = verifySymbolName(result, allowVerticalBar, rules); p >= 0 && !result.isEmpty();
       p = verifySymbolName(result, allowVerticalBar, rules)) {
    ZaString next = result.left(p) + ZaString(replacement, 1) + result.mid(p + 1);
    // A space is valid only inside a name, so one left at either end is cut off. With a space as
    // replacement, "*A" turns into " A" and then into "A".
    next.trimLeft();
    next.trimRight();
    // A replacement not valid in that place changes nothing: give up
    // rather than loop.
    if (next == result) return ZaString();
    result = next;
  }
  return result;
}

ZaString ZaDbSymUtil::generateRepairedName(const ZaString& name, const ZaDbDatabase* db, wchar_t replacement,
                                           bool withPrefix, bool allowVerticalBar, const Rules& rules) {
  ZaString result;
  // Without the numbered prefix, different names can end up equal: "A*B" and "A?B" both become
  // "A_B". The number comes from the database's own count, so it needs a database.
  if (db && withPrefix) {
    ZaString number;
    // Current names accept the parentheses, old names do not: under the old rules, with "_" as
    // replacement, "(1)_" comes out as "_1__".
    number.format(L"(%d)_", nextIndex(db));
    result = zadb_symutil::repairPrefix(db) + number;
  }
  result += name;
  // The prefix goes through the conversion together with the name, so the host's text has to obey
  // the rules as well.
  return convertToValid(result, replacement, allowVerticalBar, rules);
}

// Hands out 1, 2, 3 and so on for each database: try_emplace leaves an existing entry alone, and
// the post-increment returns the value before it grows. Nothing is locked, so calls must not
// overlap between threads.
int ZaDbSymUtil::nextIndex(const ZaDbDatabase* db) {
  auto& map = zadb_symutil::s_pMapLastIndex;
  if (!map) map = std::make_shared<std::map<const ZaDbDatabase*, int>>();
  auto [it, added] = map->try_emplace(db, 1);
  return it->second++;
}

// A repair after this call makes a new map and counts from 1 again.
void preventDbSymUtilMemLeaks() { zadb_symutil::s_pMapLastIndex.reset(); }

// Looks at the characters only. The length of the name and whether it is already taken are left to
// the caller. An empty name gives eInvalidInput.
ZaResult ZaDbSymUtil::validateSymbolName(const ZaString& name, const ZaDbDatabase*, bool allowVerticalBar) {
  return verifySymbolName(name, allowVerticalBar, currentRules()) == -1 ? eOk : eInvalidInput;
}

// Does not test the length either, so a name of more than 31 characters can give eOk;
// repairPreExtendedSymbolName is the one that shortens.
ZaResult ZaDbSymUtil::validatePreExtendedSymbolName(const ZaString& name, const ZaDbDatabase*,
                                                    bool allowVerticalBar) {
  return verifySymbolName(name, allowVerticalBar, preExtendedRules()) == -1 ? eOk : eInvalidInput;
}

// Both byte limits equal eight bytes per character plus one: 31 * 8 + 1 = 249 and 255 * 8 + 1 =
// 2041. The result is flag for extended names and true for the others.
bool ZaDbSymUtil::getMaxSymbolNameLength(int& maxChars, int& maxBytes, bool flag, bool extended) {
  maxChars = extended ? 255 : 31;
  maxBytes = extended ? 2041 : 249;
  return extended ? flag : true;
}

// A valid name comes back unchanged. eOk also covers a repair that came out empty because the
// replacement itself was not valid in its place, so callers should look at repaired too.
ZaResult ZaDbSymUtil::repairSymbolName(ZaString& repaired, const ZaString& name, const ZaDbDatabase* db,
                                       bool allowVerticalBar, wchar_t replacement, bool withPrefix) {
  repaired = name;
  if (name.isEmpty()) return eInvalidInput;
  if (verifySymbolName(name, allowVerticalBar, currentRules()) >= 0)
    repaired = generateRepairedName(name, db, replacement, withPrefix, allowVerticalBar, currentRules());
  return eOk;
}

ZaResult ZaDbSymUtil::repairPreExtendedSymbolName(ZaString& repaired, const ZaString& name, const ZaDbDatabase* db,
                                                  bool allowVerticalBar, wchar_t replacement, bool withPrefix) {
  constexpr int kMaxChars = 31;
  // repaired and name must be two different strings, because clearing the first would otherwise
  // wipe the second before it is read.
  repaired.empty();
  if (name.isEmpty()) return eInvalidInput;
  ZaResult status = eOk;
  // A name that is too long leaves repaired empty for now, which the fallback below relies on.
  if (name.getLength() <= kMaxChars) repaired = name;
  else status = eStringTooLong;
  if (verifySymbolName(name, allowVerticalBar, preExtendedRules()) >= 0) {
    // Only a name with bad characters is put in capitals; a valid one keeps its case.
    ZaString upper = name;
    upper.makeUpper();
    // The fallback prefix has 27 characters and "(1)_" adds 4, which fills all 31. The cut below
    // then removes the name itself, and the number alone tells the repaired names apart.
    repaired = generateRepairedName(upper, db, replacement, withPrefix, allowVerticalBar, preExtendedRules());
  }
  // Reached by a long name whose characters are all valid, or by one whose repair came out empty;
  // the next line cuts it to length.
  if (repaired.isEmpty() && status == eStringTooLong) repaired = name;
  // Also cuts a short name that grew through the prefix, and the status is then eOk. A name that
  // was too long from the start keeps eStringTooLong although the result now fits.
  if (repaired.getLength() > kMaxChars) repaired = repaired.left(kMaxChars);
  return status;
}

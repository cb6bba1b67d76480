// Rebuilt dimension blocks against the blocks that the programs which
// wrote the corpus stored: every dimension of the example drawings is read
// with its stored block, rebuilt from its definition points and effective
// style, and each entity of the stored block must have its counterpart in
// the rebuilt one (lines, arcs, arrowhead extents, definition points and
// the text's string and place) within 1e-6 of the dimension's size. The
// differences that remain are listed with their reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppDimensionStoredBlocksTest {
namespace fs = std::filesystem;

/// One entity of a block reduced to what the comparison judges.
struct Item {
  std::string kind;  // "line", "arc", "point", "text", "other"
  std::vector<double> v;
  std::wstring text;
};

/// The text with the degree and diameter signs in one spelling: the "%%d"
/// code, the "\U+00B0" escape and the character itself draw the same
/// glyph.
std::wstring canonical(std::wstring s) {
  // The older formats' "%%127" and "%%129" are the degree and diameter
  // signs too.
  for (const std::wstring code : {L"%%129", L"%%c", L"%%C"})
    for (std::size_t at = s.find(code); at != std::wstring::npos; at = s.find(code))
      s.replace(at, code.size(), 1, L'\u2300');
  for (const std::wstring code : {L"%%127", L"%%d", L"%%D", L"\\U+00B0", L"\\U+00b0"})
    for (std::size_t at = s.find(code); at != std::wstring::npos; at = s.find(code))
      s.replace(at, code.size(), 1, L'\u00B0');
  // Paragraph alignment codes change nothing in a one-line text.
  for (const std::wstring code : {L"\\A0;", L"\\A1;", L"\\A2;"})
    for (std::size_t at = s.find(code); at != std::wstring::npos; at = s.find(code)) s.erase(at, code.size());
  return s;
}

std::vector<Item> blockItems(const ZaDbObjectId& blockId) {
  std::vector<Item> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  if (!block) return out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(it->objectId().openObject(ZaDb::kForRead).get());
    if (!e) continue;
    Item item;
    if (const ZaDbLine* l = ZaDbLine::cast(e.get())) {
      const ZaGePoint3d a = l->startPoint(), b = l->endPoint();
      item = {"line", {a.x, a.y, b.x, b.y}, {}};
    } else if (const ZaDbArc* a = ZaDbArc::cast(e.get())) {
      item = {"arc", {a->center().x, a->center().y, a->radius(), a->startAngle(), a->endAngle()}, {}};
    } else if (const ZaDbPoint* p = ZaDbPoint::cast(e.get())) {
      item = {"point", {p->position().x, p->position().y}, {}};
    } else if (const ZaDbMText* t = ZaDbMText::cast(e.get())) {
      item = {"text", {t->location().x, t->location().y, t->direction().x, t->direction().y, t->textHeight()},
              canonical(t->contents().c_str())};
    } else if (const ZaDbText* t = ZaDbText::cast(e.get())) {
      // Older formats' blocks hold single-line text, placed by its own
      // alignment point: only its string is judged.
      item = {"text", {NAN, NAN, 1, 0, 0}, canonical(t->textString().c_str())};
    } else {
      ZaGeExtents3d ext;
      if (e->getGeomExtents(ext) != eOk) continue;
      item = {"other", {ext.minPoint().x, ext.minPoint().y, ext.maxPoint().x, ext.maxPoint().y}, {}};
    }
    out.push_back(item);
  }
  return out;
}

/// The stored block's size: the diagonal of its definition points and
/// lines, at least 1.
double sizeOf(const std::vector<Item>& items) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (const Item& i : items) {
    if (i.kind != "line" && i.kind != "point") continue;
    for (std::size_t k = 0; k < i.v.size(); ++k) {
      lo[k % 2] = std::min(lo[k % 2], i.v[k]);
      hi[k % 2] = std::max(hi[k % 2], i.v[k]);
    }
  }
  return std::max(1.0, std::hypot(hi[0] - lo[0], hi[1] - lo[1]));
}

bool same(const Item& a, const Item& b, double tol) {
  if (a.kind != b.kind || a.v.size() != b.v.size()) return false;
  if (a.kind == "text") return a.text == b.text;
  const auto near = [&](const std::vector<double>& x) {
    for (std::size_t k = 0; k < a.v.size(); ++k)
      if (!(std::fabs(a.v[k] - x[k]) <= tol)) return false;
    return true;
  };
  // A line matches in either sense.
  return near(b.v) || (a.kind == "line" && near({b.v[2], b.v[3], b.v[0], b.v[1]}));
}

std::string describe(const Item& i) {
  std::ostringstream s;
  s.precision(12);
  s << i.kind;
  for (double v : i.v) s << " " << v;
  if (!i.text.empty()) s << " '" << std::string(i.text.begin(), i.text.end()) << "'";
  return s.str();
}

/// The stored items without a rebuilt counterpart, and the text's
/// distance from the stored text's place along and across its direction.
struct Outcome {
  std::vector<std::string> missing, extra;
  double along = 0.0, across = 0.0;
  bool textFound = true;
};

Outcome compare(const std::vector<Item>& stored, const std::vector<Item>& rebuilt, double tol) {
  Outcome o;
  std::vector<bool> used(rebuilt.size(), false);
  for (const Item& s : stored) {
    bool found = false;
    for (std::size_t k = 0; k < rebuilt.size() && !found; ++k)
      if (!used[k] && same(s, rebuilt[k], tol)) used[k] = found = true;
    if (!found) o.missing.push_back(describe(s));
    if (s.kind != "text") continue;
    o.textFound = false;
    for (const Item& r : rebuilt) {
      if (r.kind != "text" || r.text != s.text) continue;
      if (std::isnan(s.v[0])) {
        o.textFound = true;
        continue;
      }
      const double dx = r.v[0] - s.v[0], dy = r.v[1] - s.v[1];
      o.along = std::fabs(dx * s.v[2] + dy * s.v[3]);
      o.across = std::fabs(-dx * s.v[3] + dy * s.v[2]);
      o.textFound = true;
    }
  }
  for (std::size_t k = 0; k < rebuilt.size(); ++k)
    if (!used[k]) o.extra.push_back(describe(rebuilt[k]));
  return o;
}

/// The items with the texts' decimal commas made points.
std::vector<Item> withPoint(std::vector<Item> items) {
  for (Item& i : items) std::replace(i.text.begin(), i.text.end(), L',', L'.');
  return items;
}

class StoredBlocks : public ::testing::Test {
 protected:
  StoredBlocks() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~StoredBlocks() override { zaUninitialize(); }
  CVXPdfExport services;
};

/// Differences the comparison accepts for one dimension (by handle, in
/// the drawings whose names start with `files`): up to `lines` lines and
/// `others` arrowheads, arcs or points of the stored block may be
/// elsewhere in the rebuilt one, which may hold `more` entities besides;
/// the text may sit elsewhere along its direction (`textAlong`), or its
/// string may differ in the decimal separator (`separator`).
struct Known {
  const char* files;
  unsigned handle;  // 0 for every dimension of the drawings
  std::size_t lines, others;
  int more;
  bool textAlong, separator;
  const char* why;
  /// The stored block holds its text as a nested block (counted among
  /// `others`); the text is then not judged.
  bool nestedText = false;
  /// The writer laid the block out by rules of its own: its text, the
  /// number of its entities and the lines beyond `lines` are not judged.
  bool ownLayout = false;
};

// The ordinate landings and the arc-length symbol follow the text's
// measured size: the writer measured the text 2.917 high where this
// program's fonts give 2.976 (and widths likewise), so the landing's end
// under the text, the text's place along it and the symbol's radius (0.8 of
// the text height) follow that. The R12 and R13 formats hold no DIMDSEP,
// so the texts rebuilt from them take the point where the writer's style
// had a comma. The R2.6 format holds no DIMGAP, DIMTIX or DIMTOFL and its
// writer kept radial text on the dimension line inside the circle, broke
// the lines at its own font's text width and stored no point at a
// two-line angle's arc.
const char* const kLanding = "ordinate: the landing under the text follows the text's width";
const char* const kNested = "R12: the text kept as a nested block, its degree sign stored as '?'";
// Three of the real drawings come from a writer with a layout of its own:
// the text above the line whatever DIMTAD says and with its own number of
// places, the line whole from tip to tip, narrower arrowheads and no
// definition points. In the QCAD drawing the texts measure differently:
// one user-placed text 2.25 above its line, 2.5 high with gaps of 1, only
// touches the line, where the writer's taller text crossed it and cut it.
const char* const kDxfrw = "the writer's own layout";
const char* const kStraddle = "user text touching the line: not cut (the writer's taller text was)";
const char* const kNoSeparator = "no DIMDSEP in the R12 and R13 formats";
// The R2.6 DWG file's aligned dimension stores the user text " " (its
// record's counted string holds one blank), which suppresses the text: the
// rebuilt line is whole, where the writer broke it around the blank and
// stored no text. The DXF twin carries an empty text instead, which shows
// the measurement.
const char* const kBlankText = "R2.6 DWG: the text \" \" suppressed, the line whole where the writer broke it";
// The first row that names a dimension decides.
const Known kKnown[] = {
    {"example_r12", 0x37E, 0, 1, 0, false, true, kNested, true},
    {"example_r12", 0x467, 0, 1, 0, false, true, kNested, true},
    {"example_r12", 0x47F, 0, 1, 0, false, true, kNested, true},
    {"example_r12", 0x497, 0, 1, 0, false, true, kNested, true},
    {"example_r12", 0x4AF, 0, 1, 0, false, true, kNested, true},
    {"example_r12", 0x420, 1, 1, 0, true, true, kNested, true},
    {"example_r12", 0x430, 1, 1, 0, true, true, kNested, true},
    {"example_r12", 0x453, 1, 1, 0, true, true, kNested, true},
    {"example_r12", 0x43B, 0, 1, 0, false, false, kNested, true},
    {"example_r1", 0x420, 1, 0, 0, true, true, kNoSeparator},
    {"example_r1", 0x430, 1, 0, 0, true, true, kNoSeparator},
    {"example_r1", 0x453, 1, 0, 0, true, true, kNoSeparator},
    {"example_", 0x420, 1, 0, 0, true, false, kLanding},
    {"example_", 0x430, 1, 0, 0, true, false, kLanding},
    {"example_", 0x453, 1, 0, 0, true, false, kLanding},
    {"example_r13", 0x399, 0, 1, 0, false, true, "arc length: as below; no DIMDSEP in the R13 format"},
    {"example_", 0x399, 0, 1, 0, false, false, "arc length: the symbol's radius by the text height"},
    {"example_r1", 0x37E, 0, 0, 0, false, true, kNoSeparator},
    {"example_r1", 0x467, 0, 0, 0, false, true, kNoSeparator},
    {"example_r1", 0x47F, 0, 0, 0, false, true, kNoSeparator},
    {"example_r1", 0x497, 0, 0, 0, false, true, kNoSeparator},
    {"example_r1", 0x4AF, 0, 0, 0, false, true, kNoSeparator},
    {"rw/dim_sample.dxf", 0, 3, 0, 0, false, false, kDxfrw, false, true},
    {"rw/LM2.dxf", 0, 3, 2, 0, false, false, kDxfrw, false, true},
    {"rw/polygon_arcs.dxf", 0, 1, 2, 0, false, false, kDxfrw, false, true},
    {"rw/example01.dxf", 0xAF, 2, 0, 0, false, false, "the line cut at the writer's text height"},
    {"rw/example01.dxf", 0xB0, 2, 0, -1, false, false, kStraddle},
    {"rw/example01.dxf", 0xB3, 2, 0, 0, false, false, "the line cut at the writer's text width"},
    {"r2.6/", 0x66, 2, 2, 0, false, false, "R2.6: radial text kept inside on the line"},
    {"r2.6/", 0x68, 2, 3, 1, false, false, "R2.6: diametric text kept inside on the line"},
    {"r2.6/", 0x6B, 0, 1, 1, false, false, "R2.6: no point at the arc of a two-line angle"},
    {"r2.6/dim.dwg", 0x6C, 2, 0, -1, false, false, kBlankText},
    {"r2.6/", 0x6C, 2, 0, 1, false, false, "R2.6: no text stored, the line broken at the writer's text width"},
    {"r2.6/", 0x6D, 2, 0, 0, false, false, "R2.6: the line broken at the writer's text width"},
};

const Known* knownFor(const std::string& file, unsigned handle) {
  for (const Known& k : kKnown)
    if ((k.handle == handle || k.handle == 0) && file.rfind(k.files, 0) == 0) return &k;
  return nullptr;
}

// The text's place across its direction (its lift off the dimension line)
// follows the font's height, which this program's fonts measure
// differently from the writers': it is held to a tenth of the stored
// text's height, its place along the text to 1e-6 of the size.
constexpr double kAcrossShare = 0.1;

/// Rebuilds every dimension of the drawing's model space that has a block
/// and judges it against the stored one; `label` names the drawing in the
/// table of known differences. The number of dimensions judged.
int judgeDrawing(CVXPdfExport& services, const fs::path& path, const std::string& label) {
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  EXPECT_TRUE(db) << label;
  if (!db) return 0;
  std::vector<ZaDbObjectId> dims;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbDimension::cast(it->entity().get())) dims.push_back(it->objectId());
  int judged = 0;
  for (const ZaDbObjectId& id : dims) {
    ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(id.openObject(ZaDb::kForWrite).get());
    const unsigned handle = unsigned(std::uint64_t(id.getHandle()));
    const std::vector<Item> stored = blockItems(dim->dimBlockId());
    if (stored.empty()) continue;
    dim->recomputeDimBlock(true);
    const std::vector<Item> rebuilt = blockItems(dim->dimBlockId());
    const double tol = 1e-6 * sizeOf(stored);
    Outcome o = compare(stored, rebuilt, tol);
    const std::wstring wide = dim->isA()->name().c_str();
    const std::string kindName(wide.begin(), wide.end());
    ++judged;
    SCOPED_TRACE(label + " " + kindName + " " + std::to_string(handle));
    const Known none{"", 0, 0, 0, 0, false, false, ""};
    const Known& k = knownFor(label, handle) ? *knownFor(label, handle) : none;
    std::string missing, extra;
    std::size_t lines = 0, others = 0;
    for (const std::string& m : o.missing) {
      if (m.rfind("text", 0) == 0) continue;
      missing += m + "\n";
      ++(m.rfind("line", 0) == 0 ? lines : others);
    }
    for (const std::string& m : o.extra)
      if (m.rfind("text", 0) != 0) extra += m + "\n";
    if (!k.ownLayout) {
      EXPECT_EQ(int(stored.size()) + k.more, int(rebuilt.size()));
    }
    EXPECT_TRUE(lines <= k.lines && others <= k.others)
        << "stored, not rebuilt:\n" << missing << "rebuilt, not stored:\n" << extra;
    std::string texts;
    double height = 0.0;
    for (const Item& i : stored)
      if (i.kind == "text") texts += "stored " + describe(i) + "\n", height = i.v[4];
    for (const Item& i : rebuilt)
      if (i.kind == "text") texts += "rebuilt " + describe(i) + "\n";
    if (k.separator && !o.textFound) o = compare(withPoint(stored), rebuilt, tol);
    if (k.ownLayout) continue;
    EXPECT_TRUE(o.textFound || k.nestedText) << texts;
    if (!k.textAlong) {
      EXPECT_LE(o.along, tol) << texts;
    }
    EXPECT_LE(o.across, kAcrossShare * height + tol) << texts;
  }
  return judged;
}

// Catches rebuilt blocks of the corpus dimensions that lose or move a line,
// an arc, an arrowhead, a definition point or the text against the stored
// block (tolerance 1e-6 of the dimension's size, the text's lift a tenth
// of its height).
TEST_F(StoredBlocks, RebuiltBlocksMatchTheStoredOnes) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::exists(dir / "example_2018.dxf")) GTEST_SKIP() << "corpus missing";
  const char* files[] = {"example_2000.dxf", "example_2004.dxf", "example_2007.dxf", "example_2010.dxf",
                         "example_2018.dxf", "example_r13.dxf",  "example_r12.dxf",  "r2.6/dim.dxf",    "r2.6/dim.dwg",
                         "example_2000.dwg", "example_2004.dwg", "example_2007.dwg", "example_2010.dwg",
                         "example_2018.dwg", "example_r13.dwg"};
  int judged = 0;
  for (const char* file : files) judged += judgeDrawing(services, dir / file, file);
  EXPECT_GT(judged, 0);
  RecordProperty("dimensions", judged);
}

// The same for the real-world drawings that store their dimensions'
// blocks, named by the end of their path.
TEST_F(StoredBlocks, RealDrawingsBlocksMatchTheStoredOnes) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  const char* files[] = {"librecad/librecad/res/dxf/dim_sample.dxf", "librepcb/dev/graphics/polygon_arcs.dxf",
                         "trimesh/models/2D/LM2.dxf", "bjnortier-dxf/test/resources/issue42.dxf",
                         "qcad/examples/example01.dxf",
                         "gvsig-siga/libFMap/src-test/com/iver/cit/gvsig/fmap/featureiterators/testdata/adaptorflange.dxf"};
  int judged = 0;
  for (const char* file : files) {
    if (!fs::exists(dir / file)) continue;
    const std::string name = fs::path(file).filename().string();
    judged += judgeDrawing(services, dir / file, "rw/" + name);
  }
  if (judged == 0) GTEST_SKIP() << "realworld drawings missing";
  RecordProperty("dimensions", judged);
}
}  // namespace zatest_AppDimensionStoredBlocksTest

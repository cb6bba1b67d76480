// Selection by geometry on a real drawing read through the DXF reader: the
// model-space lines that windows, crossings and fences pick in a plan view are
// those a plain scan of the file's LINE coordinates finds inside or
// meeting each rectangle or its middle line. Only lines read as lines (a test class takes the
// LINE records); the rest of the drawing stays stand-ins without extents.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "database/root/ZaDbFileLiterals.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbVisualSelectionImpl.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_selectioncorpus {
namespace fs = std::filesystem;

/// A line that reads the start and end points of a LINE record.
class CorpusLine : public EntTestLine {
 public:
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override {
    const ZaResult result = ZaDbEntity::dxfInFields(filer);
    if (result != eOk) return result;
    if (!filer->atSubclassData(ZaDbFileLiterals::kLineClassName)) return eOk;
    while (!filer->atEOF() && !filer->atEndOfObject()) {
      const int code = filer->nextItem();
      if (code == 10) filer->rdPoint3d(start);
      if (code == 11) filer->rdPoint3d(end);
    }
    return eOk;
  }
};

ZaRxObjectPtr makeCorpusLine() { return ZaRxObjectPtr(new CorpusLine, kZaRxObjAttach); }

/// The class that makes CorpusLine for LINE records while it lives.
struct LineClass {
  ScopedRxClass<EntTestLine> base;
  ZaRxClass* cls =
      newZaRxClass(L"ZaTestCorpusLine", EntTestLine::desc(), makeCorpusLine, 0, 0, 0, ZaDbFileLiterals::kLineDxfName);
  ~LineClass() { deleteZaRxClass(cls); }
};

struct ScannedLine {
  std::string handle;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

std::string trimmedLine(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

/// The LINE records of the ENTITIES section outside paper space.
std::vector<ScannedLine> scanModelSpaceLines(const std::string& text) {
  std::istringstream in(text);
  std::vector<ScannedLine> lines;
  std::string code, value, section, type;
  bool paper = false;
  ScannedLine cur;
  const auto close = [&] {
    if (section == "ENTITIES" && type == "LINE" && !paper) lines.push_back(cur);
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmedLine(code), v = trimmedLine(value);
    if (c == "2" && type == "SECTION") section = v;
    if (c == "0") {
      close();
      type = v, cur = ScannedLine(), paper = false;
      continue;
    }
    if (type != "LINE") continue;
    if (c == "5") cur.handle = v;
    if (c == "67") paper = v == "1";
    if (c == "10") cur.x1 = std::stod(v);
    if (c == "20") cur.y1 = std::stod(v);
    if (c == "11") cur.x2 = std::stod(v);
    if (c == "21") cur.y2 = std::stod(v);
  }
  return lines;
}

struct Rect {
  double x0, y0, x1, y1;
  bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

int side(double ax, double ay, double bx, double by, double px, double py) {
  const double c = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

/// Whether segments (ax,ay)-(bx,by) and (cx,cy)-(dx,dy) meet, by the signs
/// of the cross products (collinear pieces count as meeting).
bool segmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  return side(ax, ay, bx, by, cx, cy) * side(ax, ay, bx, by, dx, dy) <= 0 &&
         side(cx, cy, dx, dy, ax, ay) * side(cx, cy, dx, dy, bx, by) <= 0;
}

/// Whether the segment meets the rectangle: an end inside, or a crossing
/// of one of its edges.
bool segmentMeets(const ScannedLine& l, const Rect& r) {
  if (r.holds(l.x1, l.y1) || r.holds(l.x2, l.y2)) return true;
  const double cx[4] = {r.x0, r.x1, r.x1, r.x0}, cy[4] = {r.y0, r.y0, r.y1, r.y1};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (segmentsMeet(l.x1, l.y1, l.x2, l.y2, cx[i], cy[i], cx[j], cy[j])) return true;
  }
  return false;
}

std::string wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SelectionClasses {
  ScopedRxClass<ZaDbSelectionSet> set;
  ScopedRxClass<ZaDbSelectionSetIterator> iterator;
  ScopedRxClass<ZaDbSelectionMethod> method;
  ScopedRxClass<ZaDbVisualSelection> visual;
  ScopedRxClass<ZaDbSelectionFilter> filter;
};

std::set<std::string> handlesOf(const ZaDbSelectionSet* set) {
  std::set<std::string> out;
  for (const ZaDbObjectId& id : set->objectIdArray()) {
    out.insert(::testing::PrintToString(std::wstring(id.getHandle().ascii().c_str())));
  }
  return out;
}

std::string handleText(const ScannedLine& l) {
  return ::testing::PrintToString(std::wstring(l.handle.begin(), l.handle.end()));
}

/// What each mode should pick by the scanned coordinates: a window the
/// lines wholly inside, a crossing those meeting the rectangle, a fence
/// (the rectangle's horizontal middle line) those that line meets.
std::set<std::string> expectedOf(const std::vector<ScannedLine>& lines, const Rect& r, ZaDbVisualSelection::Mode mode) {
  std::set<std::string> out;
  for (const ScannedLine& l : lines) {
    bool take = r.holds(l.x1, l.y1) && r.holds(l.x2, l.y2);
    if (mode == ZaDbVisualSelection::kCrossing) take = segmentMeets(l, r);
    const double middle = (r.y0 + r.y1) / 2;
    if (mode == ZaDbVisualSelection::kFence) take = segmentsMeet(l.x1, l.y1, l.x2, l.y2, r.x0, middle, r.x1, middle);
    if (take) out.insert(handleText(l));
  }
  return out;
}

// Catches selection that takes a line by its box alone, misses lines a
// crossing meets, or loses lines of a real drawing's model space; the
// rectangles are fractions of the lines' own extents.
TEST(ZaDbSelectionCorpus, WindowCrossingAndFencePickTheLinesAScanFinds) {
  DxfRuntime rt;
  LineClass lineClass;
  SelectionClasses selection;
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << path << " is absent";
  const std::string bytes = wholeFile(path);
  const std::vector<ScannedLine> lines = scanModelSpaceLines(bytes);
  ASSERT_FALSE(lines.empty());
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), bytes);
  // The lines must read as lines, or every set below is empty.
  auto* first = dynamic_cast<CorpusLine*>(
      db->getZaDbObjectId(ZaDbHandle(ZaString(lines[0].handle.c_str()))).openObject().get());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->start, ZaGePoint3d(lines[0].x1, lines[0].y1, first->start.z));
  Rect all{1e300, 1e300, -1e300, -1e300};
  for (const ScannedLine& l : lines) {
    all.x0 = std::min({all.x0, l.x1, l.x2}), all.y0 = std::min({all.y0, l.y1, l.y2});
    all.x1 = std::max({all.x1, l.x1, l.x2}), all.y1 = std::max({all.y1, l.y1, l.y2});
  }
  const double w = all.x1 - all.x0, h = all.y1 - all.y0;
  const ZaGePoint3d centre(all.x0 + w / 2, all.y0 + h / 2, 0);
  const double field = std::max(w, h / 0.8) * 1.2 + 1.0;
  const ZaDbObjectId model = db->getModelSpaceId();
  MemoryGsView view(model, ZaGeMatrix3d::translation(-centre.asVector()), field, field * 0.8);
  const auto at = [&](double fx, double fy) { return ZaGePoint3d(all.x0 + fx * w, all.y0 + fy * h, 0); };
  const struct {
    double fx0, fy0, fx1, fy1;
  } rects[] = {{-0.01, -0.01, 1.01, 1.01}, {0, 0, 0.5, 1}, {0.25, 0.25, 0.75, 0.75}, {0.5, 0.1, 0.9, 0.6}};
  int windowed = 0, crossed = 0, fenced = 0;
  for (const auto& q : rects) {
    ZaGePoint3d corners[2] = {at(q.fx0, q.fy0), at(q.fx1, q.fy1)};
    const Rect r{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    using V = ZaDbVisualSelection;
    for (const auto mode : {V::kWindow, V::kCrossing, V::kFence}) {
      SCOPED_TRACE(::testing::Message() << "rect " << q.fx0 << "," << q.fy0 << " mode " << int(mode));
      const double middle = (r.y0 + r.y1) / 2;
      ZaGePoint3d fence[2] = {{r.x0, middle, 0}, {r.x1, middle, 0}};
      ZaGePoint3d* points = mode == ZaDbVisualSelection::kFence ? fence : corners;
      ZaSmartPtr<ZaDbSelectionSet> set =
          ZaDbSelectionSet::selectInView(view, model, model, 2, points, mode, 0, nullptr);
      const std::set<std::string> got = handlesOf(set.get());
      EXPECT_EQ(got, expectedOf(lines, r, mode));
      const int n = int(got.size());
      (mode == V::kWindow ? windowed : mode == V::kCrossing ? crossed : fenced) += n;
    }
  }
  // Some rectangle must cut lines, so that window and crossing differ.
  EXPECT_GT(windowed, 0);
  EXPECT_GT(crossed, windowed);
  EXPECT_GT(fenced, 0);
}

}  // namespace zatest_selectioncorpus

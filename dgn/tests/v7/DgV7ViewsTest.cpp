// The views of byte-built V7 files in the converted database: the saved
// views of the design-file header in the active view group (rotation,
// view box, camera and its clipping, view flags, fills of the control
// block, window rectangles of the views layout record) and the named views
// in the named view table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../DgTestModule.h"
#include "DgIsffFixtures.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/RxRootInterfaces.h"

namespace zatest_DgV7ViewsTest {
using namespace zatest_DgIsffFixtures;
using namespace zatest_DgTestModule;

Bytes file(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

/// A saved view of a 3D file (118 bytes): flags, level mask, origin and
/// delta as ints, nine rotation doubles, a double and the active Z.
struct SavedView {
  unsigned flags = 0;
  std::uint64_t levels = 0;
  int origin[3] = {0, 0, 0}, delta[3] = {0, 0, 0};
  double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Bytes bytes() const {
    IsffWriter w;
    w.word(flags);
    for (int i = 0; i < 8; ++i) w.byte(unsigned(levels >> (8 * i) & 0xFF));
    for (int v : origin) w.int32(v);
    for (int v : delta) w.int32(v);
    for (double v : rotation) w.vax(v);
    w.vax(0.0);
    w.int32(0);
    return w.b;
  }
};

/// A 3D design-file header whose saved views 0 to 7 are `views`.
Bytes settingsWithViews(const std::vector<SavedView>& views) {
  Bytes s = settingsRecord(true, 10, 1000, "m", "mm", 0, 0, 0);
  for (std::size_t n = 0; n < views.size(); ++n) {
    const Bytes v = views[n].bytes();
    std::copy(v.begin(), v.end(), s.begin() + 46 + 118 * std::ptrdiff_t(n));
  }
  return s;
}

/// The control block: per extended view its flag word, lens angle, focal
/// length and camera position.
struct ExtView {
  std::uint32_t flags = 0;
  double lens = 0, focal = 0, eye[3] = {0, 0, 0};
};
Bytes controlBlock(const ExtView (&views)[8]) {
  IsffWriter w;
  displayHeader(w);
  w.vax(0.0);
  w.vax(0.0);
  for (const ExtView& v : views) {
    w.uint32(v.flags);
    w.word(0);
    w.word(0);
    w.vax(0.0);
    for (double d : {v.lens, v.focal, v.eye[0], v.eye[1], v.eye[2]}) w.vax(d);
    w.zeros(64);
  }
  w.zeros(132);
  return record(66, 9, w.b);
}

/// The views layout record: the work space (0, 0, 1280, 1024), window n
/// open with the rectangle r when `open[n]`.
Bytes viewsLayout(const bool (&open)[8], const unsigned (&rects)[8][4]) {
  IsffWriter w;
  displayHeader(w);
  w.zeros(76 - 36);
  for (unsigned v : {0, 0, 1280, 1024}) w.word(v);
  w.zeros(108 - 84);
  for (int n = 0; n < 8; ++n) {
    w.word(open[n] ? 1 : 0);
    w.zeros(10);
    for (unsigned v : rects[n]) w.word(v);
  }
  w.zeros(604 - 268);
  return record(66, 7, w.b);
}

/// Three characters in one 40-symbol word (space 0, A-Z 1-26, 0-9 30-39).
unsigned packed(const char* three) {
  unsigned v = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = three[i];
    v = v * 40 + (c >= 'A' && c <= 'Z' ? unsigned(c - 'A' + 1) : c >= '0' && c <= '9' ? unsigned(c - '0' + 30) : 0);
  }
  return v;
}

/// A named view (type 5, level 3, class 1) of a 3D file: the packed
/// description "DSC", the saved view and the name (linkage 22, three
/// characters).
Bytes namedView(const SavedView& view, const char* name) {
  IsffWriter w;
  for (int i = 0; i < 6; ++i) w.uint32(0);
  w.word(0);
  w.word(0);  // attribute index, set below
  w.word(1 | 0x0800);
  w.word(0);
  w.word(packed("DSC"));
  w.zeros(16);
  w.byte(0);
  w.byte(0);
  w.append(view.bytes());
  const unsigned index = unsigned((4 + w.b.size() - 32) / 2);
  w.b[26] = std::uint8_t(index), w.b[27] = std::uint8_t(index >> 8);
  w.byte(2);
  w.byte(0x10);
  w.word(22);
  w.word(packed(name));
  w.word(0);
  return record(5, 3, w.b);
}

class DgV7Views : public DgModuleTest {
 protected:
  void SetUp() override { zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl); }
  void TearDown() override {
    zarxDynamicLinker()->unloadModule(L"VN_Dgn7IO");
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  ZaSmartPtr<ZaDgDatabase> read(const Bytes& bytes) {
    if (m_path.empty()) m_path = "/tmp/za_dgv7views_" + std::to_string(getpid()) + ".dgn";
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->readFile(ZaString(std::wstring(m_path.begin(), m_path.end()).c_str()), 0, false);
    return db;
  }
  static std::vector<ZaDgViewPtr> groupViews(ZaDgDatabase* db, ZaDgViewGroupPtr& group) {
    group = ZaDgViewGroup::cast(zadgActiveViewGroupId(db).openObject(ZaDg::kForRead).get());
    std::vector<ZaDgViewPtr> out;
    if (group.isNull()) return out;
    for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done(); it->step())
      out.push_back(ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get()));
    return out;
  }
  std::string m_path;
};

void expectBox(const ZaDgView& view, const ZaGePoint3d& low, const ZaGePoint3d& high) {
  ZaGeExtents3d box;
  view.getOrthographyVisibleBox(box);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(box.minPoint()[k], low[k], 1e-9) << k;
    EXPECT_NEAR(box.maxPoint()[k], high[k], 1e-9) << k;
  }
}

// Catches the saved views left out or put into the wrong views, a zero
// rotation kept, a negative delta turning the box inside out, flag bits
// mapped to the wrong setters, the camera's clipping without its
// perspective factor, the layout's rectangle corners swapped, and a closed
// window's stored rectangle taken.
TEST_F(DgV7Views, SavedViewsFillTheActiveViewGroup) {
  std::vector<SavedView> saved(8);
  saved[0] = {0x89, 1, {10, 20, 30}, {-100, -200, -300}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
  // A quarter turn about z: view x is world y.
  saved[1] = {0x7000, 1ull << 63 | 1ull << 62 | 1ull << 4, {1, 2, 3}, {4, 5, 6}, {0, 1, 0, -1, 0, 0, 0, 0, 1}};
  saved[2] = {0x80 | 0x10 | 0x20 | 0x40 | 0x200 | 0x400, 0, {-10, -20, 40}, {20, 40, -30}};
  saved[3] = {0x80, 0, {-10, 0, 150}, {60, 20, 10}};
  ExtView ext[8];
  ext[0].flags = 1u << 16;
  ext[2] = {1u << 22, 5e-11, 50, {0, 0, 100}};
  ext[3] = {1u << 22 | 1u << 16, 0.5, 50, {0, 0, 100}};
  const bool open[8] = {true, false, false, false, false, false, false, false};
  const unsigned rects[8][4] = {{10, 400, 610, 20}, {1, 2, 3, 4}};
  const Bytes bytes = file({settingsWithViews(saved), controlBlock(ext), viewsLayout(open, rects), endOfDesign()});
  std::unique_ptr<CIsffRecordsList> list = ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size());
  ASSERT_NE(list->Find(66, 7, false), nullptr);
  auto* layout = dynamic_cast<I_dgMSViewsLayout*>(list->Find(66, 7, false)->GetEntityItf());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetWorkSpaceRect()->v[2], 1280);
  EXPECT_EQ(layout->GetViewRectAt(0)->v[1], 400);
  EXPECT_EQ(layout->GetViewRectAt(1)->v[0], 0);
  ZaSmartPtr<ZaDgDatabase> db = read(bytes);
  ZaDgViewGroupPtr group;
  const std::vector<ZaDgViewPtr> views = groupViews(db.get(), group);
  ASSERT_FALSE(group.isNull());
  EXPECT_STREQ(group->getName().c_str(), L"Default view group");
  EXPECT_STREQ(group->getDescription().c_str(), L"Created by Dgn7 converter");
  ASSERT_EQ(views.size(), 8u);
  for (const ZaDgViewPtr& v : views) ASSERT_FALSE(v.isNull());

  const ZaDgView& v0 = *views[0];
  ZaGeMatrix3d rotation;
  v0.getOrthographyRotation(rotation);
  EXPECT_TRUE(rotation.isEqualTo(ZaGeMatrix3d()));
  expectBox(v0, {10, 20, 30}, {110, 220, 330});
  EXPECT_TRUE(v0.getVisibleFlag());
  EXPECT_TRUE(v0.getFastCurveFlag());
  EXPECT_TRUE(v0.getShowLineWeightsFlag());
  EXPECT_FALSE(v0.getShowPatternsFlag());
  EXPECT_TRUE(v0.getShowFillsFlag());
  EXPECT_FALSE(v0.getShowClipFrontFlag());
  EXPECT_FALSE(v0.getShowClipBackFlag());
  EXPECT_FALSE(v0.getShowClipVolumeFlag());
  const ZaGsDCRect r0 = v0.getViewRectangle();
  EXPECT_EQ(r0.m_minX, 10);
  EXPECT_EQ(r0.m_minY, 20);
  EXPECT_EQ(r0.m_maxX, 610);
  EXPECT_EQ(r0.m_maxY, 400);

  const ZaDgView& v1 = *views[1];
  v1.getOrthographyRotation(rotation);
  EXPECT_EQ(rotation.entry[0][1], 1.0);
  EXPECT_EQ(rotation.entry[1][0], -1.0);
  expectBox(v1, {2, -1, 3}, {6, 4, 9});
  EXPECT_FALSE(v1.getVisibleFlag());
  EXPECT_TRUE(v1.getShowConstructionFlag());
  EXPECT_TRUE(v1.getShowDimensionsFlag());
  EXPECT_TRUE(v1.getFastCellsFlag());
  EXPECT_FALSE(v1.getFastCurveFlag());
  EXPECT_FALSE(v1.getShowFillsFlag());
  // A closed window's rectangle is zero.
  const ZaGsDCRect r1 = v1.getViewRectangle();
  EXPECT_EQ(r1.m_minX + r1.m_minY + r1.m_maxX + r1.m_maxY, 0);

  // The eye behind the view's origin: back clipping without the factor.
  const ZaDgView& v2 = *views[2];
  ASSERT_TRUE(v2.getUseCameraFlag());
  for (bool on : {v2.getShowPatternsFlag(), v2.getShowTextNodesFlag(), v2.getShowDataFieldsFlag(),
                  v2.getShowGridFlag(), v2.getShowLevelSymbologyFlag()})
    EXPECT_TRUE(on);
  EXPECT_NE(v2.getCameraLensAngle(), 5e-11);
  EXPECT_EQ(v2.getCameraFocalLength(), 50.0);
  ZaGeExtents2d rect;
  v2.getCameraVisibleRectangle(rect);
  EXPECT_EQ(rect.minPoint(), ZaGePoint2d(-10, -20));
  EXPECT_EQ(rect.maxPoint(), ZaGePoint2d(10, 20));
  EXPECT_EQ(v2.getCameraBackClippingDistance(), 60.0);
  EXPECT_EQ(v2.getCameraFrontClippingDistance(), -30.0);
  EXPECT_FALSE(v2.getShowFillsFlag());

  // v = (-10, 0, 50), rectangle (-10, 0)-(50, 20), centre (20, 10): the
  // factor sqrt(500 / 2500 + 1) = sqrt(1.2).
  const ZaDgView& v3 = *views[3];
  ASSERT_TRUE(v3.getUseCameraFlag());
  EXPECT_EQ(v3.getCameraLensAngle(), 0.5);
  ZaGePoint3d eye;
  v3.getCameraPosition(eye);
  EXPECT_EQ(eye, ZaGePoint3d(0, 0, 100));
  EXPECT_NEAR(v3.getCameraBackClippingDistance(), -45.64354645876384, 1e-12);
  EXPECT_EQ(v3.getCameraFrontClippingDistance(), -60.0);
  EXPECT_TRUE(v3.getShowFillsFlag());
  for (std::size_t n = 4; n < 8; ++n) EXPECT_FALSE(views[n]->getUseCameraFlag()) << n;

  // Each view's one level mask shows the levels of its saved view's word:
  // level 1 in view 0; levels 5 and 63 in view 1 (bit 63 stands for no
  // level); none in view 2.
  const std::vector<std::vector<std::uint32_t>> shown = {{1}, {5, 63}, {}};
  for (std::size_t n = 0; n < shown.size(); ++n) {
    SCOPED_TRACE(n);
    ZaDgElementIteratorPtr it = views[n]->createIterator();
    ASSERT_FALSE(it.isNull() || it->done());
    ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(it->item().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(mask.isNull());
    it->step();
    EXPECT_TRUE(it->done());
    for (std::uint32_t level = 1; level <= 63; ++level) {
      const bool expected = std::find(shown[n].begin(), shown[n].end(), level) != shown[n].end();
      EXPECT_EQ(mask->getLevelIsVisible(level), expected) << level;
    }
  }
}

// Catches named views dropped, put out of order, visible regardless of
// their flag word or without fills, and their names and descriptions
// swapped.
TEST_F(DgV7Views, NamedViewsGoToTheNamedViewTable) {
  SavedView a{0x80, 0, {1, 2, 3}, {-4, 5, 6}}, b{0, 0, {0, 0, 0}, {7, 8, 9}};
  ZaSmartPtr<ZaDgDatabase> db =
      read(file({settingsWithViews({}), namedView(a, "ONE"), namedView(b, "TWO"), endOfDesign()}));
  ZaDgNamedViewTablePtr table = zadgNamedViewTable(db.get());
  ASSERT_EQ(table->count(), 2u);
  std::vector<ZaDgViewPtr> views;
  for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step())
    views.push_back(ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get()));
  ASSERT_EQ(views.size(), 2u);
  EXPECT_STREQ(views[0]->getName().c_str(), L"ONE");
  EXPECT_STREQ(views[0]->getDescription().c_str(), L"DSC");
  EXPECT_STREQ(views[1]->getName().c_str(), L"TWO");
  EXPECT_TRUE(views[0]->getVisibleFlag());
  EXPECT_FALSE(views[1]->getVisibleFlag());
  for (const ZaDgViewPtr& v : views) {
    EXPECT_TRUE(v->getShowFillsFlag());
    EXPECT_FALSE(v->getUseCameraFlag());
  }
  expectBox(*views[0], {1, 2, 3}, {5, 7, 9});
  EXPECT_FALSE(table->getAt(ZaString(L"two")).isNull());
}
}  // namespace zatest_DgV7ViewsTest

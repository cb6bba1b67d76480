// Underlay references and definitions on their own: placement and its
// matrix, clip boundary rules, the colour functions, loading through a
// host extension, the per-kind dictionary, and drawing with a loaded item,
// a missing file and a kind without its host module.
#include <gtest/gtest.h>

#include <cmath>

#include "UnderlayTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/objects/ZaDbDictionary.h"

namespace zatest_ZaDbUnderlayTest {

bool near(const ZaGeVector3d& a, const ZaGeVector3d& b, double tol = 1e-9) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

int count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

}  // namespace zatest_ZaDbUnderlayTest
namespace zatest_ZaDbUnderlayTest {

// Catches a matrix split into the wrong parts (rotation range, scale sign
// of a mirror, position in world instead of plane coordinates).
TEST(ZaDbUnderlay, TransformSplitsAndRebuilds) {
  UnderlayDrawing d;
  ZaSmartPtr<ZaDbPdfReference> r = ZaDbPdfReference::createObject();
  const ZaGeVector3d n = ZaGeVector3d(0, 0.6, 0.8);
  ZaSmartPtr<ZaDbPdfReference> built = ZaDbPdfReference::createObject();
  built->setNormal(n);
  built->setPosition(ZaGePoint3d(3, -2, 5));
  built->setRotation(M_PI / 2);
  built->setScaleFactors(ZaGeScale3d(2, 2, 2));
  const ZaGeMatrix3d m = built->transform();
  ASSERT_EQ(r->setTransform(m), eOk);
  EXPECT_TRUE(near(r->normal(), n));
  EXPECT_TRUE(near(r->position().asVector(), ZaGeVector3d(3, -2, 5)));
  EXPECT_NEAR(r->rotation(), M_PI / 2, 1e-12);
  EXPECT_NEAR(r->scaleFactors().sx, 2, 1e-12);
  EXPECT_NEAR(r->scaleFactors().sz, 2, 1e-12);
  EXPECT_TRUE(r->transform().isEqualTo(m));
  // A mirror in x gives a negative x scale and no turn.
  ZaGeMatrix3d mirror;
  mirror[0][0] = -1;
  ASSERT_EQ(r->setTransform(mirror), eOk);
  EXPECT_TRUE(near(r->normal(), ZaGeVector3d::kZAxis));
  EXPECT_NEAR(r->scaleFactors().sx, -1, 1e-12);
  EXPECT_NEAR(r->scaleFactors().sy, 1, 1e-12);
  EXPECT_NEAR(r->rotation(), 0, 1e-12);
  // A shear is refused and changes nothing.
  ZaGeMatrix3d shear;
  shear[0][1] = 0.5;
  EXPECT_EQ(r->setTransform(shear), eCannotScaleNonOrtho);
  EXPECT_NEAR(r->scaleFactors().sx, -1, 1e-12);
  // Moving it moves the position by the translation.
  r->setTransform(m);
  ASSERT_EQ(r->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 1, 1))), eOk);
  EXPECT_TRUE(near(r->position().asVector(), ZaGeVector3d(4, -1, 6)));
}

// Catches boundaries of no area or crossing themselves accepted, the
// stored points rewritten, and an empty boundary refused.
TEST(ZaDbUnderlay, ClipBoundaryRules) {
  UnderlayDrawing d;
  ZaSmartPtr<ZaDbPdfReference> r = ZaDbPdfReference::createObject();
  struct Row {
    const char* what;
    std::vector<ZaGePoint2d> points;
    bool throws;
  } rows[] = {
      {"one point", {{1, 1}}, true},
      {"collinear", {{0, 0}, {1, 1}, {2, 2}}, true},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true},
      {"closed square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, false},
      {"corners max first", {{5, 6}, {1, 2}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    r->setClipBoundary(nullptr, 0);
    if (row.throws) {
      EXPECT_THROW(r->setClipBoundary(row.points.data(), std::uint32_t(row.points.size())), ZaError);
      EXPECT_TRUE(r->clipBoundary().isEmpty());
      continue;
    }
    r->setClipBoundary(row.points.data(), std::uint32_t(row.points.size()));
    ASSERT_EQ(r->clipBoundary().size(), row.points.size());
    EXPECT_EQ(r->clipBoundary().first(), row.points.front());
  }
  EXPECT_THROW(r->setClipBoundary(nullptr, 3), ZaError);
  EXPECT_NO_THROW(r->setClipBoundary(nullptr, 0));
  // New references: on, clipped, adjusted for background; PDF 100/0, the
  // others 75/25.
  EXPECT_TRUE(r->isOn() && r->isClipped() && r->isAdjustedForBackground() && !r->isMonochrome());
  EXPECT_EQ(r->contrast(), 100);
  EXPECT_EQ(r->fade(), 0);
  ZaSmartPtr<ZaDbDwfReference> dwf = ZaDbDwfReference::createObject();
  EXPECT_EQ(dwf->contrast(), 75);
  EXPECT_EQ(dwf->fade(), 25);
}

// Expected values: the worked examples of the colour rules (pure colours,
// black, grey, hue 360, fade and contrast extremes).
TEST(ZaDbUnderlay, ColourConversionsAndAdjustment) {
  struct Hsl {
    ZaGeVector3d rgb, hsl;
  } hsl[] = {{{1, 0, 0}, {0, 1, 0.5}},       {{0, 1, 0}, {120, 1, 0.5}}, {{0, 0, 1}, {240, 1, 0.5}},
             {{0, 0, 0}, {0, 0, 0}},         {{0.5, 0.5, 0.5}, {0, 0, 0.5}}};
  for (const Hsl& row : hsl) {
    ZaGeVector3d out, back;
    zadbConvertRgbToHsl(row.rgb, out);
    EXPECT_TRUE(near(out, row.hsl)) << out.x << " " << out.y << " " << out.z;
    zadbConvertHslToRgb(out, back);
    EXPECT_TRUE(near(back, row.rgb));
  }
  ZaGeVector3d a, b;
  zadbConvertHslToRgb(ZaGeVector3d(360, 1, 0.5), a);
  zadbConvertHslToRgb(ZaGeVector3d(0, 1, 0.5), b);
  EXPECT_TRUE(near(a, b));
  zadbConvertHslToRgb(ZaGeVector3d(-60, 1, 0.3), a);
  EXPECT_TRUE(near(a, ZaGeVector3d(0.3, 0.3, 0.3)));
  struct Adjust {
    int fade, contrast;
    bool mono;
    ZaGeVector3d expected;
  } adjust[] = {{0, 100, false, {0.2, 0.4, 0.6}},
                {0, 100, true, {0.4, 0.4, 0.4}},
                {100, 100, false, {1, 1, 1}},
                {0, 0, false, {0.85, 0.9, 0.95}}};
  for (const Adjust& row : adjust) {
    ZaDbUnderlayDrawContext context;
    context.fade = std::uint8_t(row.fade);
    context.contrast = std::uint8_t(row.contrast);
    context.monochrome = row.mono;
    ZaGeVector3d result;
    zadbUnderlayHostGetAdjustedColor(result, ZaGeVector3d(0.2, 0.4, 0.6), ZaGeVector3d(1, 1, 1),
                                     ZaGeVector3d(0, 0, 0.9), context);
    EXPECT_TRUE(near(result, row.expected, 1e-9)) << result.x << " " << result.y << " " << result.z;
  }
}

// Catches a definition that loads on every call, a missing item taken for
// a loaded one, a kind without a host that claims to be loaded, and a
// dictionary made twice or a name used twice.
TEST(ZaDbUnderlay, DefinitionsLoadThroughTheirHost) {
  UnderlayDrawing d;
  FakeHostScope host;
  ZaSmartPtr<ZaDbPdfDefinition> pdf = ZaDbPdfDefinition::createObject();
  pdf->postDefinitionToDb(d.db.get(), L"Sheet");
  pdf->setSourceFileName(underlayTestFile("za_underlay_page.pdf"));
  const int afterSet = host.host.calls;
  EXPECT_TRUE(pdf->isLoaded());
  EXPECT_TRUE(pdf->isLoaded());
  EXPECT_EQ(host.host.calls, afterSet);
  ASSERT_TRUE(pdf->getUnderlayItem());
  EXPECT_EQ(pdf->getUnderlayItem()->getName(), ZaString(L"1"));
  // No such page: not loaded, and not tried again automatically.
  pdf->setItemName(L"7");
  EXPECT_EQ(pdf->load(ZaString()), eKeyNotFound);
  EXPECT_FALSE(pdf->isLoaded());
  const int afterFail = host.host.calls;
  EXPECT_TRUE(pdf->getUnderlayItem().isNull());
  EXPECT_EQ(host.host.calls, afterFail);
  // No module for DWF files.
  ZaSmartPtr<ZaDbDwfDefinition> dwf = ZaDbDwfDefinition::createObject();
  dwf->setSourceFileName(L"sheet.DWFX");
  EXPECT_TRUE(dwf->isDWFx());
  EXPECT_EQ(dwf->load(ZaString()), eBadProtocolExtension);
  EXPECT_FALSE(dwf->isLoaded());
  EXPECT_FALSE(dwf->loadFailed());
  // The dictionary of the kind, made once; names unique in it.
  EXPECT_EQ(ZaDbUnderlayDefinition::dictionaryKey(ZaDbPdfDefinition::desc()), ZaString(L"ACAD_PDFDEFINITIONS"));
  const ZaDbObjectId first = pdf->objectId();
  EXPECT_EQ(pdf->postDefinitionToDb(d.db.get(), L"Other"), first);
  ZaSmartPtr<ZaDbPdfDefinition> twin = ZaDbPdfDefinition::createObject();
  EXPECT_THROW(twin->postDefinitionToDb(d.db.get(), L"Sheet"), ZaError);
  EXPECT_THROW(twin->postDefinitionToDb(d.db.get(), ZaString()), ZaError);
  twin->postDefinitionToDb(d.db.get(), L"Second");
  ZaSmartPtr<ZaDbDictionary> nod = d.open<ZaDbDictionary>(d.db->getNamedObjectsDictionaryId());
  ZaSmartPtr<ZaDbDictionary> kind = d.open<ZaDbDictionary>(nod->getAt(L"ACAD_PDFDEFINITIONS"));
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->numEntries(), 2u);
  // Unloading marks the definition, loading removes the mark.
  pdf.release();
  ZaSmartPtr<ZaDbPdfDefinition> posted = d.open<ZaDbPdfDefinition>(first, ZaDb::kForWrite);
  posted->setItemName(ZaString());
  posted->unload();
  EXPECT_FALSE(posted->isLoaded());
  ZaSmartPtr<ZaResBuf> mark = posted->xData(L"ACAD");
  ASSERT_TRUE(mark && mark->next());
  EXPECT_EQ(mark->next()->getString(), ZaString(L"NOLOAD"));
  EXPECT_EQ(posted->load(ZaString()), eOk);
  mark = posted->xData(L"ACAD");
  EXPECT_TRUE(!mark || !mark->next());
}

/// A PDF reference to a definition posted in `d`, clipped by corners given
/// maximum first.
ZaDbObjectId addReference(UnderlayDrawing& d, const ZaString& file, bool clipped) {
  ZaSmartPtr<ZaDbPdfDefinition> def = ZaDbPdfDefinition::createObject();
  const ZaDbObjectId defId = def->postDefinitionToDb(d.db.get(), L"Sheet");
  def->setSourceFileName(file);
  def->setItemName(L"1");
  def.release();
  ZaSmartPtr<ZaDbPdfReference> r = ZaDbPdfReference::createObject();
  r->setDatabaseDefaults(d.db.get());
  const ZaDbObjectId id = d.add(r.get());
  r->setDefinitionId(defId);
  r->setPosition(ZaGePoint3d(10, 20, 0));
  if (clipped) {
    const ZaGePoint2d corners[] = {{6, 4}, {2, 1}};
    r->setClipBoundary(corners, 2);
  }
  return id;
}

// Catches content drawn outside its clip, a clip left pushed, a frame that
// ignores the drawing's frame setting or follows the item instead of the
// boundary, and a reference linked without its reactor.
TEST(ZaDbUnderlay, LoadedReferenceDrawsClippedWithFrame) {
  UnderlayDrawing d;
  FakeHostScope host;
  const ZaDbObjectId id = addReference(d, underlayTestFile("za_underlay_page.pdf"), true);
  ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id);
  ZaSmartPtr<ZaDbUnderlayDefinition> def = d.open<ZaDbUnderlayDefinition>(r->definitionId());
  EXPECT_TRUE(def->hasPersistentReactor(id));
  def.release();
  for (int frame : {1, 0}) {
    SCOPED_TRACE(frame);
    d.db->setPDFFRAME(std::int16_t(frame));
    GiDrawRecorder rec;
    rec.drawTop(r.get());
    const std::vector<std::string> lines = rec.geometryLines();
    // Each pass pushes the boundary around the item and pops it again.
    EXPECT_EQ(count(lines, "pushClipBoundary"), 2);
    EXPECT_EQ(count(lines, "popClipBoundary"), 2);
    // The item's line, then the four sides of the boundary (10+2..10+6,
    // 20+1..20+4), transparent when the frame is off.
    ASSERT_EQ(count(lines, "polyline"), 5) << ::testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "polyline (11,21,0) (17,25,0)"), 1);
    EXPECT_EQ(count(lines, "polyline (12,21,0) (12,24,0)"), 1);
    EXPECT_EQ(count(lines, "polyline (16,24,0) (16,21,0)"), 1);
    int clear = 0;
    for (const std::string& l : lines) clear += l.find("tr=0}") == std::string::npos && l.rfind("polyline (1", 0) == 0;
    EXPECT_EQ(clear > 0, frame == 0);
  }
}

// Catches a missing file drawn as nothing (or as content), and a kind
// without its module drawing more than its boundary.
TEST(ZaDbUnderlay, MissingFileAndMissingModule) {
  UnderlayDrawing d;
  FakeHostScope host;
  const ZaDbObjectId id = addReference(d, L"/nowhere/missing.pdf", false);
  ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id);
  GiDrawRecorder rec;
  rec.drawTop(r.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("\"Sheet: 1\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"File: /nowhere/missing.pdf\""), std::string::npos);
  EXPECT_NE(lines[2].find("\"Missing or invalid reference\""), std::string::npos);
  EXPECT_EQ(lines[1].rfind("text (10,20.3333,0)", 0), 0u) << lines[1];
  // A DGN reference has no host: only its clip boundary as frame.
  ZaSmartPtr<ZaDbDgnDefinition> dgn = ZaDbDgnDefinition::createObject();
  const ZaDbObjectId dgnDef = dgn->postDefinitionToDb(d.db.get(), L"model");
  dgn.release();
  ZaSmartPtr<ZaDbDgnReference> g = ZaDbDgnReference::createObject();
  g->setDatabaseDefaults(d.db.get());
  d.add(g.get());
  g->setDefinitionId(dgnDef);
  const ZaGePoint2d tri[] = {{0, 0}, {4, 0}, {0, 3}};
  g->setClipBoundary(tri, 3);
  GiDrawRecorder dgnRec;
  dgnRec.drawTop(g.get());
  const std::vector<std::string> dgnLines = dgnRec.geometryLines();
  EXPECT_EQ(count(dgnLines, "polyline"), 3) << ::testing::PrintToString(dgnLines);
  EXPECT_EQ(count(dgnLines, "pushClipBoundary"), 0);
}

}  // namespace zatest_ZaDbUnderlayTest

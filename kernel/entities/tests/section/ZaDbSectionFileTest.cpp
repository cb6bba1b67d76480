// Sections in files: a drawing's section, its settings and manager through
// DXF and DWG saves and reads, and the section of a real drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "SectionTestSupport.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"

namespace zatest_ZaDbSectionFileTest {
using zatest_sysvar_support::narrow;

/// Every section of the drawing, in block and entity order.
std::vector<ZaSmartPtr<ZaDbSection>> sectionsOf(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbSection>> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> b = blocks->newIterator(); !b->done(); b->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> record =
        ZaDbBlockTableRecord::cast(b->getRecordId().safeOpenObject(ZaDb::kForRead).get());
    for (ZaSmartPtr<ZaDbObjectIterator> e = record->newIterator(); !e->done(); e->step(true, true))
      if (ZaSmartPtr<ZaDbSection> s = ZaDbSection::cast(e->entity(ZaDb::kForRead, false).get())) out.push_back(s);
  }
  return out;
}

/// The fields of a section and its settings in one comparable text.
std::string fieldsOf(const ZaDbSection* s) {
  std::ostringstream out;
  out.precision(12);
  const ZaDbSectionImpl* r = s->sectionImpl();
  out << narrow(r->m_name) << " state=" << r->m_state << " live=" << r->m_live << " side=" << r->m_viewingSide
      << " up=" << r->m_verticalDir.x << "," << r->m_verticalDir.y << "," << r->m_verticalDir.z
      << " h=" << r->m_heightAbove << "/" << r->m_heightBelow << " tr=" << r->m_indicatorTransparency
      << " color=" << std::hex << r->m_indicatorColor.color() << std::dec << " front=" << r->m_frontCount << " v=";
  for (const ZaGePoint3d& p : r->m_vertices) out << "(" << p.x << "," << p.y << "," << p.z << ")";
  ZaSmartPtr<ZaDbSectionSettings> settings =
      ZaDbSectionSettings::cast(r->m_settings.isNull() ? nullptr : r->m_settings.openObject(ZaDb::kForRead).get());
  if (!settings) return out.str() + " no settings";
  const ZaDbSectionSettingsImpl* t = settings->settingsImpl();
  out << " current=" << t->m_currentType;
  for (const auto& [type, record] : t->m_current) {
    out << " [" << type << " gen=" << record.generation << " src=" << record.sourceObjects.size();
    for (const auto& [kind, g] : record.geometry)
      out << " {" << kind << " f=" << g.flags() << " c=" << std::hex << g.color.color() << std::dec << " "
          << narrow(g.layer) << " " << narrow(g.linetype) << " " << narrow(g.plotStyleName) << " lw=" << g.lineWeight
          << " " << g.faceTransparency << "/" << g.edgeTransparency << " p=" << g.patternType << ":"
          << narrow(g.patternName) << " " << g.hatchAngle << " " << g.hatchSpacing << " " << g.hatchScale << "}";
    out << "]";
  }
  return out.str();
}

std::vector<std::string> fieldsOfAll(ZaDbDatabase* db) {
  std::vector<std::string> out;
  for (const ZaSmartPtr<ZaDbSection>& s : sectionsOf(db)) out.push_back(fieldsOf(s.get()));
  return out;
}

/// The drawing written to DXF and DWG of `versions` and read back: the
/// sections' fields of each read.
std::vector<std::vector<std::string>> roundTrips(ZaDbDatabase* db,
                                                 std::initializer_list<ZaDb::DwgVersion> versions = {ZaDb::kDHL_1032}) {
  std::vector<std::vector<std::string>> out;
  for (ZaDb::DwgVersion version : versions) {
    ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
    readDrawing(fromDxf.get(), sectionDxfBytes(db, version));
    out.push_back(fieldsOfAll(fromDxf.get()));
    DwgDrawing fromDwg(sectionDwgBytes(db, version));
    out.push_back(fieldsOfAll(fromDwg.db.get()));
  }
  return out;
}

// A jogged volume section with changed settings and live section on reads
// back the same from DXF and DWG 2018; its manager lists it after both.
// Catches a field written out of order, a flag bit lost and a settings
// record not filed.
TEST(ZaDbSectionFile, DrawingRoundTrips) {
  SectionDrawing d;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {9, 3, 0}});
  s->setName(L"Section Plane(1)");
  s->setState(ZaDbSection::kVolume);
  s->setTopPlane(12.5);
  s->enableLiveSection(true);
  ZaCmColor blue;
  blue.setColorIndex(5);
  s->setIndicatorFillColor(blue);
  const ZaDbObjectId id = d.add(s.get());
  s.release();
  {
    ZaSmartPtr<ZaDbSectionSettings> settings = d.open<ZaDbSection>(id)->getSettings(ZaDb::kForWrite);
    ASSERT_TRUE(settings.get());
    settings->setCurrentSectionType(ZaDbSectionSettings::kType3d);
    settings->setLinetype(ZaDbSectionSettings::kType3d, ZaDbSectionSettings::kBackgroundGeom, L"HIDDEN");
    settings->setHatchAngle(ZaDbSectionSettings::kTypeLive, ZaDbSectionSettings::kCutFill, 0.5);
  }
  const std::vector<std::string> before = fieldsOfAll(d.db.get());
  ASSERT_EQ(before.size(), 1u);
  for (const std::vector<std::string>& after : roundTrips(d.db.get(), {ZaDb::kDHL_1032, ZaDb::kDHL_1024, ZaDb::kDHL_1015}))
    EXPECT_EQ(after, before);
  DwgDrawing back(sectionDwgBytes(d.db.get(), ZaDb::kDHL_1032));
  ZaSmartPtr<ZaDbSectionManager> manager =
      ZaDbSectionManager::cast(back.db->getSectionManager().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(manager.get());
  EXPECT_FALSE(manager->managerImpl()->m_needsScan);
  EXPECT_EQ(manager->numSections(), 1);
  EXPECT_EQ(manager->getLiveSection(ZaDb::kForRead)->getName(), ZaString(L"Section Plane(1)"));
}

// The section of realworld dynblock_r2018.dwg reads as a section with its
// settings and manager, never as a stand-in, and survives DXF and DWG 2018
// round trips field for field.
TEST(ZaDbSectionFile, RealworldDrawingSection) {
  const std::string path =
      std::string(ZA_CORPUS_DIR) + "/../realworld/librecad/librecad/src/lib/filters/tests/testdata/dynblock_r2018.dwg";
  const std::string bytes = dwgFileBytes(path);
  if (bytes.empty()) GTEST_SKIP() << "no " << path;
  SectionRuntime rt;
  DwgDrawing d(bytes);
  const std::vector<std::string> fields = fieldsOfAll(d.db.get());
  // One plane section of two vertices, named as the drawing's program names
  // its first section.
  ASSERT_EQ(fields.size(), 1u);
  ZaSmartPtr<ZaDbSection> s = sectionsOf(d.db.get())[0];
  EXPECT_EQ(s->getName(), ZaString(L"Section Plane (1)"));
  EXPECT_EQ(s->state(), ZaDbSection::kPlane);
  EXPECT_EQ(s->numVertices(), 2);
  EXPECT_NEAR(s->verticalDirection().length(), 1.0, 1e-9);
  s.release();
  for (const std::string& f : fields) {
    SCOPED_TRACE(f);
    EXPECT_EQ(f.find("no settings"), std::string::npos);
  }
  ZaSmartPtr<ZaDbSectionManager> manager =
      ZaDbSectionManager::cast(d.db->getSectionManager().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(manager.get());
  EXPECT_EQ(manager->numSections(), int(fields.size()));
  manager.release();
  int named = 0;
  for (const auto& c : d.loader()->classes())
    for (ZaRxClass* cls : {ZaDbSection::desc(), ZaDbSectionSettings::desc(), ZaDbSectionManager::desc()})
      if (c.className == cls->name()) {
        EXPECT_EQ(c.dxfName, cls->dxfName());
        ++named;
      }
  EXPECT_EQ(named, 3);
  for (const std::vector<std::string>& after : roundTrips(d.db.get())) EXPECT_EQ(after, fields);
}

}  // namespace zatest_ZaDbSectionFileTest

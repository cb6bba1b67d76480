// What one definition kind adds: the DGN definition's model settings,
// handed to the loaded model and never loading one; and the Navisworks
// model definition, its fields through DWG and DXF and its strict DXF
// order.
#include <gtest/gtest.h>

#include <sstream>

#include "UnderlayTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/underlay/ZaDbDgnUnderlayItem.h"
#include "entities/underlay/ZaDbNavisworksDefinition.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbUnderlayDefinitionKindsTest {

/// A DGN model that keeps its two settings.
class FakeDgnModel : public ZaDbDgnUnderlayItem {
 public:
  ZaString getName() const override { return ZaString(L"Default"); }
  ZaSmartPtr<ZaGiRasterImage> getThumbnail() const override { return {}; }
  void getExtents(ZaGePoint2d& min, ZaGePoint2d& max) const override { min.set(0, 0), max.set(1, 1); }
  int getUnits() const override { return 0; }
  bool worldDraw(ZaGiWorldDraw*, const ZaDbUnderlayDrawContext&) const override { return false; }
  void viewportDraw(ZaGiViewportDraw*, const ZaDbUnderlayDrawContext&) const override {}
  bool useMasterUnits() const override { return masterUnits; }
  void setUseMasterUnits(bool on) override { masterUnits = on; }
  bool showRasterRef() const override { return rasters; }
  void setShowRasterRef(bool on) override { rasters = on; }
  bool masterUnits = false;
  bool rasters = true;
};

/// The error `f` throws; eOk when it throws none.
template <class F>
ZaError catchError(F f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e;
  }
  return ZaError(eOk);
}

}  // namespace zatest_ZaDbUnderlayDefinitionKindsTest
namespace zatest_ZaDbUnderlayDefinitionKindsTest {

// Catches settings kept on the definition instead of the model (lost on
// the next load), defaults other than master units on and rasters off
// without a model, a setting that loads the file, and the nested
// reference depth answering a made-up value.
TEST(ZaDbUnderlayDefinitionKinds, DgnSettingsAreTheLoadedModels) {
  UnderlayDrawing d;
  ScopedRxClass<ZaDbDgnUnderlayItem> modelClass;
  ZaSmartPtr<ZaDbDgnDefinition> def = ZaDbDgnDefinition::createObject();
  def->postDefinitionToDb(d.db.get(), L"model");
  EXPECT_TRUE(def->useMasterUnits());
  EXPECT_FALSE(def->showRasterRef());
  def->setUseMasterUnits(false);
  def->setShowRasterRef(true);
  EXPECT_TRUE(def->useMasterUnits());
  EXPECT_FALSE(def->showRasterRef());
  EXPECT_FALSE(def->definitionImpl()->m_loaded);
  // Nested references are not followed: the depth is not kept anywhere.
  for (const ZaError& e : {catchError([&] { def->xrefDepth(); }), catchError([&] { def->setXrefDepth(2); })})
    EXPECT_EQ(e.code(), eNotImplementedYet);
  ZaSmartPtr<ZaDbDgnReference> reference = ZaDbDgnReference::createObject();
  reference->setXrefDepth(3);
  ZaSmartPtr<FakeDgnModel> model = ZaRxObjectImpl<FakeDgnModel>::createObject();
  def->definitionImpl()->m_item = ZaSmartPtr<ZaDbUnderlayItem>(model.get());
  def->definitionImpl()->m_loaded = true;
  EXPECT_FALSE(def->useMasterUnits());
  EXPECT_TRUE(def->showRasterRef());
  def->setUseMasterUnits(true);
  def->setShowRasterRef(false);
  EXPECT_TRUE(model->masterUnits);
  EXPECT_FALSE(model->rasters);
}

}  // namespace zatest_ZaDbUnderlayDefinitionKindsTest
namespace zatest_ZaDbUnderlayDefinitionKindsTest {

std::string narrow(const ZaString& s) {
  const std::wstring w(s.c_str());
  return std::string(w.begin(), w.end());
}

/// Every filed field of a Navisworks definition as text.
std::string fields(const ZaDbNavisworksDefinition* m) {
  std::ostringstream out;
  const ZaGeExtents3d box = m->getExtents();
  out << m->modelImpl()->m_stored << " " << narrow(m->sourceFileName()) << " loaded=" << m->isLoaded() << " "
      << box.minPoint().x << "," << box.minPoint().y << "," << box.minPoint().z << " " << box.maxPoint().x << ","
      << box.maxPoint().y << "," << box.maxPoint().z << " visible=" << m->getDWGModelItemVisible();
  return out.str();
}

struct NavisworksDrawing : UnderlayDrawing {
  ScopedRxClass<ZaDbNavisworksDefinition> modelClass;
  ZaDbHandle handle;
  std::string expected;
  NavisworksDrawing() {
    ZaSmartPtr<ZaDbNavisworksDefinition> m = ZaDbNavisworksDefinition::createObject();
    m->modelImpl()->m_stored = 7;
    m->modelImpl()->m_extentsMin.set(-1.5, 2, 0);
    m->modelImpl()->m_extentsMax.set(50, 40.25, 12);
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    db->addZaDbObject(m.get(), nod->objectId());
    handle = nod->setAt(L"ZA_TEST_MODELS", m.get()).getHandle();
    m->setSourceFileName(L"site.nwd");
    m->setDWGModelItemVisible(true);
    expected = fields(m.get());
  }
  ZaSmartPtr<ZaDbObject> read(ZaDbDatabase* other) const {
    return other->getZaDbObjectId(handle).openObject(ZaDb::kForRead);
  }
};

std::string dxfBytes(ZaDbDatabase* db) { return dxfBytesOf(db, ZaDbDxfContents(), ZaDb::kDxf, ZaDb::kDHL_1032); }

}  // namespace zatest_ZaDbUnderlayDefinitionKindsTest
namespace zatest_ZaDbUnderlayDefinitionKindsTest {

// Catches a field left out of one of the four filers or filed in another
// order, and a setter that forgets to load.
TEST(ZaDbUnderlayDefinitionKinds, NavisworksDefinitionReadsBackEqual) {
  NavisworksDrawing d;
  EXPECT_EQ(d.expected, "7 site.nwd loaded=1 -1.5,2,0 50,40.25,12 visible=1");
  std::vector<std::uint8_t> out;
  zadwgSaveAs(d.db.get(), ZaDb::kDHL_1032, out, nullptr, 7);
  DwgDrawing fromDwg(std::string(out.begin(), out.end()));
  ZaSmartPtr<ZaDbObject> o = d.read(fromDwg.db.get());
  ASSERT_TRUE(o);
  ZaSmartPtr<ZaDbNavisworksDefinition> m = ZaDbNavisworksDefinition::cast(o.get());
  ASSERT_TRUE(m) << narrow(o->isA()->name());
  EXPECT_EQ(fields(m.get()), d.expected);
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  const std::string text = dxfBytes(d.db.get());
  readDrawing(fromDxf.get(), text);
  o = d.read(fromDxf.get());
  ASSERT_TRUE(o);
  m = ZaDbNavisworksDefinition::cast(o.get());
  ASSERT_TRUE(m) << narrow(o->isA()->name());
  EXPECT_EQ(fields(m.get()), d.expected);
  EXPECT_THROW(m->fileFound(), ZaError);
}

// Catches a reader that takes the groups in any order (a record of another
// layout would be read as this one) instead of keeping it as a stand-in.
TEST(ZaDbUnderlayDefinitionKinds, NavisworksGroupsOutOfOrderStayAStandIn) {
  NavisworksDrawing d;
  std::string bytes = dxfBytes(d.db.get());
  const std::size_t ten = bytes.find("\n 10\r\n-1.5");
  const std::size_t eleven = bytes.find("\n 11\r\n50");
  ASSERT_NE(ten, std::string::npos);
  ASSERT_NE(eleven, std::string::npos);
  bytes[ten + 2] = '1', bytes[eleven + 2] = '0';
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), bytes);
  ZaSmartPtr<ZaDbObject> read = d.read(again.get());
  ASSERT_TRUE(read);
  EXPECT_FALSE(ZaDbNavisworksDefinition::cast(read.get()));
}

}  // namespace zatest_ZaDbUnderlayDefinitionKindsTest

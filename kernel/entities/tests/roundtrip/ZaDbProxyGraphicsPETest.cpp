// The stored-graphics drawing extension: attached by the I/O module to the
// proxy entity class and to the stored-graphics classes registered before
// it, so that their entities draw the graphics they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/rx/RxClass.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyGraphicsPE.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"

namespace zatest_ZaDbProxyGraphicsPETest {

// Set by the test for as long as the class exists and null otherwise. StoredGraphicsEntity::isA
// returns it, so an entity has its run-time class only in that span.
ZaRxClass* g_rtextClass = nullptr;

struct PERuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaDbEntityWithGrDataPE> drawingExtension;
  // The constructor body runs after the class members are set up and the destructor body before
  // they are torn down, so both classes are present for the whole time the graphics module is
  // initialized.
  PERuntime() { zagiInitialize(); }
  ~PERuntime() { zagiUninitialize(); }
};

/// An entity of the class named "RText", as another application makes it.
class StoredGraphicsEntity : public ZaDbEntity {
 public:
  ZaRxClass* isA() const override { return g_rtextClass; }
  // The buffer is requested with the exact byte count and then filled, so it holds the stream and
  // nothing more.
  void keepGraphics(const std::vector<std::uint8_t>& bytes) {
    std::uint8_t* buffer = entityImpl()->getGrDataBuffer(std::uint32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
  }
};

std::vector<std::string> drawn(const ZaDbEntity* entity) {
  GiDrawRecorder rec;
  rec.drawTop(entity);
  std::vector<std::string> out;
  for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(" {")));
  return out;
}

}  // namespace zatest_ZaDbProxyGraphicsPETest
namespace zatest_ZaDbProxyGraphicsPETest {

TEST(ZaDbProxyGraphicsPE, StoredGraphicsClassesDrawWhileAttached) {
  PERuntime rt;
  // The class has to exist before rxInit, which attaches the extension to the classes it finds
  // registered at that moment.
  g_rtextClass = newZaRxClass(L"RText", ZaDbEntity::desc());
  ZaStaticRxObject<ZaGrDataSaver> saver;
  saver.init(nullptr, ZaDb::kDHL_1032);
  saver.circle(ZaGePoint3d(1, 2, 0), 3.0, ZaGeVector3d(0, 0, 1));
  ZaSmartPtr<StoredGraphicsEntity> entity(new StoredGraphicsEntity, kZaRxObjAttach);
  entity->keepGraphics(saver.stream());
  const std::vector<std::string> circle{"circle (1,2,0) r=3"};

  EXPECT_TRUE(drawn(entity.get()).empty());
  ZaDbEntityWithGrDataRegistration::rxInit();
  EXPECT_ZA_ERROR(ZaDbEntityWithGrDataRegistration::rxInit(), eExtendedError);
  const std::vector<std::string> attached = drawn(entity.get());
  ZaDbEntityWithGrDataRegistration::rxUninit();
  EXPECT_ZA_ERROR(ZaDbEntityWithGrDataRegistration::rxUninit(), eNotInitializedYet);
  const std::vector<std::string> detached = drawn(entity.get());
  // The three drawings are kept as strings, so the class can be deleted before the fatal check
  // below; a failure there then leaves no class behind.
  deleteZaRxClass(g_rtextClass);
  g_rtextClass = nullptr;

  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].rfind("circle (1,2,0)", 0), 0u) << attached[0];
  EXPECT_TRUE(detached.empty());
}

}  // namespace zatest_ZaDbProxyGraphicsPETest

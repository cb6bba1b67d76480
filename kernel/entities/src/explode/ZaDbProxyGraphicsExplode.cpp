// Proxy graphics replayed into the explode vectorizer; the I/O module,
// reached by name, owns the player of the stream.
#include "entities/explode/ZaDbProxyGraphicsExplode.h"

#include "runtime/rx/RxDynamicLinker.h"
#include "database/filing/ZaDbIOModule.h"
#include "runtime/rx/ZaError.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"

void zadbExplodeProxyGraphics(ZaDbDatabase* db, const std::uint8_t* graphics, std::size_t length,
                              ZaArray<ZaRxObjectPtr>& entities) {
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  if (!io) throw ZaError(eNotThatKindOfClass);
  ZaStaticRxObject<ZaGiDrawObjectForExplode> vectorizer;
  vectorizer.setDatabase(db);
  io->DrawGrData(graphics, graphics ? length : 0, db, &vectorizer);
  vectorizer.getEntityArray(entities);
}

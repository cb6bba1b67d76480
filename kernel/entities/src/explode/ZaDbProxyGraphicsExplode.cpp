// Proxy graphics replayed into the explode vectorizer.
#include "entities/explode/ZaDbProxyGraphicsExplode.h"

#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"

void zadbExplodeProxyGraphics(ZaDbDatabase* db, const std::uint8_t* graphics, std::size_t length,
                              ZaArray<ZaRxObjectPtr>& entities) {
  ZaStaticRxObject<ZaGiDrawObjectForExplode> vectorizer;
  vectorizer.setDatabase(db);
  GrDataDrawer player(graphics, graphics ? length : 0, db);
  player.worldDraw(&vectorizer);
  vectorizer.getEntityArray(entities);
}

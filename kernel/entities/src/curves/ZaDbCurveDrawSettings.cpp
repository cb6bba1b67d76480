/*
 * Finds the database whose header variables govern how an entity is drawn and reads single
 * settings from it. Fill and spline frame settings go through the entity's own database first and
 * fall back to the draw context, while the point settings ask the context alone. Each reader has a
 * fixed answer when no database is found.
 */
#include "curves/ZaDbCurveDrawSettings.h"

#include "runtime/gi/Gi.h"
#include "runtime/gi/GiContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"

namespace ZaDbCurveDrawSettings {
ZaDbDatabase* contextDatabase(const ZaGiCommonDraw* draw) {
  ZaGiContext* ctx = draw ? draw->context() : nullptr;
  return ctx ? ZaDbDatabase::cast(ctx->database()).get() : nullptr;
}

ZaDbDatabase* database(const ZaDbEntity* entity, const ZaGiCommonDraw* draw) {
  // An entity outside any database takes the context's settings.
  if (ZaDbDatabase* own = entity ? entity->database() : nullptr) return own;
  return contextDatabase(draw);
}

bool fillMode(const ZaDbEntity* entity, const ZaGiCommonDraw* draw) {
  ZaDbDatabase* db = database(entity, draw);
  return !db || ZaDbDatabaseImpl::getImpl(db)->getFILLMODE();
}

bool splFrame(const ZaDbEntity* entity, const ZaGiCommonDraw* draw) {
  ZaDbDatabase* db = database(entity, draw);
  return db && ZaDbDatabaseImpl::getImpl(db)->getSPLFRAME();
}

bool pointSettings(const ZaGiCommonDraw* draw, int& mode, double& size) {
  ZaDbDatabase* db = contextDatabase(draw);
  mode = db ? ZaDbDatabaseImpl::getImpl(db)->getPDMODE() : 0;
  size = db ? ZaDbDatabaseImpl::getImpl(db)->getPDSIZE() : 0.0;
  return db != nullptr;
}
}  // namespace ZaDbCurveDrawSettings

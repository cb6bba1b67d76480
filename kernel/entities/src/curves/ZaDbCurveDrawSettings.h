// The drawing settings that curve, face and mesh entities read from the
// drawing's header while they draw: the database is the entity's own, else
// the one of the draw context.
#pragma once

class ZaDbDatabase;
class ZaDbEntity;
class ZaGiCommonDraw;

namespace ZaDbCurveDrawSettings {
/// The entity's database, else the draw context's; null without either.
ZaDbDatabase* database(const ZaDbEntity* entity, const ZaGiCommonDraw* draw);
/// FILLMODE; on without a database.
bool fillMode(const ZaDbEntity* entity, const ZaGiCommonDraw* draw);
/// SPLFRAME; off without a database.
bool splFrame(const ZaDbEntity* entity, const ZaGiCommonDraw* draw);
/// The draw context's database alone; null without one.
ZaDbDatabase* contextDatabase(const ZaGiCommonDraw* draw);
/// PDMODE and PDSIZE of the draw context's database; false without one.
bool pointSettings(const ZaGiCommonDraw* draw, int& mode, double& size);
}  // namespace ZaDbCurveDrawSettings

// The registration of the graphics system's services for the database.
#include "database/viewport/ZaDbGsServices.h"

namespace zadb_gs_services {
ZaDbGsServices* g_services = nullptr;
}  // namespace zadb_gs_services

ZaDbGsServices* zadbGsServices() { return zadb_gs_services::g_services; }

void zadbSetGsServices(ZaDbGsServices* services) { zadb_gs_services::g_services = services; }

// Header variables of a DXF HEADER section set into the database's
// header-variable and dimension-variable fields.
#pragma once

#include <string>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"

class ZaDbDatabase;
class ZaDbDxfLoader;

/// Sets every variable the loader's HEADER section read into its
/// database: by the declared type of the variable, texts decoded by the
/// loader's filer. Variables holding a record given by handle are set
/// when the load ends (a resolver of the loader); those given by name and
/// the view, snap and summary values stay as read in the loader's
/// contents. An unknown variable or a value that does not fit its
/// variable (a number out of its type's range, a missing coordinate, text
/// where a number is due, a colour index out of range) leaves the variable
/// as it was and is recorded as a warning; the read goes on.
void zadbDxfApplyHeader(ZaDbDxfLoader& loader);

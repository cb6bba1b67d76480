#include "gi/conveyor/GiEmptyGeometry.h"

// Constant-initialised: it has no data, so every static object of the
// conveyor may point at it whatever the order of initialisation.
constinit ZaGiEmptyGeometry g_EmptyGeometry;

ZaGiEmptyGeometry& ZaGiEmptyGeometry::kVoid = g_EmptyGeometry;

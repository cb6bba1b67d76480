// The importers of the DGN line and curve elements that become drawing
// entities of their own: lines, line strings, shapes without a fill,
// arcs and ellipses. Filled shapes and every other kind take the default
// import through the explode collector.
#pragma once

namespace KV_DGN_IMPORT {

void attachCurveImporters();
void detachCurveImporters();

}  // namespace KV_DGN_IMPORT

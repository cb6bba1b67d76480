// Quasi system variables: names without a header field of their own whose
// value is worked out from the state of the drawing (its file name, the
// clock, the current space and viewport, the current text style) when read,
// and written to that state when set. They share the system-variable
// dictionary with the header variables; a set goes through a wrapper that
// compares, checks, records undo and tells the reactors.
#pragma once

#include <vector>

#include "runtime/text/ZaString.h"

class ZaDbDatabase;

/// Registers the quasi variables in the system-variable dictionary; the
/// last step of zadbInitSysVarDict_aux, so that they replace the header
/// entries of the same names.
void initQuasiVars();
/// The names initQuasiVars registers, in its order.
std::vector<const wchar_t*> zadbQuasiVarNames();

/// The database undo record that opens (442, `opening`) or closes (441) the
/// change of a quasi variable: the class, the code and the name. Nothing
/// without an undo filer.
void writeQVarUndo(ZaDbDatabase* db, const ZaString& name, bool opening);

// The extended-data mark that objects saved to files of AC1018 and older
// carry ("ACAD": 1000 "AcDbSavedByObjectVersion", 1070 0), and its removal
// after loading.
#pragma once

class ZaDbObject;

/// Appends the mark to the object's "ACAD" extended data (the application
/// registered in its database first); an object that carries it already
/// (read from a file whose load left it) is left as it is.
void zadbAppendSavedByMark(ZaDbObject* object);
/// Unlinks the first mark item and the 1070 after it; false without one.
bool zadbRemoveSavedByMark(ZaDbObject* object);

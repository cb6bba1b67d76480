// Database undo records of header and dimension variables: the previous
// value under the variable's undo kind, and its replay, both driven by the
// declaration tables of the variables.
#include <strings.h>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "runtime/rx/ZaError.h"

namespace zadb_hdrundo {

// How a value is filed in an undo record, by the field letter of the table.
template <class T>
struct FieldB {
  static T rd(ZaDbDwgFiler* f) { return T(f->rdBool()); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrBool(bool(v)); }
};
template <class T>
struct FieldI8 {
  static T rd(ZaDbDwgFiler* f) { return T(f->rdInt8()); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrInt8(std::int8_t(v)); }
};
template <class T>
struct FieldI16 {
  static T rd(ZaDbDwgFiler* f) { return T(f->rdInt16()); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrInt16(std::int16_t(v)); }
};
template <class T>
struct FieldD {
  static T rd(ZaDbDwgFiler* f) { return f->rdDouble(); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrDouble(v); }
};
template <class T>
struct FieldP2 {
  static T rd(ZaDbDwgFiler* f) { return f->rdPoint2d(); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrPoint2d(v); }
};
template <class T>
struct FieldP3 {
  static T rd(ZaDbDwgFiler* f) { return f->rdPoint3d(); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrPoint3d(v); }
};
template <class T>
struct FieldS {
  static T rd(ZaDbDwgFiler* f) { return f->rdString(); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrString(v); }
};
template <class T>
struct FieldID {
  static T rd(ZaDbDwgFiler* f) { return f->rdHardPointerId(); }
  static void wr(ZaDbDwgFiler* f, const T& v) { f->wrHardPointerId(v); }
};
template <class T>
struct FieldC {
  static T rd(ZaDbDwgFiler* f) {
    T value;
    value.dwgIn(f);
    return value;
  }
  static void wr(ZaDbDwgFiler* f, const T& v) { v.dwgOut(f); }
};
template <class T>
struct FieldT : FieldC<T> {};
template <class T>
struct FieldN {
  static T rd(ZaDbDwgFiler*) { return T(); }
  static void wr(ZaDbDwgFiler*, const T&) {}
};

struct Entry {
  const char* name;
  int kind;
  void (*write)(const ZaDbDatabaseImpl& h, ZaDbDwgFiler* f);
  // Reads the recorded value, records the present one and stores it.
  void (*apply)(ZaDbDatabase* db, ZaDbDatabaseImpl& h, ZaDbDwgFiler* f);
};

// A variable with a setter of its own is restored through it, so that the
// reactors hear of the restored value and the setter records the redo;
// the others are stored with their undo record only.
#define ZA_DB_HDRUNDO_ROW(T, N, imp, met, kind, F, ...)                                    \
  {#N, kind, [](const ZaDbDatabaseImpl& h, ZaDbDwgFiler* f) { Field##F<T>::wr(f, h.get##N()); }, \
   [](ZaDbDatabase* db, ZaDbDatabaseImpl& h, ZaDbDwgFiler* f) {                       \
     const T value = Field##F<T>::rd(f);                                              \
     auto viaSetter = [](auto* d, const auto& v) {                                    \
       if constexpr (requires { d->set##N(v); }) {                                    \
         d->set##N(v);                                                                \
         return true;                                                                 \
       } else {                                                                       \
         return false;                                                                \
       }                                                                              \
     };                                                                               \
     if (viaSetter(db, value)) return;                                                \
     zaDbWriteHeaderVarUndo(db, #N);                                                  \
     h.set##N(value);                                                                 \
   }},
// Dimension variables too; a recorded value that the setter's check
// refuses (it came from a file) is put back as it was.
#define ZA_DB_HDRUNDO_DIM(T, get, Set, imp, met, kind, F)                                 \
  {#get, kind, [](const ZaDbDatabaseImpl& h, ZaDbDwgFiler* f) { Field##F<T>::wr(f, h.get()); }, \
   [](ZaDbDatabase* db, ZaDbDatabaseImpl& h, ZaDbDwgFiler* f) {                         \
     const T value = Field##F<T>::rd(f);                                                \
     try {                                                                              \
       db->set##Set(value);                                                             \
     } catch (const ZaError&) {                                                         \
       zaDbWriteHeaderVarUndo(db, #get);                                                \
       h.set##Set(value);                                                               \
     }                                                                                  \
   }},
const Entry kEntries[] = {ZA_DB_HEADER_VARS(ZA_DB_HDRUNDO_ROW) ZA_DB_DIMENSION_VARS(ZA_DB_HDRUNDO_DIM)};
#undef ZA_DB_HDRUNDO_ROW
#undef ZA_DB_HDRUNDO_DIM

}  // namespace zadb_hdrundo

namespace zadb_hdrundo {

const Entry* byName(const char* name) {
  for (const Entry& e : kEntries)
    if (e.kind != 0 && ::strcasecmp(e.name, name) == 0) return &e;
  return nullptr;
}

const Entry* byKind(int kind) {
  for (const Entry& e : kEntries)
    if (e.kind == kind) return &e;
  return nullptr;
}

}  // namespace zadb_hdrundo

bool zaDbWriteHeaderVarUndo(ZaDbDatabase* db, const char* name) {
  const zadb_hdrundo::Entry* entry = name ? zadb_hdrundo::byName(name) : nullptr;
  if (!entry) return false;
  db->assertWriteEnabled(false, true);
  ZaDbDwgFiler* filer = db->undoFiler();
  if (!filer) return false;
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  filer->wrInt16(std::int16_t(entry->kind));
  entry->write(*ZaDbDatabaseImpl::getImpl(db), filer);
  return true;
}

void zaDbApplyCannoscaleUndo(ZaDbDatabase* db, ZaDbDwgFiler* filer);

bool zaDbApplyHeaderVarUndo(ZaDbDatabase* db, int kind, ZaDbDwgFiler* filer) {
  if (kind == 139) {
    zaDbApplyCannoscaleUndo(db, filer);
    return true;
  }
  if (zaDbApplyUserVarUndo(db, kind, filer)) return true;
  const zadb_hdrundo::Entry* entry = kind > 0 ? zadb_hdrundo::byKind(kind) : nullptr;
  if (!entry) return false;
  entry->apply(db, *ZaDbDatabaseImpl::getImpl(db), filer);
  return true;
}

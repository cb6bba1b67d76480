// The members that the system-variable tables give the database, its
// record and its reactors: typed getters and checked setters of every
// header and dimension variable, the per-variable notices and their fire
// operations. Each class states its block with one macro.
#pragma once

#include "database/sysvars/ZaDbHeaderVariables.h"
#include "database/sysvars/ZaDbSysVarRules.h"
#include "database/sysvars/ZaDimensionInfo.h"

class ZaResBuf;
class ZaDbObjectContextManager;
class ZaDbAnnotationScale;

/// The value type of each header variable, as t_NAME.
namespace zadb_sysvartype {
#define ZA_DB_SYSVAR_TYPE_ALIAS(T, N, imp, met, kind, F, ...) using t_##N = T;
ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_TYPE_ALIAS)
#undef ZA_DB_SYSVAR_TYPE_ALIAS
}  // namespace zadb_sysvartype

#define ZA_DB_SYSVAR_GET_DECL(T, N, imp, met, kind, F, ...) virtual T get##N() const;
#define ZA_DB_SYSVAR_SET_DECL(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, form, access, setter, ...) ZA_DB_SYSVAR_SET_DECL_##setter(N)
#define ZA_DB_SYSVAR_SET_DECL_Checked(N) virtual void set##N(zadb_sysvartype::t_##N value);
#define ZA_DB_SYSVAR_SET_DECL_Own(N) virtual void set##N(zadb_sysvartype::t_##N value);
#define ZA_DB_SYSVAR_SET_DECL_Plain(N)
#define ZA_DB_SYSVAR_DIM_DECL(T, get, Set, imp, met, kind, F) \
  virtual T get() const;                                      \
  virtual void set##Set(T value);

/// ZaDbDatabase: access by name (a ZaError with eInvalidInput for a name
/// that is no variable, eNotApplicable for setting a read-only one), the
/// typed getters (plain reads) and setters (check, no-change test, notices
/// before, undo record, store, notices after), ZaDbSysVar*.cpp.
#define ZA_DB_SYSVAR_DATABASE_MEMBERS                                  \
  ZaSmartPtr<ZaResBuf> getSysVar(const ZaString& name) const;          \
  void setSysVar(const ZaString& name, const ZaResBuf* value);         \
  /* CMLEADERSTYLE without the no-change test (setCMLEADERSTYLE calls it). */ \
  void setMLeaderstyle(ZaDbObjectId styleId);                          \
  /* TDUCREATE and TDUUPDATE in local time. */                         \
  ZaDbDate getTDCREATE() const;                                        \
  ZaDbDate getTDUPDATE() const;                                        \
  /* Stamps a new drawing: creation now, update 1 ms later, timers 1 ms. */ \
  void resetTimes();                                                   \
  /* The registry of context collections, made with the annotation */ \
  /* scale and view collections on first use (ZaDbSysVarCannoscale). */ \
  ZaDbObjectContextManager* objectContextManager() const;              \
  /* CANNOSCALE: the stored scale; when none, the saved name, "1:1" */ \
  /* or the first scale, stored quietly. */                            \
  ZaSmartPtr<ZaDbAnnotationScale> cannoscale() const;                  \
  /* Stores CANNOSCALE; a new name is announced and recorded (139). */ \
  void setCannoscale(ZaDbAnnotationScale* scale);                      \
  /* The scale where the user works: the database's in model space, */ \
  /* the active floating viewport's in a paper layout. */              \
  virtual ZaSmartPtr<ZaDbAnnotationScale> getCANNOSCALE() const;       \
  virtual void setCANNOSCALE(ZaSmartPtr<ZaDbAnnotationScale> scale);   \
  /* Tile mode and the active viewport (ZaDbSysVarTileMode.cpp). */    \
  /* Makes the model layout (on) or the paper-space block's layout */  \
  /* (off) current; the layout switch stores and announces TILEMODE. */ \
  virtual void setTILEMODE(bool tileMode);                             \
  /* The first "*Active" viewport record with TILEMODE on, else the */ \
  /* current layout's active viewport. */                              \
  ZaDbObjectId activeViewportId() const;                               \
  /* Sets the UCS of the active viewport, which leaves its own UCS */  \
  /* as it was before; the header follows when the viewport closes. */ \
  void setCurrentUCS(ZaDb::OrthographicView view);                     \
  void setCurrentUCS(const ZaDbObjectId& ucsId);                       \
  void setCurrentUCS(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis); \
  ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_GET_DECL)                             \
  ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_SET_DECL)                             \
  ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_DIM_DECL)

#define ZA_DB_SYSVAR_RCT_HDR(T, N, imp, met, kind, F, ...)           \
  virtual void headerSysVar_##N##_WillChange(const ZaDbDatabase*) {} \
  virtual void headerSysVar_##N##_Changed(const ZaDbDatabase*) {}
#define ZA_DB_SYSVAR_RCT_DIM(T, get, Set, imp, met, kind, F)      \
  virtual void headerSysVar_##get##_WillChange(const ZaDbDatabase*) {} \
  virtual void headerSysVar_##get##_Changed(const ZaDbDatabase*) {}

/// ZaDbDatabaseReactor: one notice before and one after the change of each
/// variable (dimension variables by their lower-case names).
#define ZA_DB_SYSVAR_REACTOR_MEMBERS                                                  \
  virtual void headerSysVar_CANNOSCALE_WillChange(const ZaDbDatabase*) {}             \
  virtual void headerSysVar_CANNOSCALE_Changed(const ZaDbDatabase*) {}                \
  ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_RCT_HDR) ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_RCT_DIM)

#define ZA_DB_SYSVAR_FIRE_HDR(T, N, imp, met, kind, F, ...)      \
  void fire_headerSysVar_##N##_WillChange(const ZaDbDatabase* db); \
  void fire_headerSysVar_##N##_Changed(const ZaDbDatabase* db);
#define ZA_DB_SYSVAR_FIRE_DIM(T, get, Set, imp, met, kind, F) \
  void fire_headerSysVar_##get##_WillChange(const ZaDbDatabase* db); \
  void fire_headerSysVar_##get##_Changed(const ZaDbDatabase* db);

/// ZaDbDatabaseImpl: the notification passes. Each tells the reactors of a
/// snapshot of the list, in order, skipping those removed meanwhile, and
/// does nothing while database notices are suppressed.
#define ZA_DB_SYSVAR_IMPL_MEMBERS                                                 \
  void fire_headerSysVarWillChange(const ZaDbDatabase* db, const ZaString& name); \
  void fire_headerSysVarChanged(const ZaDbDatabase* db, const ZaString& name);    \
  void fire_headerSysVar_CANNOSCALE_WillChange(const ZaDbDatabase* db);           \
  void fire_headerSysVar_CANNOSCALE_Changed(const ZaDbDatabase* db);              \
  /* CANNOSCALE as stored (null: not resolved yet); storing it makes it */        \
  /* the scale collection's current context. */                                   \
  ZaSmartPtr<ZaDbAnnotationScale> getCANNOSCALE() const;                          \
  void setCANNOSCALE(const ZaSmartPtr<ZaDbAnnotationScale>& scale);               \
  /* USERS1 .. USERS5 and BINDTYPE: kept for the user, by name only. */           \
  ZaString m_users[5];                                                            \
  std::int16_t m_bindType = 0;                                                    \
  /* Held by their base so that the record needs no context headers. */          \
  ZaSmartPtr<ZaRxObject> m_objectContextManager;                                  \
  ZaSmartPtr<ZaRxObject> m_cannoscale;                                            \
  ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_FIRE_HDR) ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_FIRE_DIM)

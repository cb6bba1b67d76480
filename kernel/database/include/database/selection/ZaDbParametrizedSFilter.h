// The parametrized selection filter: a condition given as a result-buffer
// chain of DXF group codes, as selection filter lists are written. Plain
// tests must all hold; -4 buffers carry relational operators ("=", "<",
// "&" and the rest) or group tags ("<AND" ... "AND>", "<OR", "<XOR",
// "<NOT"); -3 then 1001 tests the applications of the extended data.
//
// For example (0 "CIRCLE") (-4 ">") (40 2.0) accepts circles of radius
// above 2; (-4 "<OR") (8 "A") (8 "B") (-4 "OR>") entities on layer A or B.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "database/filing/ZaDbDwgCopyFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/selection/ZaDbSelectionFilter.h"

class ZaDbEntity;
class ZaDbObject;

/// The store of a specification: its buffers written one after the other
/// with writeResBuf into a copy filer of the filter's own (embedded in the
/// filter, not counted), which also keeps the database they were given for.
class ZaDbParametrizedSFilterFiler : public ZaDbDwgCopyFilerForClone {
 public:
  void setDatabase(ZaDbDatabase* db) { setDatabaseRef(db); }
  /// Empties the store; its first page stays for the next specification.
  void reset();
  void write(const ZaResBuf* rb);
  /// The next buffer; null at the end.
  ZaSmartPtr<ZaResBuf> read();
  bool isEmpty() const { return stream().length() == 0; }
};

/// The filter with a specification; the base answers nothing.
class ZaDbParametrizedSF : public ZaDbSelectionFilter {
 public:
  /// A new ZaDbParametrizedSFilter with the filter text.
  static ZaSmartPtr<class ZaDbParametrizedSFilter> createObject(const ZaResBuf* specification, ZaDbDatabase* db);
  virtual void setSpecification(const ZaResBuf*, ZaDbDatabase*) {}
  virtual ZaSmartPtr<ZaResBuf> specification() const { return ZaSmartPtr<ZaResBuf>(); }
  virtual ZaDbDatabase* database() const { return nullptr; }
};

/// The parametrized filter ("ZaDbParametrizedSFilter").
///
/// One filter must not judge on two threads at once: every accept rewinds
/// the one store.
class ZaDbParametrizedSFilter : public ZaDbParametrizedSF {
 public:
  ZA_DECLARE_MEMBERS(ZaDbParametrizedSFilter);
  enum : std::uint32_t { kSpaceMask = 3, kSimple = 4 };

  /// Stores the chain whole in place of the last; lists of only codes 0,
  /// 6, 8, 60, 62 and 67 are simple. Code 67 with 1 adds paper space to the
  /// space to search, with any other value model space.
  void setSpecification(const ZaResBuf* specification, ZaDbDatabase* db) override;
  /// A copy of the stored chain; null when empty.
  ZaSmartPtr<ZaResBuf> specification() const override;
  ZaDbDatabase* database() const override { return m_store.database(); }
  /// 0 no restriction, 1 model space, 2 paper space, 3 both.
  int spaceToSearch() const { return int(m_flags & kSpaceMask); }
  /// Whether the entity passes. Errors of opening propagate; an object
  /// that is no entity: ZaError_NotThatKindOfClass; a malformed complex
  /// list: ZaError_InvalidResBuf.
  bool accept(const ZaDbObjectId& id) const override;
  bool acceptedBySimple(const ZaDbEntity* entity) const;
  /// Judged against the entity's DXF data from the "KV_DbIO" module.
  bool acceptedByComplex(const ZaDbEntity* entity) const;

 private:
  mutable ZaStaticRxObject<ZaDbParametrizedSFilterFiler> m_store;
  std::uint32_t m_flags = kSimple;
};

/// The condition vocabulary of complex specifications.
namespace SF {
enum RelationalOp { kEq = 0, kAny, kNe, kLt, kLe, kGt, kGe, kBitAnd, kBitEq, kNotRelational };
enum ConditionalOp { kAndOpen = 0, kAndClose, kOrOpen, kOrClose, kXorOpen, kXorClose, kNotOpen, kNotClose,
                     kTrue, kFalse, kNotConditional };
using Stack = std::vector<ConditionalOp>;

RelationalOp parseRelational(const ZaString& text);
/// Tags ignore case.
ConditionalOp parseConditional(const ZaString& text);
/// A test's truth into the open group, or the answer itself outside all.
bool evaluateExpressionValue(Stack& stack, bool truth);
/// An opening tag is pushed; a closing tag folds its group. A group that
/// does not match its opening, or XOR without two or NOT without one
/// operand: ZaError_InvalidResBuf.
bool evaluateExpression(Stack& stack, ConditionalOp op);
/// Whether the object has extended data of an application matching the
/// wildcard pattern (case ignored); false for null.
bool findXData(const ZaDbObject* object, const ZaString& pattern);
/// Codes -1, 5, 330 and 1000 to 2000 may not be tested.
bool isValidGC(int code);
/// The first buffer of the filter's code in `data` against the filter
/// value under `op`. An invalid code: ZaError_InvalidResBuf.
bool findGroupCode(const ZaResBuf* data, const ZaResBuf* filter, RelationalOp op);
/// The whole of a complex specification, read from `next` until it gives
/// null, against an entity's data; `object` answers the extended-data
/// tests (null: none).
bool acceptData(const std::function<ZaSmartPtr<ZaResBuf>()>& next, const ZaResBuf* data, const ZaDbObject* object);
/// acceptData over a chain (the fuzz and unit tests drive it this way).
bool acceptChain(const ZaResBuf* specification, const ZaResBuf* data, const ZaDbObject* object);
}  // namespace SF

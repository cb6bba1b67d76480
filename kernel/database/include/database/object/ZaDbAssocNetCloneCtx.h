// The associative-network clone context of a clone in progress. An
// associative framework attaches one to the destination drawing while it
// clones associative actions; the clone steps that move what they copy
// (exploding a block reference, a wblock into world coordinates) tell it the
// transform the cloned actions receive. The kernel keeps no associative
// actions itself, so a drawing has a context only while such a framework
// has attached one.
#pragma once

#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbDatabase;

class ZaDbAssocNetCloneCtx {
 public:
  ZaDbAssocNetCloneCtx() = default;
  ~ZaDbAssocNetCloneCtx();
  ZaDbAssocNetCloneCtx(const ZaDbAssocNetCloneCtx&) = delete;
  ZaDbAssocNetCloneCtx& operator=(const ZaDbAssocNetCloneCtx&) = delete;

  /// The context attached to `db`; null without one (or without `db`).
  static ZaDbAssocNetCloneCtx* fromDatabase(const ZaDbDatabase* db);
  /// Attaches this context to `db` (in place of any other) until `detach`
  /// or its end.
  void attach(const ZaDbDatabase* db);
  void detach();

  /// The transform that the actions cloned under this context receive.
  void setActionTransform(const ZaGeMatrix3d& matrix);
  const ZaGeMatrix3d& actionTransform() const { return m_transform; }
  /// Whether a clone step has given a transform.
  bool hasActionTransform() const { return m_hasTransform; }

 private:
  const ZaDbDatabase* m_db = nullptr;
  ZaGeMatrix3d m_transform;
  bool m_hasTransform = false;
};

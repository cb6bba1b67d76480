// Overrules: objects registered on a run-time class that take over selected
// operations of that class's objects, stacked per class and family, and the
// one process-wide switch that turns all overruling on and off.
#pragma once

#include "runtime/rx/RxClassImpl.h"
#include "runtime/base/ZaResult.h"

/// The overrule families. Each family base class (a direct child of
/// ZaRxOverrule) decides by its name which list of a class it goes into.
enum OverrulingType {
  kDrawableOverrule = 0,
  kObjectOverrule = 1,
  kPropertiesOverrule = 2,
  kGeometryOverrule = 3,
  kHighlightOverrule = 4,
  kSubentityOverrule = 5,
  kGripOverrule = 6,
  kTransformOverrule = 7,
  kOsnapOverrule = 8,
  kVisibilityOverrule = 9,
  kUnknownOverrule = 10
};

/// Base of every overrule. An overrule is registered on a class and, while
/// the global switch is on, is offered the overrulable operations of every
/// object of that class (and of the classes derived from it at the time of
/// registration) for which isApplicable answers true. The lists hold no
/// reference: whoever registers an overrule keeps it alive until removal.
/// The next link holds the state of one dispatch chain in progress, so one
/// overrule object serves one chain at a time.
class ZaRxOverrule : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxOverrule);

  ZaRxOverrule() = default;

  /// Whether this overrule takes part in the operations of `overruledSubject`.
  virtual bool isApplicable(const ZaRxObject* overruledSubject) const = 0;

  /// Registers `overrule` on `cls` and its registered descendants, in front
  /// of the lists or, with `addAtLast`, behind them. eInvalidInput when
  /// either is null or the overrule belongs to no known family.
  static ZaResult addOverrule(ZaRxClass* cls, ZaRxOverrule* overrule, bool addAtLast = false);
  /// Removes one registration of `overrule` from `cls` and its descendants.
  /// eInvalidInput when either is null; eKeyNotFound when no list held it.
  static ZaResult removeOverrule(ZaRxClass* cls, ZaRxOverrule* overrule);
  /// Turns all overruling on or off (off at start).
  static void setIsOverruling(bool overruling);
  static bool isOverruling();
  /// Whether the class of `subject` has overrules of the family of
  /// `overruleClass`; ignores the global switch. False for null arguments.
  static bool hasOverrule(const ZaRxObject* subject, const ZaRxClass* overruleClass);

 private:
  friend class ZaRxOverruleInternals;
  ZaRxClassImpl::OverruleNode* m_pNext = nullptr;
};

/// The list operations behind ZaRxOverrule and the two steps of dispatch
/// used by the family base classes.
class ZaRxOverruleInternals {
 public:
  /// Adds to one list of `cls`; a null class or unknown type does nothing.
  static void addOverruleDirect(ZaRxClass* cls, ZaRxOverrule* overrule, bool addAtLast, OverrulingType type);
  /// Removes the first node holding `overrule` from one list of `cls`;
  /// false when there was none, the class is null or the type unknown.
  static bool removeOverruleDirect(ZaRxClass* cls, ZaRxOverrule* overrule, OverrulingType type);
  /// Adds to `cls` and every registered class derived from it.
  static void addOverrule(ZaRxClass* cls, ZaRxOverrule* overrule, bool addAtLast);
  /// Removes from `cls` and its registered descendants; true when any list
  /// lost a node.
  static bool removeOverrule(ZaRxClass* cls, ZaRxOverrule* overrule);
  static bool hasOverrule(const ZaRxObject* subject, const ZaRxClass* overruleClass);
  /// Frees the ten lists of `cls`.
  static void clear(ZaRxClass* cls);
  /// Frees the lists of every class of the class dictionary.
  static void clear();
  /// The first overrule of `subject`'s class list of `type` that applies to
  /// it, its next link set to the node after it; null when none applies.
  static ZaRxOverrule* getFirstOverrule(const ZaRxObject* subject, OverrulingType type);
  /// The next overrule after `overrule`'s next link that applies to
  /// `subject`, its next link set likewise; null when none applies.
  static ZaRxOverrule* getNextOverrule(const ZaRxOverrule* overrule, const ZaRxObject* subject);
};

/// The family of an overrule class: found from the name of its ancestor
/// whose parent is ZaRxOverrule. kUnknownOverrule for other names, for
/// ZaRxOverrule itself and for classes outside the overrule tree.
OverrulingType getOverruleType(const ZaRxClass* overruleClass);

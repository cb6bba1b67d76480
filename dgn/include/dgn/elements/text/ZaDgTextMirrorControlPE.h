// The protocol extension through which an application decides whether a
// mirroring transformation mirrors the characters of texts and tags.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

class ZaDgGraphicsElement;

/// Attached with `ZaRxClass::addX` to a text (or tag) class by whoever
/// wants mirrored characters; the module registers the class but attaches
/// no instance, so a text without one keeps its characters readable. The
/// reference count is a plain counter and `release` never deletes: the
/// owner keeps the object alive while it stays attached.
class ZaDgTextMirrorControlPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTextMirrorControlPE);
  void addRef() override { ++m_refs; }
  void release() override { --m_refs; }
  int numRefs() const override { return int(m_refs); }
  /// Whether transforming `element` mirrors its characters; false here.
  virtual bool getMirrorTextFlag(const ZaDgGraphicsElement* element) const;

 private:
  std::int64_t m_refs = 0;
};

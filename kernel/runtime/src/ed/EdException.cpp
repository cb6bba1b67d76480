// The input exceptions and their error contexts.
#include "runtime/ed/EdException.h"

#include "runtime/rx/ZaMessages.h"

namespace {
// Base of the contexts of the input exceptions.
class EdExceptionCtx : public ZaErrorContext {
 public:
  ZaResult code() const override { return eExtendedError; }
};

class CancelException : public EdExceptionCtx {
 public:
  ZaString description() const override { return zarxFormatMsg(884); }
};

class KeywordException : public EdExceptionCtx {
 public:
  KeywordException(int index, const ZaString& keyword) : m_index(index), m_keyword(keyword) {}
  ZaString description() const override { return L"Exception: ZaEdKeyword(" + m_keyword + L")"; }
  int m_index;
  ZaString m_keyword;
};

class OtherInput : public EdExceptionCtx {
 public:
  explicit OtherInput(const ZaString& text) : m_text(text) {}
  ZaString description() const override { return L"Exception: ZaEdOtherInput(" + m_text + L")"; }
  ZaString m_text;
};

class EmptyInput : public EdExceptionCtx {
 public:
  ZaString description() const override { return ZaString(L"Exception: ZaEdEmptyInput()"); }
};

// A new counted context; the exception takes its own reference.
template <class Ctx, class... Args>
ZaSmartPtr<Ctx> newContext(Args&&... args) {
  return ZaRxObjectImpl<Ctx>::createObject(std::forward<Args>(args)...);
}
}  // namespace

ZaEdCancel::ZaEdCancel() : ZaEdException(newContext<CancelException>().get()) {}

ZaEdKeyword::ZaEdKeyword(int keywordIndex, const ZaString& keyword)
    : ZaEdException(newContext<KeywordException>(keywordIndex, keyword).get()) {}

int ZaEdKeyword::keywordIndex() const { return static_cast<const KeywordException*>(context())->m_index; }

const ZaString& ZaEdKeyword::keyword() const { return static_cast<const KeywordException*>(context())->m_keyword; }

ZaEdOtherInput::ZaEdOtherInput(const ZaString& text) : ZaEdCancel(newContext<OtherInput>(text).get()) {}

const ZaString& ZaEdOtherInput::string() const { return static_cast<const OtherInput*>(context())->m_text; }

ZaEdEmptyInput::ZaEdEmptyInput() : ZaEdCancel(newContext<EmptyInput>().get()) {}

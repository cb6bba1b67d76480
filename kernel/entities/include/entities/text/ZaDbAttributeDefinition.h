// The attribute definition: the attribute template of a block definition,
// a single-line text with a tag, a prompt, flags and a field length.
#pragma once

#include "entities/text/ZaDbAttribute.h"

class ZaDbAttributeDefinitionImpl : public ZaDbAttributeImpl {
 public:
  static ZaDbAttributeDefinitionImpl* getImpl(const ZaDbText* definition) {
    return static_cast<ZaDbAttributeDefinitionImpl*>(ZaDbTextImpl::getImpl(definition));
  }
  /// The tag outside a database or directly in a drawing's space; the
  /// default value inside a block definition.
  const ZaString& getString() const override;
  /// 4 for a multiline definition, 1 for a single-line one.
  int getTypeAtrribute() const override { return m_mtext ? 4 : 1; }

  ZaString m_prompt;
  std::uint8_t m_definitionVersion = 0;
};

class ZaDbAttributeDefinition : public ZaDbText {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAttributeDefinition);
  ZaDbAttributeDefinition();

  ZaString prompt() const;
  void setPrompt(const ZaString& prompt);
  ZaString tag() const;
  void setTag(const ZaString& tag);
  bool isInvisible() const;
  void setInvisible(bool on);
  virtual bool isConstant() const;
  void setConstant(bool on);
  bool isVerifiable() const;
  void setVerifiable(bool on);
  bool isPreset() const;
  void setPreset(bool on);
  bool lockPositionInBlock() const;
  void setLockPositionInBlock(bool on);
  std::uint16_t fieldLength() const;
  void setFieldLength(std::uint16_t length);

  bool isMTextAttributeDefinition() const;
  /// The embedded MText, or null for a single-line definition.
  ZaSmartPtr<ZaDbMText> getMTextAttributeDefinition() const;
  /// Makes the definition multiline with `mtext` itself (shared), or
  /// single-line with null; the text string stays as it is.
  void setMTextAttributeDefinition(ZaDbMText* mtext);
  void convertIntoMTextAttributeDefinition(bool toMText = true);
  void updateMTextAttributeDefinition();

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

 protected:
  bool dxfInR12Group(ZaDbDxfFiler* filer, int code) override;
  /// A changed definition is placed again; a multiline one's MText follows.
  void subClose() override;
  /// The tag (outside a block definition), the value of a constant
  /// definition that ATTMODE shows (a multiline one through its MText), or
  /// nothing; annotative definitions draw per viewport.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  /// A definition inside a block definition that shows nothing is invisible.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  ZaDbAttributeDefinitionImpl* definitionImpl() const { return ZaDbAttributeDefinitionImpl::getImpl(this); }

 private:
  bool flag(std::uint8_t f) const;
  void setFlag(std::uint8_t f, bool on);
};

/// Whether `definition` shows its tag: outside any block, and directly in
/// the model or paper space of `db` (the definition's own database when
/// null). False otherwise, with `drawValue` telling whether its text shows
/// instead: only for a constant definition inside a block definition, by
/// ATTMODE (1 unless invisible, 2 always, 0 never).
bool drawTag(const ZaDbAttributeDefinition* definition, ZaDbDatabase* db, const ZaGiCommonDraw* draw,
             bool& drawValue);

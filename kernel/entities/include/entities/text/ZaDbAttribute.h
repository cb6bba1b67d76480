// The attribute: the value of an attribute of a block reference, a
// single-line text with a tag, a field length and flags (invisible,
// constant, verifiable, preset, position locked in the block).
#pragma once

#include "entities/text/ZaDbText.h"

#include <vector>

#include "entities/text/ZaDbMTextLayout.h"

class ZaDbMText;
class ZaDbAttributeDefinition;
class ZaDbField;
class ZaDbDictionary;
class ZaDbMTextAttributeObjectContextData;
class ZaDbMTextObjectContextData;
struct ZaDbMTextFragment;

class ZaDbAttributeImpl : public ZaDbTextImpl {
 public:
  enum Flags : std::uint8_t { kInvisible = 1, kConstant = 2, kVerifiable = 4, kPreset = 8, kLockPosition = 16 };
  static ZaDbAttributeImpl* getImpl(const ZaDbText* attribute) {
    return static_cast<ZaDbAttributeImpl*>(ZaDbTextImpl::getImpl(attribute));
  }
  /// The four flags invisible, constant, verifiable and preset as one byte.
  virtual std::uint8_t assembleFlags() const { return m_flags & 0x0F; }
  /// Sets those four flags from the byte; the lock flag stays.
  virtual void disassembleFlags(std::uint8_t flags) { m_flags = std::uint8_t((m_flags & ~0x0F) | (flags & 0x0F)); }
  /// 2 for a multiline attribute, 1 for a single-line one.
  virtual int getTypeAtrribute() const { return m_mtext ? 2 : 1; }
  bool flag(std::uint8_t f) const { return (m_flags & f) != 0; }
  void setFlag(std::uint8_t f, bool on) { m_flags = std::uint8_t(on ? (m_flags | f) : (m_flags & ~f)); }

  /// Multiline: the single-line form of the MText's contents.
  ZaString getTextString() const override;
  /// Multiline: the MText's contents follow.
  void setTextString(const ZaString& text) override;
  bool bIsMLineAttribute() const override { return m_mtext != nullptr; }
  /// Drawn per viewport for its block reference (set around its draw).
  void setEffectivelyAnnotative(bool on) override { m_effectivelyAnnotative = on; }
  bool isEffectivelyAnnotative() const { return m_effectivelyAnnotative; }
  /// The text's values of `data`; a multiline attribute's MText takes the
  /// MText data the two attribute data hold.
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                           ZaDbObjectContextData* defaultData) override;
  ZaDbMText* mtext() const;
  /// Brings the embedded MText in line with the single-line data, making
  /// it when missing (its contents the text string, or the tag when the
  /// owner is a definition).
  void updateMTextAttribute(bool ownerIsAttribute);
  /// The MText's annotation-scale store holds the MText data of each of
  /// the attribute's scales (when it has any and is multiline).
  void propagateContextDataToMText();
  /// To multiline (when not yet) or back to single line (when multiline).
  void convertIntoMText(bool toMText, bool ownerIsAttribute);
  /// The MText's location follows: that of the MText data `data` holds,
  /// and the embedded MText's own for the attribute's own values.
  void positionSet(const ZaDbTextObjectContextData* data) override;
  /// After a change of the graphics: the embedded MText laid out afresh
  /// and brought in line with the single-line data.
  void closeMText(bool ownerIsAttribute);

  /// The attribute's own DWG fields after the text's.
  void dwgOutAttributeFields(ZaDbDwgFiler* filer) const;
  void dwgInAttributeFields(ZaDbDwgFiler* filer);
  /// The multiline block of R2018 and later DWG records: the type, then
  /// for a multiline record the MText's own fields and the annotative data.
  void dwgOutMultiline(ZaDbDwgFiler* filer) const;
  void dwgInMultiline(ZaDbDwgFiler* filer);
  /// The embedded MText of a multiline record in DXF: written to a bag
  /// filer, or to a file of R2018 and later; read at an embedded object.
  void dxfOutMultiline(ZaDbDxfFiler* filer) const;
  void dxfInMultiline(ZaDbDxfFiler* filer, bool ownerIsAttribute);

  /// Multiline text taken apart into single-line lines: the text of each
  /// line and the fragment before the next one on the current line.
  struct MTextEnumParams {
    MTextEnumParams() = default;
    /// Splitting `entity` (an attribute or a definition) under `tag`; with
    /// `createEntities` the entity itself becomes line object 1.
    MTextEnumParams(const ZaString& tag, ZaDbText* entity, bool createEntities);
    /// The line objects, the entity itself first.
    std::vector<ZaSmartPtr<ZaDbText>> lineEntities;
    std::vector<ZaString> lineTexts;
    ZaString baseTag;
    ZaMTextFragmentData previousFragment;
    ZaDbText* sourceEntity = nullptr;
    bool hasPreviousFragment = false;
    bool createEntities = false;
    bool startNewLine = true;
    bool atFirstFragment = true;
    bool trueTypeFont = false;
    ZaGePoint3d firstFragmentPosition;
    /// Makes `object` a single-line line object numbered after the ones
    /// listed; a further one is locked in place and joins the source's
    /// owner.
    void appendAttribute(ZaDbText* object);
    /// Appends to `lineText` the %% codes that switch underline and
    /// overline from the fragment before (when on this line) to `f`, then
    /// `f`'s text; the line text becomes a new line (`newLine`, and always
    /// for the top of a stack) or is added to the last one.
    void appendFragment(ZaString& lineText, const ZaMTextFragmentData& f, bool newLine);
  };

  /// Older versions: a multiline entity goes out as single-line line
  /// objects with the records that rebuild it; the lock-position flag of
  /// R2004 and older files travels in extended data.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// The multiline entity rebuilt from those records (older files), or its
  /// MText given the entity's annotative state and scales (newer files).
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbTextImpl::composeForLoad;
  /// The fragment callback of the split: always 1 (go on).
  static int MTextEnum(ZaDbMTextFragment* fragment, void* params);
  /// The field of a multiline entity moved onto its line objects.
  static void decomposeFields(ZaDbText* object, MTextEnumParams& params);
  /// A field of the placeholders of `field` that `lineText` uses, stored on
  /// `line` under "TEXT"; the number of child fields the line uses.
  static int addSubField(ZaDbText* line, const ZaString& lineText, ZaDbField* field, int firstIndex);
  static void setEvaluationOptionRecursive(ZaDbField* field, int option);

  ZaString m_tag;
  /// The single-line position an older file gave, put back by a later save
  /// to an older version until the graphics change.
  ZaGePoint3d m_savedPosition;
  bool m_hasSavedPosition = false;
  std::uint16_t m_fieldLength = 0;
  std::uint8_t m_classVersion = 0;
  std::uint8_t m_flags = 0;
  /// The embedded MText of a multiline attribute; null for single-line.
  ZaSmartPtr<ZaDbEntity> m_mtext;
  /// The annotative application the embedded MText's annotative data
  /// refers to (DWG R2018 and later).
  ZaDbObjectId m_annotativeAppId;

 private:
  struct LinesRecord;
  void splitIntoLines(ZaDbText* object);
  void composeOlderFile(ZaDbText* object, ZaDb::SaveType saveType, LinesRecord& rec);
  void composeNewerFile(ZaDbText* object, ZaDb::SaveType saveType);
  void readLinesRecord(ZaDbText* object, ZaDbDictionary* ext, ZaDb::SaveType saveType, LinesRecord& out);
  void chooseContents(ZaDbText* object, const LinesRecord& rec, MTextEnumParams& params);
  void matchTextAndMText(ZaDbText* object, const LinesRecord& rec, const MTextEnumParams& params,
                         ZaDb::SaveType saveType);
  void rebuildFields(ZaDbText* object, ZaDbDictionary* ext, const ZaString& firstText,
                     const std::vector<ZaDbObjectId>& lineIds);
  void scaleMTextForContext(ZaDbText* object, ZaDbMTextAttributeObjectContextData* attr,
                            ZaDbMTextObjectContextData* md);
  bool m_effectivelyAnnotative = false;
  ZaGeVector3d upDirection(double rotation) const;
  ZaGeVector3d upDirection() const { return upDirection(m_rotation); }
  /// Where the MText stands for the values `data` holds (null: the own):
  /// the alignment point of aligned text, else one height above the
  /// insertion point.
  ZaGePoint3d mtextLocationFor(const ZaDbTextObjectContextData* data) const;
  double mtextRotation(ZaGeVector3d& normal) const;
};

class ZaDbAttribute : public ZaDbText {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAttribute);
  ZaDbAttribute();

  ZaString tag() const;
  void setTag(const ZaString& tag);
  virtual bool isInvisible() const;
  void setInvisible(bool on);
  bool isConstant() const;
  bool isVerifiable() const;
  bool isPreset() const;
  bool lockPositionInBlock() const;
  void setLockPositionInBlock(bool on);
  std::uint16_t fieldLength() const;
  void setFieldLength(std::uint16_t length);

  bool isMTextAttribute() const;
  /// The embedded MText, or null for a single-line attribute.
  ZaSmartPtr<ZaDbMText> getMTextAttribute() const;
  /// Makes the attribute multiline with `mtext` itself (shared), whose raw
  /// contents become the text string; null makes it single-line and keeps
  /// the text string.
  void setMTextAttribute(ZaDbMText* mtext);
  void convertIntoMTextAttribute(bool toMText = true);
  void updateMTextAttribute();
  /// Takes the definition's properties, text and flags (its MText for a
  /// multiline one) and places the attribute with the block's transform.
  void setAttributeFromBlock(const ZaDbAttributeDefinition* definition, const ZaGeMatrix3d& blockTransform);
  /// Places the attribute again with the block's transform.
  void setAttributeFromBlock(const ZaGeMatrix3d& blockTransform);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

 protected:
  bool dxfInR12Group(ZaDbDxfFiler* filer, int code) override;
  /// A changed attribute is placed again; a multiline one's MText follows.
  void subClose() override;
  /// Hidden by ATTMODE 0, or by ATTMODE 1 when invisible: nothing drawn.
  /// Annotative ones draw per viewport.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// At the viewport's annotation scale; a multiline one through its
  /// MText with the MText data of that scale.
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaDbAttributeImpl* attributeImpl() const { return ZaDbAttributeImpl::getImpl(this); }
};

// Reactive text: a text entity whose text is not stored in the drawing. It
// holds the name of a text file or a DIESEL expression; the text is made
// anew whenever it is drawn or exploded, laid out and drawn as MText, and
// explodes into one MText. Its classes live in the module "RText.qx".
#pragma once

#include <cstdint>

#include "database/entity/ZaDbEntity.h"
#include "runtime/rx/RxDynamicLinker.h"

class ZaDbMText;
class ZaGiCommonDraw;
struct ZaMTextRendererData;

class RTextImpl : public ZaDbEntityImpl {
 public:
  enum Flags : std::int16_t { kExpression = 1, kMTextSequences = 2 };
  /// The text shown when the named file cannot be found or read.
  static const wchar_t* const FileLoadingError;

  /// Replaced in place by its MText for AC1013 and older files.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  /// The text to show: the named file's text, or the expression evaluated
  /// with `db` (which may be null) and its list macros expanded.
  ZaString loadString(ZaDbDatabase* db) const;
  /// The list macros "$(XREFS" and "$(IMAGES" (any letter case) turned
  /// into "%(XREFS" and "%(IMAGES", which evaluation leaves alone.
  static ZaString preprocessSpecialFunctions(const ZaString& text);
  /// Each "%(XREFS" and "%(IMAGES" macro (to its ")" or the end) replaced
  /// by its list; with MText sequences on, the list's backslashes doubled
  /// and its carriage returns made paragraph breaks.
  static ZaString postprocessSpecialFunctions(const ZaString& text, ZaDbDatabase* db, bool mtextSequences);
  /// The external references of `db` (block-table order) as the macro's
  /// parameters ask; "$(XREFS ??)" without a drawing.
  static ZaString processXrefs(const ZaString& macro, ZaDbDatabase* db);
  /// The raster image files of `db` (dictionary order) as the macro's
  /// parameters ask; "$(IMAGES ??)" without a drawing or image dictionary.
  static ZaString processImages(const ZaString& macro, ZaDbDatabase* db);
  /// The macro's ",flags,prefix,separator" parameters (flags 1 and the
  /// others empty when absent); an empty or unterminated field ends them.
  /// The answer counts the fields read and the commas after them.
  static int splitParameters(const ZaString& macro, int& flags, ZaString& prefix, ZaString& separator);
  /// The style id; a null one becomes the standard style of the entity's
  /// drawing (stored back) when it has one.
  ZaDbObjectId styleIdOrStandard();

  /// `contents` made safe for MText when format sequences are off: a
  /// backslash doubled, braces escaped, every line end a paragraph break.
  static ZaString mtextSafe(const ZaString& contents);
  /// The renderer data of a layout: no wrapping, top-left attachment,
  /// single spacing; the normal normalised (ZaError(eInvalidInput) for one
  /// too short to have a direction) and the height (the style's prior size
  /// for one within 1e-10 of zero). `direction` gets the text direction.
  void rendererData(ZaMTextRendererData& data, ZaGeVector3d& direction);
  /// Lays the text out into the cache for `db`, when the cache is empty,
  /// and keeps the laid-out sizes.
  ZaDbMText& makeFragments(ZaDbDatabase* db);
  void clearCache();

  ZaResult dwgInRecord(ZaDbDwgFiler* filer);
  void dwgOutRecord(ZaDbDwgFiler* filer);
  ZaResult dxfInRecord(ZaDbDxfFiler* filer);
  void dxfOutRecord(ZaDbDxfFiler* filer);

  ZaDbObjectId m_textStyle;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  ZaGePoint3d m_point;
  double m_rotation = 0.0;
  double m_height = 0.2;
  std::int16_t m_flags = 0;
  ZaString m_contents;
  /// The laid-out text: an MText outside any drawing, made by the last
  /// layout; empty after every change.
  ZaSmartPtr<ZaDbMText> m_fragments;
  double m_actualHeight = 0.0;
  double m_actualWidth = 0.0;
};

class RText : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(RText);
  RText();

  ZaGeVector3d normal() const;
  /// Stored as given.
  void setNormal(const ZaGeVector3d& normal);
  ZaGePoint3d getPoint() const;
  void setPoint(const ZaGePoint3d& point);
  double getRotAngle() const;
  void setRotAngle(double angle);
  double getHeight() const;
  void setHeight(double height);
  bool isStringExpression() const;
  void setToExpression(bool on);
  bool enabledMTextSequences() const;
  void enableMTextSequences(bool on);
  ZaString getStringContents() const;
  void setStringContents(const ZaString& contents);
  /// The standard style of the drawing (stored back) when none is set.
  ZaDbObjectId textStyleId() const;
  /// Empty when the style record cannot be opened.
  ZaString textStyleName() const;
  /// An entity outside a drawing takes the id's drawing.
  void setTextStyle(const ZaDbObjectId& id);
  /// By name in the entity's drawing (ZaError(eNoDatabase) outside one); an
  /// unknown name or a shape-file style sets the null style.
  void setTextStyle(const ZaString& name);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// A changed entity drops its layout and, unless undone or loading, its
  /// stored graphics.
  void subClose() override;
  /// As explode.
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;

  RTextImpl* rtextImpl() const;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

 private:
  RTextImpl* writable();
};

/// The module "RText.qx": registers RText and puts the stored-graphics
/// extension on it when that extension's class makes one.
class RTextModule : public ZaRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};

ZaRxModule* zarxCreateModuleObject_For_RTextModule(const ZaString& moduleName);

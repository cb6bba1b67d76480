// The field object: a field code with its evaluator id, child fields for
// nested codes, the objects the code refers to, the cached value with its
// display text and format, and named data entries.
#pragma once

#include <cstdint>
#include <vector>

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/fields/ZaFieldValue.h"
#include "runtime/base/ZaArray.h"

class ZaDbField;
using ZaDbFieldPtr = ZaSmartPtr<ZaDbField>;

class ZaDbFieldImpl : public ZaDbObjectImpl {
 public:
  struct FieldValuePair {
    ZaString key;
    ZaFieldValue value;
  };
  /// A child: the object while the parent is not in a database, then the id.
  struct Child {
    ZaDbObjectId id;
    ZaDbFieldPtr object;
  };

  ZaString evaluatorId;
  ZaString fieldCode;
  std::vector<Child> children;
  /// The children are listed by id (the field is database-resident).
  bool childIds = false;
  ZaArray<ZaDbObjectId> objectIds;
  ZaString format;
  int evalOption = 0;
  int filingOption = 0;
  int state = 4;
  int evalStatus = 1;
  int errorCode = 0;
  ZaString errorMessage;
  ZaFieldValue value;
  ZaString valueKey;
  ZaString valueText;
  std::vector<FieldValuePair> data;

  ZaDbFieldImpl();

  // Data entries; keys compare case-sensitively and the first one wins.
  void addFieldValue(const ZaString& key, const ZaFieldValue& v) { data.push_back({key, v}); }
  void setData(const ZaString& key, const ZaFieldValue& v);
  void removeData(const ZaString& key);
  ZaFieldValue getData(const ZaString& key) const;
  /// ZaError_InvalidIndex past the end.
  bool getFieldValue(int index, ZaString& key, ZaFieldValue& v) const;

  void initFormatString();
  void setDataFormat();
  void compile(ZaDbField* field);
  ZaString getFieldCode(ZaDbField* field, int flags) const;
  void replaceChildCodes(ZaString& text, int childFlags) const;
  void clearChildren() { children.clear(); }
  /// Switches the children to ids, owned by this field.
  void makeDBROList();
  void dwgOutDataSet(ZaDbDwgFiler* filer) const;
  /// The field's own part of its records (after the object's data; in DXF
  /// after its subclass marker).
  ZaResult dwgInFieldData(ZaDbDwgFiler* filer);
  void dwgOutFieldData(ZaDbDwgFiler* filer) const;
  ZaResult dxfInFieldData(ZaDbDxfFiler* filer);
  void dxfOutFieldData(ZaDbDxfFiler* filer) const;

  /// The code as MText correcting its own text coding gives it for the
  /// text style `style`.
  void correctTextCoding(const ZaDbObjectId& style);
  /// Older files without round-trip saving (and R12 files) keep no field:
  /// it leaves its dictionary and the host keeps its text.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
};

class ZaDbField : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbField);

  enum State { kInitialized = 1, kCompiled = 2, kModified = 4, kEvaluated = 8, kHasCache = 16, kHasFormattedString = 32 };
  enum EvalStatus { kNotYetEvaluated = 1, kSuccess = 2, kEvaluatorNotFound = 4, kSyntaxError = 8, kOtherError = 64 };
  enum EvalOption { kDisable = 0, kOnOpen = 1, kOnSave = 2, kOnPlot = 4, kOnEtransmit = 8, kOnRegen = 16,
                    kOnDemand = 32, kAutomatic = 63 };
  enum FilingOption { kSkipFilingResult = 1 };
  enum FieldCodeFlag {
    kAddMarkers = 16, kEvaluatedText = 2, kEvaluatedChildren = 4, kObjectReference = 8, kTextField = 256,
    kPreserveFields = 128, kStripOptions = 64, kFieldCode = 1, kDetachChildren = 2048, kForExpression = 4096,
  };

  ZaDbField();
  explicit ZaDbField(const ZaString& code, bool textField = false);

  ZaString evaluatorId() const;
  ZaResult setEvaluatorId(const ZaString& id);
  int evaluationOption() const;
  ZaResult setEvaluationOption(int option);
  int filingOption() const;
  ZaResult setFilingOption(int option);
  int state() const;
  int evaluationStatus() const;
  ZaValue::DataType dataType() const;
  ZaString getValue() const;
  ZaResult getValue(ZaFieldValue& v) const;
  ZaString getFormat() const;
  ZaResult setFormat(const ZaString& format);
  ZaFieldValue getData(const ZaString& key) const;
  ZaResult setData(const ZaString& key, const ZaFieldValue& v);
  bool isTextField() const;
  int childCount() const;
  ZaDbFieldPtr getChild(unsigned index, ZaDb::OpenMode mode) const;

  ZaString getFieldCode(int flags) const;
  ZaResult setFieldCode(const ZaString& code, int flags = 0, const ZaArray<ZaDbFieldPtr>* children = nullptr);
  ZaResult setFieldCodeWithParse(const ZaString& code, int flags = 0);

  ZaResult evaluate(int context, ZaDbDatabase* db = nullptr, int* found = nullptr, int* evaluated = nullptr);

  // Hyperlinks, kept through the hyperlink protocol extension of the
  // field's class; each throws ZaError_NotThatKindOfClass when the class
  // has none.
  /// The field's one hyperlink (none for an empty name); eOk.
  ZaResult setHyperlink(const ZaString& name, const ZaString& description, const ZaString& subLocation);
  /// Every hyperlink of the field removed; eOk.
  ZaResult removeHyperlink();
  /// The field compiled first when it is not yet.
  bool hasHyperlink() const;
  /// The first hyperlink; eKeyNotFound (outputs untouched) without one.
  ZaResult getHyperlink(ZaString& name, ZaString& description, ZaString& subLocation, ZaString& displayString) const;
  virtual ZaResult postInDatabase(ZaDbDatabase* db);
  ZaResult setInObject(ZaDbObject* host, const ZaString& key);
  /// Appends `child`; the key is not used. ZaError(eInvalidInput) for null.
  ZaDbObjectId setField(const ZaString& key, ZaDbObject* child) override;
  ZaResult removeField(const ZaDbObjectId& childId) override;
  using ZaDbObject::removeField;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  void subClose() override;

  ZaDbFieldImpl* fieldImpl() const { return static_cast<ZaDbFieldImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

/// A new text field over `text` with one child per field code in it, in the
/// database and evaluated; null without a database or without a code.
ZaDbFieldPtr zadbFieldCreator(const ZaString& text, ZaDbDatabase* db);
/// Rebuilds `field` as a text field over the codes in `text`; false when
/// the text holds none.
bool fieldCreator(const ZaString& text, ZaDbDatabase* db, const ZaDbFieldPtr& field);

/// The clones of `source`'s children appended to `target`, recursively.
void copyChildFields(ZaDbField* source, ZaDbField* target);
ZaDbFieldPtr copyTextFieldToObject(const ZaDbFieldPtr& field, ZaDbObject* host);
ZaDbFieldPtr copyFieldWithChild(const ZaDbFieldPtr& field, bool addToDatabase);

/// The display text of the host's "TEXT" field, or `fallback` when the
/// host has none (fields keep their stored text without an evaluator).
ZaString zadbFieldTextOf(const ZaDbObject* host, const ZaString& fallback);
/// The host text with each field shown by its value: field codes that
/// the host text itself holds never reach the output.
ZaString zadbStripFieldCodes(const ZaString& text);

/// Evaluates the fields of a database (its field list and those of loaded
/// external references), of the field dictionaries of `objectIds`, or the
/// fields `fieldIds`; children first. eInvalidInput without any of them.
ZaResult zadbEvaluateFields(ZaDbDatabase* db, int context, const ZaArray<ZaDbObjectId>* objectIds = nullptr,
                            const ZaArray<ZaDbObjectId>* fieldIds = nullptr, const ZaString& evaluatorId = ZaString(),
                            int flags = 1, int* found = nullptr, int* evaluated = nullptr, bool countTextFields = true);
/// Literal runs and field codes of `text`, in order.
void zafdGetSubStrings(const ZaString& text, ZaArray<ZaString>& pieces);
/// The variable name and format of an "AcVar" code.
bool zafdGetAcVarData(const ZaString& code, ZaString& name, ZaString& format);

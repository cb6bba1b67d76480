// Layer filters: the parsed filter expressions (an OR of AND-groups of
// "property == pattern" relations), the filter classes with the standard
// filters generated for every drawing, and the layer group.
#pragma once

#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/rx/RxObject.h"
#include "runtime/rx/RxClass.h"

class ZaDbDxfFiler;
class ZaDbDatabase;
class ZaLyLayerFilter;

/// One relation: a property name and the wildcard pattern its value text
/// must match.
class ZaLyRelExpr {
 public:
  virtual ~ZaLyRelExpr() = default;
  virtual ZaString getConstant() const = 0;
  virtual ZaString getVariable() const = 0;
};

/// The relations of one AND-group; all must hold.
class ZaLyAndExpr {
 public:
  virtual ~ZaLyAndExpr() = default;
  virtual const ZaArray<ZaLyRelExpr*>& getRelExprs() const = 0;
};

/// The AND-groups of an expression; one must hold (none: always true).
class ZaLyBoolExpr {
 public:
  virtual ~ZaLyBoolExpr() = default;
  virtual const ZaArray<ZaLyAndExpr*>& getAndExprs() const = 0;
};

class ZaLyRelExprImpl : public ZaLyRelExpr {
 public:
  ZaLyRelExprImpl(const ZaString& constant, const ZaString& variable) : m_constant(constant), m_variable(variable) {}
  ZaString getConstant() const override { return m_constant; }
  ZaString getVariable() const override { return m_variable; }
  /// Opening the linetype, layout or viewport may throw; `db` (may be
  /// null) decides the viewport properties.
  bool filter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const;
  bool compareWithLineWeight(int lineWeight) const;

 private:
  bool viewportFilter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const;
  bool matches(const ZaString& text) const;
  ZaString m_constant;
  ZaString m_variable;
};

/// Owns its relations.
class ZaLyAndExprImpl : public ZaLyAndExpr {
 public:
  explicit ZaLyAndExprImpl(const ZaArray<ZaLyRelExpr*>& relations) : m_relations(relations) {}
  ~ZaLyAndExprImpl() override;
  ZaLyAndExprImpl(const ZaLyAndExprImpl&) = delete;
  ZaLyAndExprImpl& operator=(const ZaLyAndExprImpl&) = delete;
  const ZaArray<ZaLyRelExpr*>& getRelExprs() const override { return m_relations; }
  bool filter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const;

 private:
  ZaArray<ZaLyRelExpr*> m_relations;
};

/// Owns its groups.
class ZaLyBoolExprImpl : public ZaLyBoolExpr {
 public:
  explicit ZaLyBoolExprImpl(const ZaArray<ZaLyAndExpr*>& groups) : m_groups(groups) {}
  ~ZaLyBoolExprImpl() override;
  ZaLyBoolExprImpl(const ZaLyBoolExprImpl&) = delete;
  ZaLyBoolExprImpl& operator=(const ZaLyBoolExprImpl&) = delete;
  const ZaArray<ZaLyAndExpr*>& getAndExprs() const override { return m_groups; }
  bool filter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const;

 private:
  ZaArray<ZaLyAndExpr*> m_groups;
};

/// Appends the groups of `text` to `groups`: eOk, or eInvalidInput with
/// every node of the call released (the caller discards `groups`).
ZaResult parseFilterExpression(const ZaString& text, ZaArray<ZaLyAndExpr*>& groups);
/// The index of the bracket closing the one at index 0, or -1.
int findClosingBracket(const ZaString& text);
ZaLyRelExprImpl* createRelExpr(const ZaString& relation);
ZaArray<ZaLyRelExpr*> cloneRelOps(const ZaArray<ZaLyRelExpr*>& relations);
void deleteExprArray(ZaArray<ZaLyAndExpr*>& groups);
/// The "COLOR" text of a layer colour.
ZaString formatColorName(const ZaCmColor& color);

/// A filter's state; destroying it releases the nested filters and the tree.
class ZaLyLayerFilterImpl {
 public:
  virtual ~ZaLyLayerFilterImpl();
  ZaLyLayerFilterImpl() = default;
  ZaLyLayerFilterImpl(const ZaLyLayerFilterImpl&) = delete;
  ZaLyLayerFilterImpl& operator=(const ZaLyLayerFilterImpl&) = delete;

  /// False for a name with any of < > / \ " : ; ? * | , = `.
  static bool isValidName(const ZaString& name);
  virtual bool filter(const ZaDbLayerTableRecord* layer) const;
  virtual bool isIdFilter() const { return false; }
  virtual ZaResult readFrom(ZaDbDxfFiler* filer);
  virtual void writeTo(ZaDbDxfFiler* filer) const;
  ZaResult setFilterExpression(const ZaString& text);
  /// The parent's own rule (through its virtual filter) must pass first.
  bool parentAccepts(const ZaDbLayerTableRecord* layer) const;

  ZaString m_name;
  ZaLyLayerFilter* m_parent = nullptr;
  ZaArray<ZaSmartPtr<ZaLyLayerFilter>> m_nested;
  ZaString m_expression;
  ZaLyBoolExprImpl* m_tree = nullptr;
  ZaDbDatabase* m_database = nullptr;
};

/// A layer group's state: its layers by id, in insertion order.
class ZaLyGroupFilterImpl : public ZaLyLayerFilterImpl {
 public:
  bool filter(const ZaDbLayerTableRecord* layer) const override;
  bool isIdFilter() const override { return true; }
  ZaResult readFrom(ZaDbDxfFiler* filer) override;
  void writeTo(ZaDbDxfFiler* filer) const override;
  ZaArray<ZaDbObjectId> m_layerIds;
};

/// Access to a filter's implementation object.
class ZaLySystemInternals {
 public:
  static ZaLyLayerFilterImpl* getImpl(const ZaLyLayerFilter* filter);
  static void setImpl(ZaLyLayerFilter* filter, ZaLyLayerFilterImpl* impl);
};

/// A property filter ("AcLyLayerFilter"): the layers its parent accepts
/// whose properties satisfy its expression.
class ZaLyLayerFilter : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaLyLayerFilter);
  ZaLyLayerFilter();
  /// For a subclass that installs its own implementation.
  explicit ZaLyLayerFilter(ZaLySystemInternals*) {}
  ~ZaLyLayerFilter() override;
  ZaLyLayerFilter(const ZaLyLayerFilter&) = delete;
  ZaLyLayerFilter& operator=(const ZaLyLayerFilter&) = delete;

  virtual ZaString name() const;
  /// False, the name unchanged, for a name isValidName refuses.
  virtual bool setName(const ZaString& name);
  virtual bool allowRename() const { return true; }
  virtual ZaLyLayerFilter* parent() const;
  virtual const ZaArray<ZaSmartPtr<ZaLyLayerFilter>>& getNestedFilters() const;
  virtual ZaResult addNested(ZaLyLayerFilter* filter);
  virtual ZaResult removeNested(ZaLyLayerFilter* filter);
  virtual ZaResult generateNested() { return eOk; }
  virtual bool dynamicallyGenerated() const { return false; }
  virtual bool allowNested() const { return true; }
  virtual bool allowDelete() const { return true; }
  virtual bool isProxy() const { return false; }
  virtual bool isIdFilter() const;
  virtual bool filter(const ZaDbLayerTableRecord* layer) const;
  virtual ZaString filterExpression() const;
  /// Empty drops the expression; a text that does not parse keeps the old
  /// text and tree and answers eInvalidInput.
  virtual ZaResult setFilterExpression(const ZaString& text);
  /// True only for this very filter.
  virtual bool compareTo(const ZaLyLayerFilter* other) const;
  virtual ZaResult readFrom(ZaDbDxfFiler* filer);
  virtual void writeTo(ZaDbDxfFiler* filer) const;
  const ZaLyBoolExpr* filterExpressionTree() const;

 private:
  friend class ZaLySystemInternals;
  ZaLyLayerFilterImpl* m_pImpl = nullptr;
};

/// A layer group ("AcLyLayerGroup"): the layers it lists by id.
class ZaLyLayerGroup : public ZaLyLayerFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaLyLayerGroup);
  ZaLyLayerGroup();
  virtual ZaResult addLayerId(const ZaDbObjectId& id);
  virtual ZaResult removeLayerId(const ZaDbObjectId& id);
  virtual const ZaArray<ZaDbObjectId>& layerIds() const;
};

/// The standard filters: generated for every drawing, never stored,
/// neither renamed nor deleted.
class ZaLyStandardFilter : public ZaLyLayerFilter {
 public:
  bool allowRename() const override { return false; }
  bool allowDelete() const override { return false; }
  bool dynamicallyGenerated() const override { return true; }
};

/// "All": every layer.
class ZaLyRootFilter : public ZaLyStandardFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaLyRootFilter);
  ZaLyRootFilter();
  bool filter(const ZaDbLayerTableRecord*) const override { return true; }
};

/// "All Used Layers": the layers in use (its expression is for show).
class ZaLyInUseFilter : public ZaLyStandardFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaLyInUseFilter);
  ZaLyInUseFilter();
  bool filter(const ZaDbLayerTableRecord* layer) const override;
};

/// "Xref": the layers that depend on a cross-reference.
class ZaLyXrefRootFilter : public ZaLyStandardFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaLyXrefRootFilter);
  ZaLyXrefRootFilter();
  bool filter(const ZaDbLayerTableRecord* layer) const override;
};

/// The layers of one cross-reference block (null: of none).
class ZaLyXrefFilter : public ZaLyStandardFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaLyXrefFilter);
  void setXrefId(const ZaDbObjectId& id) { m_xrefId = id; }
  ZaDbObjectId xrefId() const { return m_xrefId; }
  bool filter(const ZaDbLayerTableRecord* layer) const override;

 private:
  ZaDbObjectId m_xrefId;
};

/// "All non-Xref Layers".
class ZaLyNonXrefFilter : public ZaLyStandardFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaLyNonXrefFilter);
  ZaLyNonXrefFilter();
  bool filter(const ZaDbLayerTableRecord* layer) const override;
};

/// Registers the filter classes and the manager's (the core module's start).
void zaLyRegisterLayerFilters();
void zaLyUnregisterLayerFilters();

// The editor reactor: the database events of ZaRxEventReactor and the
// editor's own (cross-reference attach steps and items, system-variable
// changes, and interactive notices the kernel raises nowhere).
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/root/ZaRxEvent.h"

class ZaDbObjectId;
class ZaGePoint3d;
class ZaString;

/// Every notice does nothing by default. Only editor reactors hear the
/// editor notices of the event source.
class ZaEditorReactor : public ZaRxEventReactor {
 public:
  ZA_DECLARE_MEMBERS(ZaEditorReactor);

  /// The step of a cross-reference command an item notice reports.
  enum XrefSubcommandActivities : int {
    kStart = 0,
    kStartItem = 2,
    kEndItem = 3,
    kEnd = 4,
    kWillAbort = 5,
    kAborted = 6,
    kStartXBindBlock = 7,
    kStartXBindSymbol = 8
  };

  void dwgFileOpened(ZaDbDatabase* /*db*/, const ZaString& /*fileName*/) override {}
  /// The veto adapter: calls the five-argument form; a ZaError from it sets
  /// `veto` and goes no further, any other exception passes on.
  void xrefSubCommandStart(ZaDbDatabase* host, ZaXrefSubCommand op, const ZaArray<ZaDbObjectId>& blockIds,
                           const ZaArray<ZaString>& names, const ZaArray<ZaString>& paths, bool& veto) override;

  virtual void beginDwgOpen(const ZaString& /*fileName*/) {}
  virtual void endDwgOpen(const ZaString& /*fileName*/) {}
  virtual void beginClose(ZaDbDatabase* /*db*/) {}
  virtual void beginAttach(ZaDbDatabase* /*host*/, const ZaString& /*path*/, ZaDbDatabase* /*xref*/) {}
  virtual void otherAttach(ZaDbDatabase* /*host*/, ZaDbDatabase* /*xref*/) {}
  virtual void abortAttach(ZaDbDatabase* /*host*/) {}
  virtual void endAttach(ZaDbDatabase* /*host*/) {}
  virtual void redirected(const ZaDbObjectId& /*newId*/, const ZaDbObjectId& /*oldId*/) {}
  virtual void comandeered(ZaDbDatabase* /*to*/, const ZaDbObjectId& /*id*/, ZaDbDatabase* /*from*/) {}
  virtual void beginRestore(ZaDbDatabase* /*to*/, const ZaString& /*path*/, ZaDbDatabase* /*from*/) {}
  virtual void abortRestore(ZaDbDatabase* /*to*/) {}
  virtual void endRestore(ZaDbDatabase* /*to*/) {}
  virtual void xrefSubcommandBindItem(int /*activity*/, const ZaDbObjectId& /*id*/) {}
  virtual void xrefSubcommandAttachItem(int /*activity*/, const ZaString& /*path*/) {}
  virtual void xrefSubcommandOverlayItem(int /*activity*/, const ZaString& /*path*/) {}
  virtual void xrefSubcommandDetachItem(int /*activity*/, const ZaDbObjectId& /*id*/) {}
  virtual void xrefSubcommandPathItem(int /*activity*/, const ZaDbObjectId& /*id*/, const ZaString& /*path*/) {}
  virtual void xrefSubcommandReloadItem(int /*activity*/, const ZaDbObjectId& /*id*/) {}
  virtual void xrefSubcommandUnloadItem(int /*activity*/, const ZaDbObjectId& /*id*/) {}
  virtual void undoSubcommandAuto(int /*activity*/, bool /*state*/) {}
  virtual void undoSubcommandControl(int /*activity*/, int /*option*/) {}
  virtual void undoSubcommandBegin(int /*activity*/) {}
  virtual void undoSubcommandEnd(int /*activity*/) {}
  virtual void undoSubcommandMark(int /*activity*/) {}
  virtual void undoSubcommandBack(int /*activity*/) {}
  virtual void undoSubcommandNumber(int /*activity*/, int /*num*/) {}
  virtual void pickfirstModified() {}
  virtual void layoutSwitched(const ZaString& /*layoutName*/) {}
  virtual void docFrameMovedOrResized(long long /*hwndDocFrame*/, bool /*moved*/) {}
  virtual void mainFrameMovedOrResized(long long /*hwndMainFrame*/, bool /*moved*/) {}
  virtual void beginDoubleClick(const ZaGePoint3d& /*clickPoint*/) {}
  virtual void beginRightClick(const ZaGePoint3d& /*clickPoint*/) {}
  virtual void toolbarBitmapSizeWillChange(bool /*largeBitmaps*/) {}
  virtual void toolbarBitmapSizeChanged(bool /*largeBitmaps*/) {}
  virtual void objectsLazyLoaded(const ZaArray<ZaDbObjectId>& /*ids*/) {}
  virtual void beginQuit() {}
  virtual void quitAborted() {}
  virtual void quitWillStart() {}
  virtual void modelessOperationWillStart(const ZaString& /*contextString*/) {}
  virtual void modelessOperationEnded(const ZaString& /*contextString*/) {}
  virtual void sysVarChanged(const ZaDbDatabase* /*db*/, const ZaString& /*varName*/) {}
  virtual void sysVarWillChange(const ZaDbDatabase* /*db*/, const ZaString& /*varName*/) {}
  /// Throw a ZaError here to veto the command.
  virtual void xrefSubCommandStart(ZaDbDatabase* /*host*/, ZaXrefSubCommand /*op*/,
                                   const ZaArray<ZaDbObjectId>& /*blockIds*/, const ZaArray<ZaString>& /*names*/,
                                   const ZaArray<ZaString>& /*paths*/) {}
};

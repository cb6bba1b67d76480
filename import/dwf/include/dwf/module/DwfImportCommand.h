// The editor command "dwfIn" of group "IMPORTS": asks for a DWF file and
// the importer's options, imports into the command's database and reports
// the sheet's background.
#pragma once

#include "runtime/ed/EdCommandStack.h"

namespace KV_DWF_IMPORT {

class DwfImportCommand : public ZaEdCommand {
 public:
  ZaString groupName() const override;
  ZaString globalName() const override;
  /// Runs the dialogue. A cancel or an empty answer at the file prompt ends
  /// it quietly; a cancel later, errors of the import, a context without a
  /// database and a missing module leave it (ZaError).
  void execute(ZaEdCommandContext* context) override;
};

}  // namespace KV_DWF_IMPORT

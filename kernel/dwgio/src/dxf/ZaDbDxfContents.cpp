#include <strings.h>

#include <cstdlib>

#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaDbFileLiterals.h"

namespace L = ZaDbFileLiterals::Dxf;

// Names match without regard to case and the first match wins. The pointer leads into header, so
// it is good only while that list is unchanged.
const ZaDbDxfContents::HeaderVar* ZaDbDxfContents::headerVar(const char* name) const {
  for (const HeaderVar& var : header)
    if (::strcasecmp(var.name.c_str(), name) == 0) return &var;
  return nullptr;
}

// An unknown variable and an index past its items both give an empty string.
std::string ZaDbDxfContents::headerText(const char* name, std::size_t index) const {
  const HeaderVar* var = headerVar(name);
  return var && index < var->items.size() ? var->items[index].value : std::string();
}

namespace zadxf_contents {

const ZaDxfRecordData* standInOf(const ZaDbObjectId& id) {
  return id.isNull() ? nullptr : zadbDxfRecordDataOf(static_cast<const ZaDbObject*>(id->getObject()));
}

// Group 67 with the value 1 puts the entity in paper space. Without that group it counts as model
// space.
std::string spaceOf(const ZaDxfRecordData& record) {
  const ZaDxfRawItem* item = record.firstItem(67);
  bool paper = item && std::atoi(item->value.c_str()) == 1;
  return paper ? L::kPaperSpace : L::kModelSpace;
}

/// The space of a record of its own class: the name of its owner.
std::string realSpaceOf(const ZaDbObjectId& id) {
  ZaDbDatabase* db = id.database();
  ZaDbStub* owner = id->owner();
  bool paper = db && owner && ZaDbObjectId(owner) == db->paperSpaceId();
  return paper ? L::kPaperSpace : L::kModelSpace;
}

}  // namespace zadxf_contents

std::map<std::pair<std::string, std::string>, int> ZaDbDxfContents::entityCounts() const {
  using namespace zadxf_contents;
  std::map<std::pair<std::string, std::string>, int> counts;
  for (const Section& section : sections) {
    bool blocks = section.name == L::kBlocks;
    if (!blocks && section.name != L::kEntities) continue;
    std::string block;
    for (const ZaDbObjectId& id : section.records) {
      const ZaDxfRecordData* record = standInOf(id);
      const ZaDbObject* object = id.isNull() ? nullptr : static_cast<const ZaDbObject*>(id->getObject());
      if (!record && !object) continue;
      const std::string name = record ? record->recordName() : std::string((const char*)object->isA()->dxfName());
      if (blocks && name == L::kBlockBegin) {
        const ZaDxfRawItem* blockName = record->firstItem(2);
        block = blockName ? blockName->value : std::string();
      } else if (blocks && name == L::kBlockEnd) {
        block.clear();
      } else {
        // In the blocks section the key is the current block's name, elsewhere the space. Three
        // LINE records in block A add 3 under A and LINE.
        ++counts[{blocks ? block : record ? spaceOf(*record) : realSpaceOf(id), name}];
      }
    }
  }
  return counts;
}

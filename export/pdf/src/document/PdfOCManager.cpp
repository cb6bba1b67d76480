/*
 * Creates layers (optional content groups) and finds them again. A new group is entered in the
 * configuration's arrays, in the list of all groups and in the properties of the page tree's root,
 * where it gets the resource name that is returned. The lookups go the other way, from the display
 * name to the group and from the group to that resource name. The document needs a catalog first:
 * creation throws PdfException without one, while the lookups return null.
 */
#include "pdf/document/PdfOCManager.h"

#include <cstdio>
#include <cwchar>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfPages.h"

namespace KV_PDF {

// One list for the whole process, shared by all documents. It grows with each getUniqueName call
// until clearLayersData empties it.
ZaArray<ZaAnsiString> PDFOCManager::layersData;

namespace {
/// The array under `key`, made (direct, empty) when missing.
PDFSmartPtr<PDFArray> arrayEntry(PDFDictionary& dict, const char* key) {
  PDFSmartPtr<PDFObject> found = dict.Find(key);
  // An entry that exists is taken to be an array; its kind is not checked.
  if (found) return PDFSmartPtr<PDFArray>(found);
  PDFSmartPtr<PDFArray> made = PDFArray::createObject(*dict.document(), false);
  dict.AddItem(key, made);
  return made;
}

/// A group's name as wide text; PdfException 6 when it has none.
ZaString groupName(PDFObject* group) {
  PDFSmartPtr<PDFObject> name = static_cast<PDFDictionary*>(group)->Find("Name");
  if (name.isNull() || !name->isKindOf(kPDFTextString)) throw PdfException(6);
  return static_cast<PDFTextString*>(name.get())->wideText();
}

// Compares character codes, not by language rules, so "Zeta" sorts before "alpha".
bool greater(const ZaString& a, const ZaString& b) { return std::wcscmp(a.c_str(), b.c_str()) > 0; }
}  // namespace

void PDFOCGroupDictionary::InitObject() {
  AddItemNoSearch("Type", PDFName::createObject(*document(), "OCG", false));
  // A placeholder that makes sure the entry exists: createOCG looks it up and overwrites its text.
  AddItemNoSearch("Name", PDFTextString::createObject(*document(), ZaAnsiString("Noname"), false));
}

void PDFOCConfigurationDictionary::addOC(const PDFSmartPtr<PDFOCGroupDictionary>& group, bool visible, bool locked) {
  // Each call puts the group in one of the two arrays, never both. Locking is recorded separately
  // and does not depend on visibility.
  arrayEntry(*this, visible ? "ON" : "OFF")->push_back(group);
  if (locked) arrayEntry(*this, "Locked")->push_back(group);
  PDFSmartPtr<PDFArray> order = arrayEntry(*this, "Order");
  const ZaString name = groupName(group.get());
  // Stops at the first group with a greater name, which keeps the list sorted: "B" goes to place 1
  // between "A" and "C". A group with an equal name is passed over, so equal names stay in order
  // of arrival.
  unsigned at = 0;
  while (at < order->length() && !greater(groupName(order->getAt(at).get()), name)) ++at;
  order->insertAt(at, group);
}

void PDFOCPropertiesDictionary::InitObject() {
  // Both this array and the "D" entry below have to exist, because creating a layer fetches them
  // through `required`, which throws when a key is missing.
  AddItemNoSearch("OCGs", PDFArray::createObject(*document(), false));
  PDFSmartPtr<PDFOCConfigurationDictionary> config = PDFOCConfigurationDictionary::createObject(*document(), false);
  if (document()->pdfA) config->AddItem("Name", PDFTextString::createObject(*document(), ZaAnsiString("Default"), false));
  AddItemNoSearch("D", config);
}

PDFSmartPtr<PDFObject> PDFOCManager::required(const PDFDictionary& dict, const char* key) {
  PDFSmartPtr<PDFObject> found = dict.Find(key);
  if (found.isNull()) throw PdfException(6);
  return found;
}

PDFSmartPtr<PDFName> PDFOCManager::CreateOC4Layer(const ZaString& name, PDFDocument& doc,
                                                  const PDFSmartPtr<PDFResourceDictionary>& resources, bool visible,
                                                  bool locked) {
  PDFSmartPtr<PDFCatalogDictionary> catalog = doc.Root();
  PDFSmartPtr<PDFObject> props = catalog->Find("OCProperties");
  // The first layer of a document creates the properties; later ones add to the same dictionary.
  if (props.isNull()) {
    props = PDFOCPropertiesDictionary::createObject(doc, false);
    catalog->AddItem("OCProperties", props);
  }
  PDFSmartPtr<PDFOCConfigurationDictionary> config(required(*PDFSmartPtr<PDFDictionary>(props), "D"));
  return createOCG(name, config, visible, locked, resources);
}

void PDFOCManager::registerIn(const PDFSmartPtr<PDFResourceDictionary>& resources, const PDFSmartPtr<PDFName>& name,
                              const PDFSmartPtr<PDFOCGroupDictionary>& group) {
  // Null resources are allowed and mean that the group is registered with the page tree alone.
  if (resources) resources->getProperties()->AddItem(name->str().c_str(), group);
}

PDFSmartPtr<PDFName> PDFOCManager::createOCG(const ZaString& name,
                                             const PDFSmartPtr<PDFOCConfigurationDictionary>& config, bool visible,
                                             bool locked, const PDFSmartPtr<PDFResourceDictionary>& resources) {
  // Code 5 stands for a missing document. The configuration is the sole source of the document
  // here, so it must have been attached to one.
  if (config.isNull() || config->document() == nullptr) throw PdfException(5);
  PDFDocument& doc = *config->document();
  // The group is indirect because several arrays and dictionaries name it; each then holds a
  // reference to one object instead of a copy.
  PDFSmartPtr<PDFOCGroupDictionary> group = PDFOCGroupDictionary::createObject(doc, true);
  PDFSmartPtr<PDFTextString> groupText(required(*group, "Name"));
  // Changes the text object that the group already holds, so nothing has to be stored back.
  groupText->set(name);
  // Layer names may hold parentheses, backslashes and, in their UTF-16 code
  // units, those bytes or line ends: escaped, every reader decodes them.
  groupText->m_EscapeChars = true;
  PDFSmartPtr<PDFCatalogDictionary> catalog = doc.Root();
  PDFSmartPtr<PDFDictionary> props(required(*catalog, "OCProperties"));
  // Has to follow the setting of the name, since addOC sorts by it; earlier, the group would be
  // filed under the placeholder.
  config->addOC(group, visible, locked);
  PDFSmartPtr<PDFArray>(required(*props, "OCGs"))->push_back(group);
  PDFSmartPtr<PDFPageNodeDictionary> pages(required(*catalog, "Pages"));
  // Resources at the root of the page tree are inherited by pages that have none of their own.
  PDFSmartPtr<PDFName> ocName = pages->getResources()->getProperties()->AddUniqueProperty("OC", group);
  // The caller's resources get the same name, so content that uses it finds the group through
  // either dictionary.
  registerIn(resources, ocName, group);
  return ocName;
}

PDFSmartPtr<PDFOCGroupDictionary> PDFOCManager::getOCGNodeByName(const ZaString& name, PDFDocument& doc) {
  try {
    PDFSmartPtr<PDFObject> props = doc.Root()->Find("OCProperties");
    if (props.isNull()) return PDFSmartPtr<PDFOCGroupDictionary>();
    PDFSmartPtr<PDFObject> ocgs = PDFSmartPtr<PDFDictionary>(props)->Find("OCGs");
    if (ocgs.isNull()) return PDFSmartPtr<PDFOCGroupDictionary>();
    auto* list = static_cast<PDFArray*>(ocgs.get());
    for (unsigned i = 0; i < list->length(); ++i) {
      PDFObject* group = list->getAt(i).get();
      PDFSmartPtr<PDFObject> groupText = static_cast<PDFDictionary*>(group)->Find("Name");
      // A group without a text name is passed over here, whereas groupName throws for it.
      if (groupText.isNull() || !groupText->isKindOf(kPDFTextString)) continue;
      // The match is exact and case-sensitive. Among groups of the same name the first in the list
      // is returned.
      if (std::wcscmp(static_cast<PDFTextString*>(groupText.get())->wideText().c_str(), name.c_str()) == 0) {
        return PDFSmartPtr<PDFOCGroupDictionary>(static_cast<PDFOCGroupDictionary*>(group));
      }
    }
  } catch (const PdfException&) {
    // A document without catalog or layers has no group.
  }
  return PDFSmartPtr<PDFOCGroupDictionary>();
}

PDFSmartPtr<PDFName> PDFOCManager::getOCGbyName(const ZaString& name, PDFDocument& doc,
                                                const PDFSmartPtr<PDFResourceDictionary>& resources) {
  PDFSmartPtr<PDFOCGroupDictionary> group = getOCGNodeByName(name, doc);
  if (group.isNull()) return PDFSmartPtr<PDFName>();
  try {
    // Goes down step by step with Find, which creates nothing; a missing step makes the following
    // ones null and ends in a null name.
    PDFSmartPtr<PDFObject> pages = doc.Root()->Find("Pages");
    PDFSmartPtr<PDFObject> res = pages ? PDFSmartPtr<PDFDictionary>(pages)->Find("Resources") : nullptr;
    PDFSmartPtr<PDFObject> props = res ? PDFSmartPtr<PDFDictionary>(res)->Find("Properties") : nullptr;
    if (props.isNull()) return PDFSmartPtr<PDFName>();
    // Searches backwards, from the group object to the key it is stored under.
    PDFSmartPtr<PDFName> ocName = PDFSmartPtr<PDFSubDictionary>(props)->FindByValue(group);
    if (ocName) registerIn(resources, ocName, group);
    return ocName;
  } catch (const PdfException&) {
    return PDFSmartPtr<PDFName>();
  }
}

ZaAnsiString PDFOCManager::getUniqueName(const char* base) {
  char text[512];
  // The number is the count of names given so far: base "L" yields "L0", then "L1". Recording each
  // name moves the count on, and clearing the list starts it at 0 again.
  std::snprintf(text, sizeof(text), "%s%u", base, layersData.length());
  ZaAnsiString name(text);
  layersData.push_back(name);
  return name;
}

void PDFOCManager::clearLayersData() { layersData.clear(); }

}  // namespace KV_PDF

#include "host/promotion/feed_document.h"

#include <string>

namespace host::promotion {

bool loadFeedDocument(std::span<const std::uint8_t> bytes, pugi::xml_document& document) {
  if (bytes.size() > kFeedDocumentLimit) return false;
  // Only elements and attributes are read; entities beyond the predefined ones are not
  // expanded by pugixml, and no external resource is ever fetched.
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  return result && document.document_element();
}

std::string idOfChild(const pugi::xml_document& document, const char* name) {
  return document.document_element().child(name).attribute("id").value();
}

}  // namespace host::promotion

#include "bench/XmlFloor.h"

#include <pugixml.hpp>

namespace lingora::bench {
namespace {

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

}  // namespace

std::string FloorReply(const std::string& payload, const std::vector<std::string>& values) {
  pugi::xml_document request;
  request.load_buffer(payload.data(), payload.size());

  pugi::xml_document reply;
  pugi::xml_node list = reply.append_child("localizedData");
  auto value = values.begin();
  for (pugi::xml_node data : request.child("localize").child("localizeData").children("data")) {
    const pugi::xml_node key = data.first_child();
    if (!key || value == values.end()) continue;
    pugi::xml_node entry = list.append_child("data");
    entry.append_attribute("toLocalize").set_value(key.value());
    entry.text().set(value->c_str());
    ++value;
  }
  StringWriter out;
  reply.save(out, "", pugi::format_raw);
  return std::move(out.text);
}

}  // namespace lingora::bench

#include "dictionary/GlossanDictionary.h"

#include <utility>

#include "dictionary/DictionaryTable.h"
#include "dictionary/GlossanString.h"

namespace quillon {

GlossanStringHandle::GlossanStringHandle(std::unique_ptr<GlossanString> value) noexcept
    : value(std::move(value)) {}

GlossanStringHandle::GlossanStringHandle(GlossanStringHandle&&) noexcept = default;
GlossanStringHandle& GlossanStringHandle::operator=(GlossanStringHandle&&) noexcept = default;
GlossanStringHandle::~GlossanStringHandle() = default;

bool GlossanStringHandle::IsEmpty() const noexcept { return value == nullptr || value->IsEmpty(); }

void GlossanStringHandle::CopyTo(char16_t* buffer, std::uint32_t capacity, bool throwIfTruncated) const {
  if (value != nullptr) {
    value->CopyTo(buffer, capacity, throwIfTruncated);
  } else {
    GlossanString().CopyTo(buffer, capacity, throwIfTruncated);
  }
}

GlossanDictionary::GlossanDictionary() : table(std::make_unique<quillon_private::DictionaryTable>()) {}

GlossanDictionary::~GlossanDictionary() = default;

void GlossanDictionary::Load(std::istream* input) { table->Load(input); }

GlossanStringHandle GlossanDictionary::Lookup(const char* specification, const std::int32_t* selector) {
  return GlossanStringHandle(std::make_unique<GlossanString>(table->Lookup(specification, selector)));
}

}  // namespace quillon

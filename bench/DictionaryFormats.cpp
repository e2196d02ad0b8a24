#include "bench/DictionaryFormats.h"

#include "tests/dictionary/DictionaryFileWriter.h"
#include "tests/dictionary/Format2Writer.h"

namespace lingora::bench {
namespace {

std::u16string TextLines(const std::vector<BenchEntry>& entries) {
  std::u16string text;
  for (const BenchEntry& entry : entries) {
    text += u"$$$";
    text.append(entry.key.begin(), entry.key.end());  // keys are ASCII
    text += u'=';
    text += entry.wideValue;
    text += u'\n';
  }
  return text;
}

std::string Binary15(const std::vector<BenchEntry>& entries) {
  std::vector<quillon_test::BinaryRecord> records;
  records.reserve(entries.size());
  for (const BenchEntry& entry : entries) {
    records.push_back({entry.key, quillon_test::Utf16LE(entry.wideValue)});
  }
  return quillon_test::Binary15File(quillon_test::GroupByBucket(records), 0);
}

std::string Format2(const std::vector<BenchEntry>& entries) {
  quillon_test::Format2File file;
  file.minor = 1;
  file.byteOrderByte = 0;
  file.headerText = "lingora bench";
  file.block.entries.reserve(entries.size());
  for (const BenchEntry& entry : entries) {
    quillon_test::Format2Entry record;
    record.key = entry.key;
    record.value = entry.wideValue;
    file.block.entries.push_back(std::move(record));
  }
  return quillon_test::WriteFormat2File(file);
}

}  // namespace

std::string_view NameOf(DictionaryFormat format) {
  switch (format) {
    case DictionaryFormat::kUtf8Text: return "utf8-text";
    case DictionaryFormat::kUtf16Text: return "utf16-text";
    case DictionaryFormat::kBinary15: return "1.5";
    case DictionaryFormat::kFormat2: return "2.1";
  }
  return "?";
}

bool UsesBlockStore(DictionaryFormat format) { return format == DictionaryFormat::kFormat2; }

std::string DictionaryBytes(const std::vector<BenchEntry>& entries, DictionaryFormat format) {
  switch (format) {
    case DictionaryFormat::kUtf8Text:
      return quillon_test::TextFile(TextLines(entries), quillon_test::TextEncoding::kUtf8, false);
    case DictionaryFormat::kUtf16Text:
      return quillon_test::TextFile(TextLines(entries), quillon_test::TextEncoding::kUtf16LE, true);
    case DictionaryFormat::kBinary15: return Binary15(entries);
    case DictionaryFormat::kFormat2: return Format2(entries);
  }
  return {};
}

}  // namespace lingora::bench

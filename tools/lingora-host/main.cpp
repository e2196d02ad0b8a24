// lingora-host: a small host that loads liblingora.so and sends it one request.
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "HostClient.h"

namespace {

using lingora::host::FromUtf8;
using lingora::host::ToUtf8;

constexpr char kUsage[] =
    "usage: lingora-host [--lib PATH] locale --applet ID --version V [--path DIR]\n"
    "       lingora-host [--lib PATH] localize --applet ID --version V [--locale L] [--path DIR] KEY...\n"
    "       lingora-host [--lib PATH] send METHOD FILE   (FILE '-' reads standard input)\n";

void PrintLogLine(std::int32_t level, const char16_t* component, const char16_t* module,
                  const char16_t* reserved1, const char16_t* reserved2, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const lingora::host::LogRecord record = lingora::host::MakeLogRecord(
      level, component, module, reserved1, reserved2, format, arguments);
  va_end(arguments);
  std::cerr << "[" << record.level << "] " << ToUtf8(record.component) << ": "
            << ToUtf8(record.message) << "\n";
}

// The library beside this executable, as the build lays them out.
std::string DefaultLibraryPath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return "liblingora.so";
  return (executable.parent_path() / "liblingora.so").string();
}

struct Options {
  std::string applet, version, locale, path;
  std::vector<std::string> keys;
};

// Parses "--name value" pairs; anything else is a positional argument. False on a dangling option.
bool ParseOptions(int argc, char** argv, int first, Options& options, bool keysAllowed) {
  for (int i = first; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string* target = nullptr;
    if (argument == "--applet") target = &options.applet;
    else if (argument == "--version") target = &options.version;
    else if (argument == "--locale") target = &options.locale;
    else if (argument == "--path") target = &options.path;
    if (target != nullptr) {
      if (i + 1 >= argc) return false;
      *target = argv[++i];
    } else if (keysAllowed && argument.rfind("--", 0) != 0) {
      options.keys.push_back(argument);
    } else {
      return false;
    }
  }
  return !options.applet.empty() && !options.version.empty();
}

bool ReadPayload(const std::string& file, std::string& payload) {
  if (file == "-") {
    payload.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  payload.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Fail(const std::string& message) {
  std::cerr << "lingora-host: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string libraryPath = DefaultLibraryPath();
  int next = 1;
  if (next + 1 < argc && std::strcmp(argv[next], "--lib") == 0) {
    libraryPath = argv[next + 1];
    next += 2;
  }
  if (next >= argc) return Fail(std::string("missing command\n") + kUsage);
  const std::string command = argv[next++];
  if (command == "--help") {
    std::cout << kUsage;
    return 0;
  }

  std::u16string method;
  std::u16string payload;
  Options options;
  if (command == "locale") {
    if (!ParseOptions(argc, argv, next, options, false)) return Fail(std::string("bad arguments\n") + kUsage);
    method = u"GetLocaleForApplet";
    payload = lingora::host::LocalePayload(FromUtf8(options.applet), FromUtf8(options.version),
                                           FromUtf8(options.path));
  } else if (command == "localize") {
    if (!ParseOptions(argc, argv, next, options, true)) return Fail(std::string("bad arguments\n") + kUsage);
    std::vector<std::u16string> keys;
    for (const std::string& key : options.keys) keys.push_back(FromUtf8(key));
    method = u"LocalizeData";
    payload = lingora::host::LocalizePayload(FromUtf8(options.applet), FromUtf8(options.version),
                                             FromUtf8(options.locale), FromUtf8(options.path), keys);
  } else if (command == "send") {
    if (argc - next != 2) return Fail(std::string("bad arguments\n") + kUsage);
    method = FromUtf8(argv[next]);
    std::string raw;
    if (!ReadPayload(argv[next + 1], raw)) return Fail(std::string("cannot read ") + argv[next + 1]);
    payload = FromUtf8(raw);
  } else {
    return Fail("unknown command '" + command + "'\n" + kUsage);
  }

  std::string error;
  const auto library = lingora::host::LoadedLibrary::Open(libraryPath, error);
  if (library == nullptr) return Fail(error);

  LingoraHostInterface table{nullptr, nullptr, &PrintLogLine};
  int context = 0;
  library->initialize(&context, &table);
  const lingora::host::Reply reply = lingora::host::Send(*library, method, payload);
  if (reply.isNull) {
    std::cerr << "lingora-host: the library returned no reply\n";
  } else {
    std::cout << ToUtf8(reply.text) << "\n";
  }
  library->finalize();
  return reply.isNull ? 1 : 0;
}

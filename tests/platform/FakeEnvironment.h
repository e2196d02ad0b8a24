// An environment of the test's own behind System().getEnvironment, for the life of the object:
// the process environment is never read or changed.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/SystemInterface.h"

namespace lingora::platform::testing {

class FakeEnvironment {
 public:
  explicit FakeEnvironment(std::map<std::string, std::string> variables = {})
      : scope(WithEnvironment()) {
    Set(std::move(variables));
  }
  ~FakeEnvironment() { current.clear(); }
  FakeEnvironment(const FakeEnvironment&) = delete;
  FakeEnvironment& operator=(const FakeEnvironment&) = delete;

  // Replaces every variable.
  void Set(std::map<std::string, std::string> variables) { current = std::move(variables); }

 private:
  static SystemInterface WithEnvironment() {
    SystemInterface fake = DefaultSystemInterface();
    fake.getEnvironment = [](const char* name) -> const char* {
      const auto found = current.find(name);
      return found == current.end() ? nullptr : found->second.c_str();
    };
    return fake;
  }

  static inline std::map<std::string, std::string> current;
  ScopedSystemInterface scope;
};

}  // namespace lingora::platform::testing

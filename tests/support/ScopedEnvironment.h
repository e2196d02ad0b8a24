// The process environment changed for one scope and put back whole when the object goes, for code
// that reads the real environment: the platform's defaults, the library loaded afresh, a child
// process. Not synchronised: change it only while no other thread reads the environment.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace lingora::test {

class ScopedEnvironment {
 public:
  ScopedEnvironment() {
    for (char** variable = environ; *variable != nullptr; ++variable) saved.emplace_back(*variable);
  }
  // The environment holds exactly `variables`.
  explicit ScopedEnvironment(const std::map<std::string, std::string>& variables)
      : ScopedEnvironment() {
    Replace(variables);
  }
  ~ScopedEnvironment() {
    clearenv();
    for (const std::string& variable : saved) {
      const std::size_t equals = variable.find('=');
      if (equals == std::string::npos) continue;
      setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Every variable replaced by `variables`.
  void Replace(const std::map<std::string, std::string>& variables) {
    clearenv();
    for (const auto& [name, value] : variables) Set(name, value);
  }
  // One variable set; the others stay.
  void Set(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::string> saved;  // "NAME=value", as the environment holds them
};

}  // namespace lingora::test

#pragma once
// Sets an environment variable (or unsets it, for a null value) for one
// scope and restores what was there before. Tests that use it run alone in
// their process's environment: never from two threads at once.

#include <cstdlib>
#include <optional>
#include <string>

namespace veltrix::testing {

class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace veltrix::testing

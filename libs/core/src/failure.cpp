#include "veltrix/core/failure.hpp"

#include <exception>

namespace veltrix::core {
namespace {
thread_local std::optional<Failure> t_failure;
}

void fail(std::string_view message, std::source_location where) {
  t_failure = Failure{std::string(message), std::string(where.file_name()) + ":" +
                                                std::to_string(where.line()) + ":" +
                                                std::to_string(where.column())};
  std::terminate();
}

std::optional<Failure> current_failure() { return t_failure; }

}  // namespace veltrix::core

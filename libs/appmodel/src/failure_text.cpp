/*
 * Turns a captured failure into text by rethrowing it, so that the catch clauses can sort it by
 * type.
 */
#include "failure_text.hpp"

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::appmodel {

// `failure` must not be null, as std::rethrow_exception requires an exception to throw.
std::string failure_text(const client::TemperatureUnit& unit, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const client::ClientError& error) {
    return unit.text(error.core(), error.message());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown failure";
  }
}

}  // namespace veltrix::appmodel

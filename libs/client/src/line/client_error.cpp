/*
 * Turns engine errors, JSON errors and anything else thrown into ClientError.
 * from_current_exception sorts the exception by type and hands session errors to the matching
 * from, which keeps the message id and arguments for widget errors; is_widget later reads that id.
 */
#include "veltrix/client/line/client_error.hpp"

#include "veltrix/client/records/messages.hpp"
#include "veltrix/json/error.hpp"
#include "veltrix/session/error.hpp"

#include <new>

namespace veltrix::client {

namespace {
// Made before main: when memory runs out there is none to make it with.
const std::exception_ptr g_out_of_memory = std::make_exception_ptr(ClientError(kOutOfMemoryText));
}  // namespace

std::exception_ptr ClientError::out_of_memory() noexcept { return g_out_of_memory; }

ClientError ClientError::from(const session::Error& error) {
  if (!error.is_widget()) return ClientError(error.message());
  return ClientError(error.text(),
                     text::Message(error.id(), read_args_or_none(error.args_json())));
}

ClientError ClientError::from(const json::Error& error) {
  return ClientError(error.message());
}

// Call it only inside a handler: a bare throw with no exception in flight terminates the program.
ClientError ClientError::from_current_exception() {
  try {
    throw;
  } catch (const ClientError& error) {
    // Already converted, so it passes unchanged and keeps its message id through nested
    // conversions.
    return error;
  } catch (const session::Error& error) {
    return from(error);
  } catch (const std::bad_alloc&) {
    return ClientError(kOutOfMemoryText);
  } catch (const std::exception& error) {
    return ClientError(error.what());
  } catch (...) {
    return ClientError("an unknown failure");
  }
}

bool ClientError::is_widget() const noexcept {
  return core_ && core_->id().starts_with("widget-");
}

}  // namespace veltrix::client

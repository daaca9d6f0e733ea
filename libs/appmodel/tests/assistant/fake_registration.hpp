#pragma once
// A registration the test answers: statuses at once from `listed` (or a
// failure from `status_failure`), each connect and disconnect when the test
// completes its call. Calls still open when it goes fail, so nothing waits.

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/testing/qt/pending.hpp"

namespace veltrix::appmodel {

inline assistants::Status assistant_entry(assistants::Assistant kind, bool installed,
                                          std::optional<bool> connected = false, bool stale = false) {
  return {kind, std::string(assistants::display_name(kind)), installed, connected, std::nullopt, stale};
}

template <class T>
QFuture<T> failed_future(const std::string& message) {
  QPromise<T> promise;
  promise.start();
  promise.setException(std::make_exception_ptr(client::ClientError(message)));
  promise.finish();
  return promise.future();
}

struct FakeRegistration {
  struct Call {
    bool connect;
    assistants::Assistant kind;
    testing::Pending<assistants::Step> answer;
  };

  ~FakeRegistration() {
    for (auto& call : calls) call.answer.fail(client::ClientError("the test ended"));
    settle();
  }

  AssistantRegistration registration() {
    return {[this] {
              ++status_asked;
              return status_failure ? failed_future<std::vector<assistants::Status>>(*status_failure)
                                    : QtFuture::makeReadyFuture(listed);
            },
            [this](assistants::Assistant kind) {
              calls.push_back({true, kind, {}});
              return calls.back().answer.future();
            },
            [this](assistants::Assistant kind) {
              calls.push_back({false, kind, {}});
              return calls.back().answer.future();
            }};
  }
  // Installs connections over this registration with a server.
  AssistantConnections& install(AssistantModel& owner,
                                std::optional<client::AssistantServer> server =
                                    client::AssistantServer{"/opt/veltrix/veltrix-mcp", std::nullopt}) {
    return install_assistant_connections(owner, std::move(server), registration());
  }
  // Answers call `index` and lets its action end.
  void answer(std::size_t index, assistants::Step step) {
    calls.at(index).answer.complete(std::move(step));
    settle();
  }
  static void settle() {
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }

  std::vector<assistants::Status> listed;
  std::optional<std::string> status_failure;
  int status_asked = 0;
  std::deque<Call> calls;
};

}  // namespace veltrix::appmodel

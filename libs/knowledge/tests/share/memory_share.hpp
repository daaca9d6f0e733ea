#pragma once
// A GDTF Share transport in memory for the client tests: each operation
// answers from its own queue in order (an empty queue answers 404) and
// every call is recorded.

#include <deque>
#include <string>
#include <vector>

#include "veltrix/knowledge/share/transport.hpp"

namespace share_test {

using veltrix::Result;
using veltrix::state::secrets::Account;
using veltrix::knowledge::share::ShareTransport;
using veltrix::knowledge::share::ShareTransportError;
using Answer = Result<std::string, ShareTransportError>;

inline Answer not_signed_in() { return veltrix::err(ShareTransportError::not_signed_in()); }
inline Answer failed(std::string text) { return veltrix::err(ShareTransportError::failed(std::move(text))); }

class MemoryShare : public ShareTransport {
 public:
  std::deque<Answer> logins, lists, downloads;
  std::vector<std::string> calls;  // "login ann", "list", "download 7", "forget"

  Answer login(const Account& account) override {
    calls.push_back("login " + account.user);
    return next(logins);
  }
  Answer list() override {
    calls.push_back("list");
    return next(lists);
  }
  Answer download(std::uint64_t rid) override {
    calls.push_back("download " + std::to_string(rid));
    return next(downloads);
  }
  void forget_session() override { calls.push_back("forget"); }

 private:
  static Answer next(std::deque<Answer>& q) {
    if (q.empty()) return failed("http status: 404");
    Answer a = std::move(q.front());
    q.pop_front();
    return a;
  }
};

}  // namespace share_test

#pragma once
// WritesAhead: the writes asked of a line that the calls asked beside it
// read (SessionLineClient::post_before_aside), counted as they are asked and
// as they end, so a call asked after a write waits for it on its own
// thread. A write ends when its job has run or was dropped unrun: the token
// `ask` gives rides in the job and counts it ended as it goes, whichever way.
//
//   auto token = writes->ask();      // held by the write's job
//   writes->wait_for(writes_asked);  // on the other thread, before the call

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace veltrix::client {

class WritesAhead : public std::enable_shared_from_this<WritesAhead> {
 public:
  // Ends one write as it goes.
  class Token {
   public:
    explicit Token(std::shared_ptr<WritesAhead> writes) : writes_(std::move(writes)) {}
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() { writes_->end_one(); }

   private:
    std::shared_ptr<WritesAhead> writes_;
  };

  // A write asked now; it ends when the last copy of the token goes.
  std::shared_ptr<Token> ask() {
    {
      std::lock_guard held(lock_);
      ++asked_;
    }
    return std::make_shared<Token>(shared_from_this());
  }
  // How many writes were asked so far.
  std::uint64_t asked() const {
    std::lock_guard held(lock_);
    return asked_;
  }
  // Waits until `count` writes have ended.
  void wait_for(std::uint64_t count) {
    std::unique_lock held(lock_);
    ended_changed_.wait(held, [&] { return ended_ >= count; });
  }

 private:
  void end_one() {
    {
      std::lock_guard held(lock_);
      ++ended_;
    }
    ended_changed_.notify_all();
  }

  mutable std::mutex lock_;
  std::condition_variable ended_changed_;
  std::uint64_t asked_ = 0;
  std::uint64_t ended_ = 0;
};

}  // namespace veltrix::client

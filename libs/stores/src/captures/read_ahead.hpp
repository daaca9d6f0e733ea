#pragma once
// ReadAhead: the items of a listing read on a few threads of its own, ahead
// of the one who takes them, and handed over in the listing's order. A long
// history is mostly reading and decoding files one after another; a few
// readers ahead take the decoding off the thread that merges what it reads,
// while at most `window` items stand read and not yet taken, so memory stays
// bounded whatever the listing holds.
//
// With no reader threads (none asked for, or the system gives none) each
// item is read on the taking thread as it is taken, as a plain loop would.
// A read that throws throws from take(). Destroying it part way stops the
// readers once each has ended the read it is on.
//
//   ReadAhead<Result<Doc, IoError>> ahead(files.size(), [&](std::size_t at) { return read(files[at]); },
//                                         ReadAhead<...>::readers_for(files.size()));
//   for (std::size_t at = 0; at < files.size(); ++at) use(ahead.take(at));

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace veltrix::stores::captures {

template <class T>
class ReadAhead {
 public:
  using Read = std::function<T(std::size_t)>;

  // The readers a listing of `count` items is worth: none for a short one
  // (a thread costs more than it saves), else one fewer than the cores, at
  // most three.
  static std::size_t readers_for(std::size_t count) {
    if (count < kWorthReaders) return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min<std::size_t>(3, cores - 1);
  }

  // `read` is called once for each of 0 .. count-1, on the readers (or the
  // taking thread), in turns claimed in the listing's order; it must be safe
  // to call from several threads at once.
  ReadAhead(std::size_t count, Read read, std::size_t readers, std::size_t window_per_reader = 4)
      : count_(count), read_(std::move(read)), slots_(std::max<std::size_t>(1, readers * window_per_reader)) {
    readers_.reserve(readers);
    for (std::size_t k = 0; k < readers && k < count; ++k) {
      try {
        readers_.emplace_back([this] { run(); });
      } catch (const std::exception&) {
        break;  // no thread to be had: those made so far read, or the taker does
      }
    }
  }

  ~ReadAhead() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& reader : readers_) reader.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The item `at`, read; items are taken once each, in order from 0.
  T take(std::size_t at) {
    if (readers_.empty()) return read_(at);
    Slot& slot = slots_[at % slots_.size()];
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return slot.filled; });
    slot.filled = false;
    taken_ = at + 1;
    std::exception_ptr failed = std::exchange(slot.failed, nullptr);
    std::optional<T> value = std::exchange(slot.value, std::nullopt);
    lock.unlock();
    room_.notify_all();
    if (failed) std::rethrow_exception(failed);
    return std::move(*value);
  }

  // How many reader threads it has (0: the taker reads).
  std::size_t readers() const { return readers_.size(); }

 private:
  static constexpr std::size_t kWorthReaders = 16;

  struct Slot {
    bool filled = false;
    std::optional<T> value;
    std::exception_ptr failed;
  };

  void run() {
    for (;;) {
      std::size_t at = 0;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopping_ || claimed_ >= count_ || claimed_ < taken_ + slots_.size(); });
        if (stopping_ || claimed_ >= count_) return;
        at = claimed_++;
      }
      std::optional<T> value;
      std::exception_ptr failed;
      try {
        value.emplace(read_(at));
      } catch (...) {
        failed = std::current_exception();
      }
      {
        const std::lock_guard lock(mutex_);
        Slot& slot = slots_[at % slots_.size()];
        slot.value = std::move(value);
        slot.failed = failed;
        slot.filled = true;
      }
      ready_.notify_all();
    }
  }

  const std::size_t count_;
  const Read read_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a slot filled
  std::condition_variable room_;   // a slot taken, or stopping
  std::vector<Slot> slots_;
  std::size_t claimed_ = 0;  // the next item a reader reads
  std::size_t taken_ = 0;    // the next item the taker takes
  bool stopping_ = false;
  std::vector<std::thread> readers_;  // last: made once the rest stands, joined first
};

}  // namespace veltrix::stores::captures

#pragma once
// Box<T>: one owned T on the heap with value semantics (copying a Box copies
// the T). Lets a recursive type hold a member of its own kind, as a list
// field holds its item field.

#include <memory>
#include <utility>

namespace veltrix::rdm::pid::metadata {

template <class T>
class Box {
 public:
  Box(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : p_(std::make_unique<T>(*other.p_)) {}
  Box(Box&& other) noexcept : p_(std::make_unique<T>(std::move(*other.p_))) {}
  Box& operator=(const Box& other) {
    if (this != &other) *p_ = *other.p_;
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    if (this != &other) *p_ = std::move(*other.p_);
    return *this;
  }
  ~Box() = default;

  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }

  friend bool operator==(const Box& a, const Box& b) { return *a.p_ == *b.p_; }

 private:
  std::unique_ptr<T> p_;  // never null
};

}  // namespace veltrix::rdm::pid::metadata

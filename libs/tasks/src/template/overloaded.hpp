#pragma once
// One visitor made of several lambdas, for std::visit over a SettingValue.

namespace veltrix::tasks::template_ {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace veltrix::tasks::template_

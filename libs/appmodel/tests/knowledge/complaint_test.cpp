// A complaint's symptoms: the fixed order, no repeats, and toggling.

#include "veltrix/appmodel/knowledge/complaint.hpp"

#include <gtest/gtest.h>

namespace veltrix::appmodel {
namespace complaint_test {

using findings::symptom::Symptom;

TEST(Complaint, KeptInTheFixedOrderOnce) {
  struct Case {
    Symptoms picked;
    Symptoms kept;
  };
  // The last case picks WrongAddress both first and last. It comes out once, behind WrongColors
  // and Overheats, so neither the order of picking nor the place of a repeat matters.
  const std::vector<Case> cases = {
      {{}, {}},
      {{Symptom::Dim, Symptom::Flickers}, {Symptom::Flickers, Symptom::Dim}},
      {{Symptom::Dim, Symptom::Dim}, {Symptom::Dim}},
      {{Symptom::WrongAddress, Symptom::WrongColors, Symptom::Overheats, Symptom::WrongAddress},
       {Symptom::WrongColors, Symptom::Overheats, Symptom::WrongAddress}},
  };
  for (const auto& c : cases) EXPECT_EQ(in_symptom_order(c.picked), c.kept);
}

TEST(Complaint, Toggling) {
  // Toggling a symptom that is absent appends it without sorting, so Dim then Flickers stays that
  // way here.
  EXPECT_EQ(toggled({}, Symptom::Dim), Symptoms{Symptom::Dim});
  EXPECT_EQ(toggled({Symptom::Dim}, Symptom::Dim), Symptoms{});
  EXPECT_EQ(toggled({Symptom::Dim}, Symptom::Flickers),
            (Symptoms{Symptom::Dim, Symptom::Flickers}));
  // With Dim held twice, just the first goes: {Dim, Flickers, Dim} becomes {Flickers, Dim}.
  EXPECT_EQ(toggled({Symptom::Dim, Symptom::Flickers, Symptom::Dim}, Symptom::Dim),
            (Symptoms{Symptom::Flickers, Symptom::Dim}));
}

}  // namespace complaint_test
}  // namespace veltrix::appmodel

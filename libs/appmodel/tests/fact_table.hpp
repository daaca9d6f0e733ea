#pragma once
// The table test every observable facts object of the model passes: each
// change of a fact is told once to every receiver of its signal and to no
// receiver of another fact, and an equal write is told to none.

#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <functional>
#include <vector>

#include "model_fixture.hpp"

namespace veltrix::appmodel {

template <typename Facts, typename Owner>
struct FactCase {
  const char* name;
  void (Facts::*signal)();
  // Changes the fact through its owner (a second call writes the same value again).
  std::function<void(Owner&)> change;
  // Whether the facts read what the owner now holds.
  std::function<bool(const Owner&, const Facts&)> reads_the_owner;
};

// Runs every case on a core of its own. `facts_of` and `owner_of` pick the
// facts and what writes them out of that core.
template <typename Facts, typename Owner>
void expect_each_change_told_once_to_its_fact_only(
    const std::function<std::vector<FactCase<Facts, Owner>>()>& cases,
    const std::function<const Facts&(AppModel&)>& facts_of,
    const std::function<Owner&(AppModel&)>& owner_of) {
  for (const FactCase<Facts, Owner>& fact : cases()) {
    SCOPED_TRACE(fact.name);
    ModelServicesForTest test;
    AppModel model(test.services());
    const Facts& facts = facts_of(model);
    Owner& owner = owner_of(model);
    QObject first;
    QObject second;
    int first_heard = 0;
    int second_heard = 0;
    QObject::connect(&facts, fact.signal, &first, [&] { ++first_heard; });
    QObject::connect(&facts, fact.signal, &second, [&] { ++second_heard; });
    // Every other fact's signal, which this change must not send.
    int others_heard = 0;
    QObject others;
    for (const FactCase<Facts, Owner>& other : cases())
      if (other.signal != fact.signal)
        QObject::connect(&facts, other.signal, &others, [&] { ++others_heard; });

    fact.change(owner);
    EXPECT_EQ(first_heard, 1);
    EXPECT_EQ(second_heard, 1);
    EXPECT_TRUE(fact.reads_the_owner(owner, facts));

    fact.change(owner);  // the same value again
    EXPECT_EQ(first_heard, 1);
    EXPECT_EQ(second_heard, 1);
    EXPECT_EQ(others_heard, 0);
  }
}

}  // namespace veltrix::appmodel

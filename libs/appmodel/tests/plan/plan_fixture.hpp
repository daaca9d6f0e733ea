#pragma once
// A model on a fake line whose plan check and reflow are the engine's own
// (they are pure), with a line of units the test lays out, steps to open a
// plan on them, and an undo sink that records the steps as a stack does.

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/tasks/edit/plan/check.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::plan_test {

using tasks::edit::PersonalityChoice;
using tasks::edit::plan::LineUnit;
using testing::wait_until;
using Phase = LinePlanState::Phase;

// A unit of model 0x0010 (unless told) with personalities 1 (12 slots,
// "Basic") and 2 (16 slots, "Extended").
inline LineUnit unit(const std::string& uid, std::uint16_t address,
                     std::optional<std::string> label = std::nullopt,
                     std::uint16_t model_id = 0x0010) {
  LineUnit u;
  u.uid = rdm::Uid::parse(uid).value();
  u.label = std::move(label);
  u.address = address;
  u.personality = 1;
  u.footprint = 12;
  u.model_id = model_id;
  u.personalities = {PersonalityChoice{1, 12, "Basic"}, PersonalityChoice{2, 16, "Extended"}};
  return u;
}

// Undo steps as a stack keeps them: undo toggles the newest done step, redo
// the newest undone one; a step that says it is spent is dropped.
struct RecordingSink final : PlanUndoSink {
  struct Step {
    QString name;
    std::function<bool()> toggle;
  };
  std::vector<Step> done;
  std::vector<Step> undone;

  void add(const QString& name, std::function<bool()> toggle) override {
    done.push_back({name, std::move(toggle)});
    undone.clear();
  }
  QStringList names() const {
    QStringList out;
    for (const Step& s : done) out << s.name;
    return out;
  }
  void undo() {
    ASSERT_FALSE(done.empty());
    Step step = done.back();
    done.pop_back();
    if (step.toggle()) undone.push_back(step);
  }
  void redo() {
    ASSERT_FALSE(undone.empty());
    Step step = undone.back();
    undone.pop_back();
    if (step.toggle()) done.push_back(step);
  }
};

class PlanFixture : public FakeLineFixture {
 protected:
  void SetUp() override {
    FakeLineFixture::SetUp();
    line->checking = [](const std::vector<LineUnit>& units,
                        const tasks::edit::plan::Plan& plan) {
      return tasks::edit::plan::check(units, plan, text::Locale{});
    };
    line->reflowing = [](const std::vector<LineUnit>& units,
                         const tasks::edit::plan::Plan& plan, const std::string& uid,
                         std::int64_t personality) {
      return tasks::edit::plan::reflow(units, plan, rdm::Uid::parse(uid).value(),
                                             static_cast<std::uint8_t>(personality));
    };
    QObject::connect(&model.get()->plan_model(), &PlanModel::announce,
                     [this](const QString& text) { spoken.push_back(text.toStdString()); });
  }

  // Lists the units on the single line (sidebar order is UID order, as none
  // was read) and opens a plan of them, answering the read; the open plan.
  const LinePlanState& opened(const std::vector<LineUnit>& units,
                              std::optional<tasks::edit::plan::Plan> put_back = {}) {
    std::vector<Fixture> rows;
    for (const LineUnit& u : units) rows.push_back(Fixture{u.uid.to_string(), {}, {}});
    TestAccess::set_fixtures(*model, rows);
    model->plan_model().open_line_plan(std::nullopt, put_back);
    EXPECT_TRUE(model->plan_model().line_plan());
    answer_last("plan_line", units);
    EXPECT_TRUE(wait_until([&] { return !model->busy(); }));
    return *model->plan_model().line_plan();
  }

  std::int64_t planned(const std::string& uid) const {
    return model->plan_model().line_plan()->address_of(uid);
  }
  void edit(const std::function<void(LinePlanState&)>& change) {
    LinePlanState plan = *model->plan_model().line_plan();
    change(plan);
    TestAccess::set_line_plan(model->plan_model(), plan);
  }

  std::vector<std::string> spoken;
};

}  // namespace veltrix::appmodel::plan_test

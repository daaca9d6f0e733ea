// A changed temperature unit reaches the engine and every view of the
// readings at once, not at the next reading.

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::appmodel {
namespace locale_test {

using testing::wait_until;

class LocaleTest : public FakeLineFixture {};

TEST_F(LocaleTest, ANewTemperatureUnitRedrawsTheReadings) {
  line->answer("set_locale");
  line->refuse("symptoms", client::ClientError("none"));
  QSignalSpy redrawn(&model.get()->readings(), &Readings::snapshots_changed);
  model->services().settings->set(setting_keys::kTemperatureUnit, "fahrenheit");
  model->connect_model().apply_locale();
  ASSERT_TRUE(wait_until([&] { return redrawn.count() == 1; }));
  ASSERT_NE(line->last("set_locale"), nullptr);
  EXPECT_EQ(std::get<0>(line->last("set_locale")->arguments<std::string>()), model->temperature_unit().core_tag());
}

}  // namespace locale_test
}  // namespace veltrix::appmodel

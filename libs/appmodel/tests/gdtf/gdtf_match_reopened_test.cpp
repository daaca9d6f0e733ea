// The GDTF match sheet closed and opened again for the same unit while the
// first opening's folder is still read: the late answer is the first
// opening's and never shows in the sheet open now.

#include <gtest/gtest.h>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace gdtf_match_reopened_test {

using testing::wait_until;

const std::string kUnit = "7FF0:00000002";

class GdtfMatchReopened : public FakeLineFixture {};

TEST_F(GdtfMatchReopened, AnEarlierOpeningsLateFolderNeverReachesTheSheetOpenedAgain) {
  TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, std::nullopt}});
  model->library_model().show_gdtf(kUnit);
  testing::FakeLineClient::Asked first = last("gdtf_dir");
  TestAccess::set_gdtf(model->library_model(), std::nullopt);
  TestAccess::set_busy(*model, false);  // another action ended meanwhile
  model->library_model().show_gdtf(kUnit);
  testing::FakeLineClient::Asked second = last("gdtf_dir");

  first.pending<std::optional<std::string>>().complete(std::string("/first"));
  ASSERT_TRUE(testing::settled());
  ASSERT_TRUE(model->library_model().gdtf());
  EXPECT_FALSE(model->library_model().gdtf()->dir);
  second.pending<std::optional<std::string>>().complete(std::string("/second"));
  ASSERT_TRUE(wait_until([&] { return model->library_model().gdtf()->dir.has_value(); }));
  EXPECT_EQ(model->library_model().gdtf()->dir, "/second");
}

}  // namespace gdtf_match_reopened_test
}  // namespace veltrix::appmodel

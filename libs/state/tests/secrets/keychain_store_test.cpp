#include "veltrix/state/secrets/keychain_store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "veltrix/state/secrets/os_store.hpp"
#include "veltrix/testing/awaited_command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::secrets {
namespace keychain_store_test {

// Runs inside a private session bus with an unlocked GNOME Keyring (started
// by the test below); skipped when run on its own.
TEST(KeychainInSession, StoresReadsAndClearsThroughTheSecretService) {
  if (std::getenv("VELTRIX_KEYRING_SESSION") == nullptr)
    GTEST_SKIP() << "runs only inside the keyring session the next test starts";
  testing::TempDir data;
  OsStore store = OsStore::share(data.path());
  ASSERT_EQ(store.kind(), StoreKind::Keychain);
  EXPECT_EQ(store.get().value(), std::nullopt);
  const Account account{"tech@example.org", "pa ss\nword"};
  ASSERT_TRUE(store.set(account));
  EXPECT_EQ(store.get().value(), account);
  // Another store name is another item.
  EXPECT_EQ(OsStore::assistants(data.path()).get().value(), std::nullopt);
  EXPECT_EQ(KeychainStore("gdtf-share").get().value(), account);
  ASSERT_TRUE(store.clear());
  EXPECT_TRUE(store.clear());
  EXPECT_EQ(store.get().value(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "credentials"));
}

TEST(Keychain, RealSecretService) {
  if (std::system("command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon "
                  ">/dev/null") != 0)
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is absent";
  testing::TempDir home;
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string command =
      "cd " + home.path().string() + " && HOME=" + home.path().string() +
      " XDG_DATA_HOME=" + home.path().string() + " XDG_RUNTIME_DIR=" + home.path().string() +
      " VELTRIX_KEYRING_SESSION=1 timeout 60 dbus-run-session -- sh -c '"
      "printf bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || exit 0; " +
      std::string(self) + " --gtest_filter=KeychainInSession.*' 2>&1";
  // The keyring daemon detaches and ends only once the session bus has gone,
  // after dbus-run-session has returned; on its way out it removes its
  // control folder from `home`. Removing `home` while it still runs fails
  // part way and leaves its keyrings in the temporary folder, so this waits
  // for it, and for the bus daemon, to have ended.
  const auto out = testing::awaited_command_output(command);
  ASSERT_TRUE(out);
  if (out->find("[  PASSED  ] 1 test") == std::string::npos &&
      out->find("Failure") == std::string::npos)
    GTEST_SKIP() << "no Secret Service could start:\n" << *out;
  EXPECT_NE(out->find("[  PASSED  ] 1 test"), std::string::npos) << *out;
}

}  // namespace keychain_store_test
}  // namespace veltrix::state::secrets

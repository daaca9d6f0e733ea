/*
 * Stores one account in a pair of files, a 32-byte key and a sealed file which that key opens, and
 * checks what happens when the pair is damaged, raced over or cannot be created. A fixture gives
 * the file tests a private folder; some of them then alter the files or bring in Python's
 * ChaCha20-Poly1305 as an independent reader and writer. Content that cannot be opened reads as no
 * account, not as an error, and the next set makes the pair whole again. The last tests cover
 * generated passwords and the fallback of OsStore from keychain to file to memory.
 */
#include "veltrix/state/secrets/file_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/state/secrets/os_store.hpp"
#include "veltrix/state/secrets/password.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::secrets {
namespace file_store_test {
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  auto r = state::atomic::read_file(p);
  return r ? *r : "";
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call reads it.
void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned mode_of(const fs::path& p) {
  // Zeroed first, so a failed stat gives mode 0, which matches none of the expected modes.
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// Keeps failure apart from absence: an error fails the test here, even where the caller expects no
// account and the returned nullopt would match.
std::optional<Account> got(FileStore& store) {
  auto r = store.get();
  EXPECT_TRUE(r) << r.error().message();
  return r ? *r : std::nullopt;
}

class SealedFile : public ::testing::Test {
 protected:
  testing::TempDir data;
  // Initialised from data, so it must stay declared after it.
  fs::path folder = data.path() / "credentials";
  void SetUp() override {
    fs::create_directories(folder);
    ASSERT_TRUE(restrict(folder));
  }
};

TEST_F(SealedFile, RoundTripPrivateFilesAndClear) {
  FileStore store(folder, "gdtf-share");
  EXPECT_EQ(got(store), std::nullopt);
  EXPECT_TRUE(store.clear());  // nothing stored: no failure
  const Account account{"tech@example.org", "pass\nword\n"};  // a line feed in the password
  ASSERT_TRUE(store.set(account));
  EXPECT_EQ(got(store), account);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(store.key_path()), 0600u);
  EXPECT_EQ(mode_of(store.sealed_path()), 0600u);
  EXPECT_EQ(fs::file_size(store.key_path()), 32u);
  // A 12-byte nonce comes first and a 16-byte tag last; the cipher keeps the length of the text
  // between them. A stored form of 20 bytes would make a file of 48.
  EXPECT_EQ(fs::file_size(store.sealed_path()), 12 + stored_form(account).size() + 16);
  EXPECT_EQ(slurp(store.sealed_path()).find("pass"), std::string::npos);

  // A second store object on the same files reads what the first wrote.
  FileStore again(folder, "gdtf-share");
  EXPECT_EQ(got(again), account);
  ASSERT_TRUE(store.clear());
  EXPECT_FALSE(fs::exists(store.key_path()));
  EXPECT_FALSE(fs::exists(store.sealed_path()));
  EXPECT_EQ(got(store), std::nullopt);
}

TEST_F(SealedFile, UnreadableContentReadsAsNoAccount) {
  FileStore store(folder, "remote-assistants");
  ASSERT_TRUE(store.set({"veltrix", "secret"}));
  const std::string sealed = slurp(store.sealed_path());
  const std::string key = slurp(store.key_path());

  // One changed bit in the nonce, the ciphertext or the tag must make authentication fail, so each
  // byte position is tried.
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    std::string flipped = sealed;
    flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
    put(store.sealed_path(), flipped);
    ASSERT_EQ(got(store), std::nullopt) << "byte " << i;
  }
  // Just the nonce is left, with no room for a tag.
  put(store.sealed_path(), sealed.substr(0, 12));
  EXPECT_EQ(got(store), std::nullopt);
  put(store.sealed_path(), sealed);
  // The sealed file is intact again, so the key's length alone is wrong here, by one byte in
  // either direction.
  for (std::size_t size : {31u, 33u}) {
    put(store.key_path(), std::string(size, 'k'));
    Key k;
    // A key of the wrong length is reported as a successful false. value_or(true) makes an
    // outright error fail the comparison as well.
    EXPECT_EQ(store.key(k).value_or(true), false);
    EXPECT_EQ(got(store), std::nullopt);
  }
  // The next set writes a new key and the files belong together again.
  ASSERT_TRUE(store.set({"veltrix", "new"}));
  EXPECT_EQ(fs::file_size(store.key_path()), 32u);
  EXPECT_EQ(got(store), (Account{"veltrix", "new"}));
}

// Nonce and tag around an empty ciphertext: the empty text, which has no line
// feed, so no account.
TEST_F(SealedFile, TwentyEightBytesHoldTheEmptyText) {
  FileStore store(folder, "s");
  // Needed for the key file, which the script reads; the script then overwrites the sealed file.
  ASSERT_TRUE(store.set({"u", "p"}));
  const std::string script = R"(
import sys
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305
key = open(sys.argv[1], "rb").read()
nonce = bytes(range(12))
open(sys.argv[2], "wb").write(nonce + ChaCha20Poly1305(key).encrypt(nonce, b"", None))
)";
  put(data.path() / "seal.py", script);
  testing::command_output("python3 " + (data.path() / "seal.py").string() + " " +
                          store.key_path().string() + " " + store.sealed_path().string());
  // 12 + 0 + 16 bytes. If the script could not run, the longer file from the set above is still
  // there, so the size tells the two apart.
  if (fs::file_size(store.sealed_path()) != 28) GTEST_SKIP() << "python3-cryptography is absent";
  EXPECT_EQ(got(store), std::nullopt);
}

TEST_F(SealedFile, AnIndependentCipherOpensWhatWeSeal) {
  FileStore store(folder, "remote-assistants");
  const Account account{"veltrix", "ABCD-EFGH\nü"};
  ASSERT_TRUE(store.set(account));
  const std::string script = R"(
import sys
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305
key = open(sys.argv[1], "rb").read()
sealed = open(sys.argv[2], "rb").read()
print(ChaCha20Poly1305(key).decrypt(sealed[:12], sealed[12:], None).hex())
)";
  put(data.path() / "open.py", script);
  const auto out = testing::command_output("python3 " + (data.path() / "open.py").string() + " " +
                                           store.key_path().string() + " " +
                                           store.sealed_path().string() + " 2>&1");
  // The redirected error output carries Python's import message. Another script error does not
  // skip: it reaches the comparison below and fails there.
  if (!out || out->find("No module named") != std::string::npos)
    GTEST_SKIP() << "python3-cryptography is absent";
  // Both sides are compared as hex because the password holds a line feed and a non-ASCII
  // character. The unsigned char keeps the shift within 0 to 15: 0xC3 gives "c3".
  std::string hex;
  for (unsigned char c : stored_form(account)) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  EXPECT_EQ(*out, hex + "\n");
}

TEST_F(SealedFile, RefusesAUserNameWithALineFeed) {
  FileStore store(folder, "s");
  MemoryStore memory;
  // The user name ends at the first line feed of the stored form, so one inside it would move the
  // split. Both stores must refuse it with the same words.
  for (Secrets* s : std::initializer_list<Secrets*>{&store, &memory}) {
    auto r = s->set({"two\nlines", "p"});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "a user name cannot contain a line feed");
  }
  // The refusal comes before anything is written, not even a key.
  EXPECT_FALSE(fs::exists(store.key_path()));
}

// Two first writes at once: key and sealed file always belong together.
TEST_F(SealedFile, ConcurrentFirstWritesKeepKeyAndFileTogether) {
  // The clear at the end of a round removes both files, so each round is again a race between
  // first writes. The two stores are separate objects that meet in the same folder.
  for (int round = 0; round < 20; ++round) {
    FileStore a(folder, "race");
    FileStore b(folder, "race");
    std::thread t1([&] { EXPECT_TRUE(a.set({"a", "1"})); });
    std::thread t2([&] { EXPECT_TRUE(b.set({"b", "2"})); });
    t1.join();
    t2.join();
    // A key from one writer beside a sealed file from the other would not open and would read as
    // no account.
    const auto account = got(a);
    ASSERT_TRUE(account) << "round " << round;
    EXPECT_TRUE(account->user == "a" || account->user == "b");
    ASSERT_TRUE(a.clear());
  }
}

TEST(Passwords, FiveGroupsOfFourFromTheAlphabet) {
  // The alphabet has 32 characters: the digits and the capitals without I, L, O and U. Five groups
  // of four and four dashes make the 24 characters checked below.
  const std::regex pattern(
      "[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}-"
      "[0-9A-HJKMNP-TV-Z]{4}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string p = generate_password();
    EXPECT_EQ(p.size(), 24u);
    EXPECT_TRUE(std::regex_match(p, pattern)) << p;
    seen.insert(p);
  }
  // Twenty characters out of 32 give 2 to the power of 100 passwords, so a repeat among 200 would
  // mean a broken generator, not chance.
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Passwords, AssistantsPasswordIsMadeOnceAndKept) {
  MemoryStore store;
  EXPECT_EQ(signed_in_as(store), std::nullopt);
  auto first = assistants_password(store);
  ASSERT_TRUE(first);
  EXPECT_EQ(assistants_password(store).value_or(""), *first);
  EXPECT_EQ(signed_in_as(store), "veltrix");

  ASSERT_TRUE(store.set({"veltrix", ""}));  // an empty password is replaced
  auto replaced = assistants_password(store);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->size(), 24u);
  EXPECT_EQ(store.get().value()->password, *replaced);

  // Replaces the password even though a usable one is stored, unlike assistants_password.
  auto renewed = new_assistants_password(store);
  ASSERT_TRUE(renewed);
  EXPECT_NE(*renewed, *replaced);
}

TEST(OsStore, FallsBackToTheSealedFileThenMemory) {
  // No session bus: the keychain is a platform failure.
  testing::EnvVar bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/veltrix-bus");
  testing::EnvVar display("DISPLAY", nullptr);
  testing::TempDir data;
  OsStore store = OsStore::assistants(data.path());
  EXPECT_EQ(store.kind(), StoreKind::File);
  EXPECT_EQ(mode_of(data.path() / "credentials"), 0700u);
  auto password = assistants_password(store);
  ASSERT_TRUE(password);
  EXPECT_TRUE(fs::exists(data.path() / "credentials" / "remote-assistants.sealed"));
  // A second store on the same folder returns the same password, so it was read from disk and not
  // from the first object.
  OsStore reopened = OsStore::assistants(data.path());
  EXPECT_EQ(assistants_password(reopened).value_or(""), *password);

  // Without a data folder there is no place for a sealed file, which leaves memory.
  EXPECT_EQ(OsStore::share(std::nullopt).kind(), StoreKind::Memory);
  std::ofstream(data.path() / "blocked") << "a file, not a folder";
  // No credentials folder can be made beneath a regular file, so the file store fails too.
  EXPECT_EQ(OsStore::share(data.path() / "blocked").kind(), StoreKind::Memory);
}

}  // namespace file_store_test
}  // namespace veltrix::state::secrets

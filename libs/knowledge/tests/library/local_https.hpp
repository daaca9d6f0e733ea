#pragma once
// A Python HTTPS server of the tests' own on 127.0.0.1, with a certificate
// made for the address by openssl: the script is started with the
// certificate, its key and the folder to serve, and prints its port on its
// first line. Stopped when the object goes.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "veltrix/testing/command_output.hpp"

extern char** environ;

namespace library_test {

class LocalHttps {
 public:
  // `script` relative to the source tree.
  LocalHttps(const std::filesystem::path& work, const std::string& script) {
    namespace fs = std::filesystem;
    cert_ = work / "cert.pem";
    const fs::path key = work / "key.pem";
    const auto made = veltrix::testing::command_output(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() +
        "' -out '" + cert_.string() + "' 2>&1 >/dev/null; echo made");
    if (!made || !fs::exists(cert_)) return;
    root_ = work / "www";
    fs::create_directories(root_);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string path = (fs::path(VELTRIX_SOURCE_DIR) / script).string();
    const std::string cert = cert_.string(), key_s = key.string(), root = root_.string();
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(path.c_str()),
                    const_cast<char*>(cert.c_str()), const_cast<char*>(key_s.c_str()),
                    const_cast<char*>(root.c_str()), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c;
    while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    if (!line.empty()) port_ = std::stoi(line);
  }
  ~LocalHttps() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LocalHttps(const LocalHttps&) = delete;
  LocalHttps& operator=(const LocalHttps&) = delete;

  bool running() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& cert() const { return cert_; }

 private:
  std::filesystem::path cert_, root_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace library_test

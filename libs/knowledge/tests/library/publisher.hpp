#pragma once
// A parameter library published from memory for tests: tables and model
// files, a manifest and a timestamp signed with keys from fixed seeds, served
// through a Fetch that records what was asked.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "signing.hpp"
#include "veltrix/knowledge/library/day.hpp"
#include "veltrix/knowledge/library/fetch.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/knowledge/library/signature.hpp"

namespace library_test {

namespace lib = veltrix::knowledge::library;

inline const std::string kUrl = "https://pids.test/acme/veltrix-pids/main/tables/";
inline const std::string kModelsUrl = "https://pids.test/acme/veltrix-pids/main/models/";

// A table file of manufacturer 0x1234 with one parameter.
inline std::string table(const std::string& brand, unsigned pid = 0x8001) {
  char id[8];
  std::snprintf(id, sizeof id, "0x%04X", pid);
  return R"({"manufacturer_id":"0x1234","manufacturer":")" + brand + R"(","pids":[{"pid":")" + id +
         R"(","name":"FAN_MODE"}]})";
}

class MemoryFetch : public lib::Fetch {
 public:
  std::map<std::string, std::string> bodies;
  std::vector<std::string> asked;
  veltrix::Result<std::string, std::string> get(const std::string& url) override {
    asked.push_back(url);
    const auto it = bodies.find(url);
    if (it == bodies.end()) return veltrix::err(std::string("The requested URL returned error: 404"));
    return it->second;
  }
};

struct Publisher {
  Signer manifest_key{11};
  Signer timestamp_key{22};
  std::string version = "20261120.1";
  std::map<std::string, std::string> tables;  // name -> body
  std::map<std::string, std::string> models;  // path below models -> body
  std::int64_t signed_ago = 2;                // days before today
  std::int64_t expires_in = 5;                // days after today

  std::string manifest() const {
    std::string out = R"({"version":")" + version + R"(","files":{)";
    const char* sep = "";
    for (const auto& [n, b] : tables) {
      out += sep + ("\"" + n + "\":\"" + lib::sha256(b) + "\"");
      sep = ",";
    }
    out += "}";
    if (!models.empty()) {
      out += R"(,"models":{)";
      sep = "";
      for (const auto& [n, b] : models) {
        out += sep + ("\"" + n + "\":\"" + lib::sha256(b) + "\"");
        sep = ",";
      }
      out += "}";
    }
    return out + "}\n";
  }

  std::string timestamp(const std::string& manifest_text) const {
    const auto today = lib::Day::today().days;
    return R"({"version":")" + version + R"(","manifest":")" + lib::sha256(manifest_text) +
           R"(","signed":")" + lib::Day{today - signed_ago}.to_string() + R"(","expires":")" +
           lib::Day{today + expires_in}.to_string() + "\"}";
  }

  // Everything at its address, the timestamp naming this manifest.
  void serve(MemoryFetch& fetch) const {
    fetch.bodies.clear();
    const std::string m = manifest(), t = timestamp(m);
    fetch.bodies[kUrl + "manifest.json"] = m;
    fetch.bodies[kUrl + "manifest.json.sig"] = manifest_key.sign(m);
    fetch.bodies[kUrl + "timestamp.json"] = t;
    fetch.bodies[kUrl + "timestamp.json.sig"] = timestamp_key.sign(t);
    for (const auto& [n, b] : tables) fetch.bodies[kUrl + n] = b;
    for (const auto& [n, b] : models) fetch.bodies[kModelsUrl + n] = b;
  }

  // A library on `user` (and `shipped`) trusting this publisher.
  lib::Library library(const std::filesystem::path& user,
                       std::optional<std::filesystem::path> shipped = std::nullopt) const {
    lib::Library l = lib::Library::make(std::move(shipped), user);
    l.manifest_keys = {manifest_key.key()};
    l.timestamp_keys = {timestamp_key.key()};
    return l;
  }

  // Installs this manifest and its files into `folder` as an update would.
  void install(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    auto put = [](const std::filesystem::path& path, const std::string& body) {
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << body;
    };
    const std::string m = manifest();
    put(folder / "manifest.json", m);
    put(folder / "manifest.json.sig", manifest_key.sign(m));
    for (const auto& [n, b] : tables) put(folder / n, b);
    for (const auto& [n, b] : models) put(folder / "models" / n, b);
  }
};

}  // namespace library_test

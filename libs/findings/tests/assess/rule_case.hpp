#pragma once
// What a finding rule is expected to emit, compared on severity, id and
// arguments (never on the English text), with a readable difference.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"

namespace veltrix::findings::assess::test {

struct Want {
  Severity severity;
  std::string id;
  text::Args args;
};

inline std::string shown(const std::vector<Want>& list) {
  std::ostringstream os;
  for (const Want& w : list) {
    os << json_name(w.severity) << ' ' << w.id << " {";
    for (const auto& [k, v] : w.args) os << ' ' << k << '=' << v;
    os << " }\n";
  }
  return os.str();
}

inline std::vector<Want> got(const std::vector<Finding>& findings) {
  std::vector<Want> out;
  for (const Finding& f : findings) {
    out.push_back({f.severity, f.id, f.args});
    // Every finding rendered to a sentence of the resource, not its id.
    EXPECT_FALSE(f.text.empty());
    EXPECT_NE(f.text, f.id) << "no English text for " << f.id;
    EXPECT_EQ(f.text.find("{$"), std::string::npos) << f.text;
  }
  return out;
}

inline std::vector<Want> got(const std::optional<Finding>& finding) {
  return finding ? got(std::vector<Finding>{*finding}) : std::vector<Want>{};
}

inline void expect_findings(const std::vector<Want>& actual, const std::vector<Want>& expected) {
  EXPECT_EQ(shown(actual), shown(expected));
}

}  // namespace veltrix::findings::assess::test

#pragma once
// Checks JSON documents against JSON Schema documents with Python's
// jsonschema (Draft 2020-12), for tests of written records.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::testing {

struct SchemaCase {
  std::string name;      // shown when the outcome differs
  std::string schema;    // schema document text
  std::string instance;  // JSON text checked against it
  bool valid = true;     // the outcome expected
};

inline bool have_jsonschema() {
  return std::system("/usr/bin/python3 -c 'import jsonschema' >/dev/null 2>&1") == 0;
}

// Empty when every schema is itself valid and every case has the expected
// outcome; otherwise one line per failure.
inline std::string check_schemas(const std::vector<SchemaCase>& cases) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("veltrix-schema-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::ofstream(dir / (std::to_string(i) + ".schema.json")) << cases[i].schema;
    std::ofstream(dir / (std::to_string(i) + ".json")) << cases[i].instance;
    std::ofstream(dir / (std::to_string(i) + ".name")) << cases[i].name << '\n'
                                                       << (cases[i].valid ? 1 : 0);
  }
  std::ofstream(dir / "check.py") << R"(
import json, sys, jsonschema
d, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    name, want = open(f"{d}/{i}.name").read().split("\n")
    schema = json.load(open(f"{d}/{i}.schema.json"))
    try:
        jsonschema.Draft202012Validator.check_schema(schema)
    except jsonschema.SchemaError as e:
        print(f"{name}: schema invalid: {e.message}")
        continue
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(json.load(open(f"{d}/{i}.json"))))
    if bool(int(want)) and errors:
        print(f"{name}: refused: {errors[0].message}")
    elif not bool(int(want)) and not errors:
        print(f"{name}: accepted but should not be")
)";
  const std::string cmd = "/usr/bin/python3 " + (dir / "check.py").string() + " " + dir.string() +
                          " " + std::to_string(cases.size()) + " 2>&1";
  const std::string out = command_output(cmd).value_or("could not run python3");
  fs::remove_all(dir);
  return out;
}

}  // namespace veltrix::testing

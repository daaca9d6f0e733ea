#pragma once
// The folders of one run of a benchmark on the engine or the model: its
// records, logs, running-task markers and captures in a folder of its own,
// set for the run's length.
//
//   RunFolders folders;                      // XDG_DATA_HOME and the rest set
//   auto session = veltrix::session::Session::simulated();

#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

struct RunFolders {
  veltrix::testing::TempDir dir;
  veltrix::testing::EnvVar data_home{"XDG_DATA_HOME", (dir.path() / "data").c_str()};
  veltrix::testing::EnvVar logs{"VELTRIX_LOG_DIR", (dir.path() / "logs").c_str()};
  veltrix::testing::EnvVar running{"VELTRIX_RUNNING_DIR", (dir.path() / "running").c_str()};
  veltrix::testing::EnvVar captures{"VELTRIX_CAPTURES_DIR", (dir.path() / "captures").c_str()};
};

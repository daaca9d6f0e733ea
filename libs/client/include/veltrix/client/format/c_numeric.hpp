#pragma once
// The process's numeric locale stays "C": Qt sets the process locale from the
// environment when the application object is made, and under a German
// LC_ALL the C library would then read and write "2,5". The engine's numbers
// (JSON, CSV, logs) always use a point, so the program and every Qt test
// main call this right after making the application object. Display
// numbers go through Format, which takes its locale explicitly.

namespace veltrix::client {

// Sets LC_NUMERIC back to "C" (the other categories keep the user's locale).
void use_c_numeric();

}  // namespace veltrix::client

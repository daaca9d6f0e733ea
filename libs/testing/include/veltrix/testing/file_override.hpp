#pragma once
// Root reads and enters any file whatever its mode, through two capabilities
// (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH). A test that shows what the
// bench does with a file it may not read (mode 000) gives them up, keeping
// its user: a program it starts still reaches everything its own user may,
// wherever the checkout lies (below a home of mode 0700 too). For any other
// user there is nothing to give up, and both calls change nothing.
//
//   if (pid == 0) { if (!testing::give_up_file_override()) _exit(126); execve(...); }
//
//   testing::WithoutFileOverride shut;          // this thread, while it lives
//   EXPECT_FALSE(std::ifstream(locked).good());

namespace veltrix::testing {

// For a child between fork and exec: both capabilities gone for good, from
// this process and from every program it executes (the bounding,
// inheritable, ambient, permitted and effective sets). Only system calls,
// so it may run in the child of a threaded process. False when either
// could not be given up (root without CAP_SETPCAP).
bool give_up_file_override();

// The calling thread works without both capabilities until the object
// goes, then has them again (they stay permitted). Threads started from
// this one meanwhile begin without them too; other threads keep theirs.
class WithoutFileOverride {
 public:
  WithoutFileOverride();
  ~WithoutFileOverride();
  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

  // Whether this thread now works without them (always for a user who had
  // neither).
  bool works() const { return works_; }

 private:
  bool works_ = false;
  bool lowered_ = false;
};

}  // namespace veltrix::testing

// The concurrency helper of these tests: every thread runs the job, and a
// job that ends with an exception fails the test instead of passing unseen.
#include <atomic>
#include <stdexcept>
#include "ConcurrentRuns.h"
#include "Shared/LinuxHeadersBegin.h"
#include <gtest/gtest-spi.h>
#include "Shared/LinuxHeadersEnd.h"

namespace {

TEST(ConcurrentRuns, EveryThreadRunsTheJobOnceWithItsIndex)
{
  std::atomic<int> runs{0};
  std::atomic<int> indexSum{0};
  RunConcurrently(4, [&](int index) {
    ++runs;
    indexSum += index;
  });
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(indexSum, 0 + 1 + 2 + 3);
}

TEST(ConcurrentRuns, AnExceptionThatEndsTheJobFailsTheTest)
{
  struct Case {
    const char* what;
    std::function<void(int)> job;  // throws in thread 1 only
    const char* reported;
  } cases[] = {
    {"a standard exception", [](int i) { if (i == 1) throw std::runtime_error("broken record"); },
     "thread 1 of the job ended early with an exception: broken record"},
    {"a class-library exception", [](int i) { if (i == 1) AfxThrowMemoryException(); },
     "a class-library exception: Out of memory."},
    {"anything else", [](int i) { if (i == 1) throw 5; }, "an exception of another kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::function<void(int)>& job = c.job;
    EXPECT_NONFATAL_FAILURE(RunConcurrently(3, job), c.reported);
  }
}

} // namespace

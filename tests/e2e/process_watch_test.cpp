// The test suite's own look at processes: one that ends while it is being looked at, or has ended
// before, is an answer ("gone"), never an exception that fails the test watching it.
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/process_watch.h"

namespace e2e {
namespace {

// A child that waits to be killed; killed and reaped when the fixture goes, if not before.
class Child {
 public:
  Child() : pid_(fork()) {
    if (pid_ == 0) {
      pause();
      _exit(0);
    }
  }
  ~Child() { end(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  int pid() const { return pid_; }
  // Killed; reaped too unless it is to stay a zombie.
  void end(bool reap = true) {
    if (pid_ <= 0) return;
    if (!killed_) kill(pid_, SIGKILL);
    killed_ = true;
    if (!reap) {
      // A zombie once its /proc state says so.
      for (int look = 0; look < 500 && processUse(pid_) && processUse(pid_)->state != 'Z'; ++look)
        usleep(2000);
      return;
    }
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  int pid_;
  bool killed_ = false;
};

int openStat(int pid) {
  return open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
}

// The race that failed a test: the file opened while the process still ran, read after it ended.
// The kernel refuses that read (ESRCH); the answer is that the process has gone.
TEST(ProcessWatch, AProcessThatEndsBetweenTheOpenAndTheReadHasGone) {
  Child child;
  ASSERT_GT(child.pid(), 0);
  const int fd = openStat(child.pid());
  ASSERT_GE(fd, 0);
  child.end();
  std::optional<std::string> text;
  ASSERT_NO_THROW(text = readProcFile(fd));
  EXPECT_EQ(text, std::nullopt);
}

TEST(ProcessWatch, LiveZombieAndGoneProcesses) {
  Child child;
  ASSERT_GT(child.pid(), 0);
  const int pid = child.pid();
  ASSERT_TRUE(processAlive(pid));
  const std::optional<ProcessUse> running = processUse(pid);
  ASSERT_TRUE(running);
  EXPECT_NE(running->state, 'Z');
  ASSERT_TRUE(procFileText(pid, "stat"));

  child.end(false);
  EXPECT_FALSE(processAlive(pid)) << "a zombie is not alive";
  ASSERT_TRUE(processUse(pid));
  EXPECT_EQ(processUse(pid)->state, 'Z');

  child.end();
  EXPECT_FALSE(processAlive(pid));
  EXPECT_EQ(processUse(pid), std::nullopt);
  EXPECT_EQ(procFileText(pid, "stat"), std::nullopt);
  EXPECT_FALSE(blockedInPoll(pid));
  const RestFigures figures = watchAtRest(pid, 10ms);
  EXPECT_TRUE(figures.ended);
}

}  // namespace
}  // namespace e2e

// The timing host and its pseudo-terminal, whose other end a thread drains.
#include "bench/key_latency.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <ctime>
#include <deque>
#include <stdexcept>
#include <thread>

#include "console/console.h"
#include "flow/screens.h"
#include "hosts/terminal/raw_mode.h"
#include "vt/renderer.h"

namespace bench {
namespace {

std::int64_t threadCpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("write to the pseudo-terminal failed");
    done += static_cast<std::size_t>(n);
  }
}

// Hands out the keys of a script and times each one; the end of the script ends the run.
class TimingHost : public console::Host {
 public:
  TimingHost(const std::string& keys, int output) : keys_(keys.begin(), keys.end()), out_(output) {}

  void present(const console::Screen& screen) override {
    shown_ = screen;  // as the terminal host keeps the screen for a redraw
    const std::string frame = vt::renderFrame(display_, screen);
    if (!frame.empty()) writeAll(out_, frame);
    if (timing_) lastEnd_ = threadCpuNow();
  }

  bool keyWaiting() override { return !keys_.empty(); }

  std::optional<console::Key> takeKey() override {
    if (keys_.empty()) return std::nullopt;
    closeKey();
    const auto c = static_cast<std::uint8_t>(keys_.front());
    keys_.pop_front();
    timing_ = true;
    start_ = threadCpuNow();
    lastEnd_ = start_;
    return console::Key::character(c);
  }

  void waitForKey() override {
    if (!keys_.empty()) return;
    closeKey();
    throw console::ProgramEnd{console::EndReason::waiting};
  }

  void discardTypeAhead() override { keys_.clear(); }

  // The key before is done once the program takes or waits for the next one.
  void closeKey() {
    if (!timing_) return;
    latencies.push_back(lastEnd_ - start_);
    timing_ = false;
  }

  std::vector<std::int64_t> latencies;

 private:
  std::deque<char> keys_;
  int out_;
  vt::Display display_;
  console::Screen shown_;
  bool timing_ = false;
  std::int64_t start_ = 0;
  std::int64_t lastEnd_ = 0;
};

}  // namespace

std::vector<std::int64_t> measureKeyLatencies(const std::string& keys) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = console::rows;
  size.ws_col = console::columns;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  termios settings{};
  tcgetattr(slave, &settings);
  const termios raw = hosts::terminal::rawSettings(settings);
  tcsetattr(slave, TCSANOW, &raw);

  // The terminal's side: everything written is read and thrown away, until the program's side is
  // closed.
  std::thread drain([master] {
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  });

  TimingHost host(keys, slave);
  console::Console console(host);
  console::breakRequested = false;
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd&) {
    host.closeKey();
  }
  close(slave);
  drain.join();
  close(master);
  return host.latencies;
}

}  // namespace bench

// The ZANDIRO benchmark: one fixed session through every screen, measured with the real program in
// a pseudo-terminal and in-process on the scripted host, printed as one table. It asserts nothing.
// Wherever a figure has a baseline, both are measured in the same run and shown as a ratio, because
// the machines it runs on are shared and noisy; so is another build named with --before, taken in
// turn with this one.
#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/frame_costs.h"
#include "bench/key_latency.h"
#include "bench/operation_costs.h"
#include "bench/pty_session.h"
#include "bench/session_script.h"
#include "console/console.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "vt/renderer.h"

namespace {

constexpr double idleSeconds = 2.0;

// The program measured: the one built beside the benchmark, or the one named on the command line;
// and another build to show beside it (--before), for a change measured in one run.
std::string programPath = ZANDIRO_PROGRAM;
std::string beforePath;
constexpr int latencyRuns = 7;
constexpr int startUpRounds = 51;
constexpr int ptyRounds = 3;

template <typename T>
T median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename T>
T maximum(const std::vector<T>& v) {
  return v.empty() ? T{} : *std::max_element(v.begin(), v.end());
}

double micro(std::int64_t ns) {
  return static_cast<double>(ns) / 1000.0;
}

double ratio(double a, double b) {
  return b > 0 ? a / b : 0;
}

// The session on the scripted host: every screen the program showed (one at each wait for a key,
// one at its end) and, for each key, how many had been shown when it was taken.
struct ScriptedSession {
  std::vector<console::Screen> screens;
  std::vector<std::size_t> shownBeforeKey;
  console::EndReason end = console::EndReason::waiting;
};

class CountingHost : public console::ScriptedHost {
 public:
  CountingHost(const console::Script& script, ScriptedSession& session)
      : console::ScriptedHost(script), session_(session) {
    observer = [this](const console::Screen& s) { session_.screens.push_back(s); };
  }
  std::optional<console::Key> takeKey() override {
    std::optional<console::Key> key = console::ScriptedHost::takeKey();
    if (key) session_.shownBeforeKey.push_back(session_.screens.size());
    return key;
  }

 private:
  ScriptedSession& session_;
};

ScriptedSession scriptedSession(const std::vector<bench::SessionStep>& session) {
  ScriptedSession result;
  CountingHost host(bench::sessionScript(session), result);
  console::Console console(host);
  console::breakRequested = false;
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd& e) {
    result.end = e.reason;
  }
  return result;
}

// The rows in which two screens differ as a user sees them.
int rowsChanged(const console::Screen& a, const console::Screen& b) {
  int changed = 0;
  for (int r = 1; r <= console::rows; ++r) {
    for (int c = 1; c <= console::columns; ++c) {
      if (!vt::looksSame(a.at(r, c), b.at(r, c))) {
        ++changed;
        break;
      }
    }
  }
  return changed;
}

// The keys that draw a whole screen: those after which the screen at the next wait differs from
// the one at the wait before in at least half its rows (a cause list, a report, the menu again).
std::vector<std::size_t> wholeScreenKeys(const ScriptedSession& s) {
  std::vector<std::size_t> keys;
  for (std::size_t k = 0; k < s.shownBeforeKey.size(); ++k) {
    const std::size_t before = s.shownBeforeKey[k];
    const std::size_t after =
        k + 1 < s.shownBeforeKey.size() ? s.shownBeforeKey[k + 1] : s.screens.size();
    if (before == 0 || after == 0) continue;
    if (rowsChanged(s.screens[before - 1], s.screens[after - 1]) >= console::rows / 2)
      keys.push_back(k);
  }
  return keys;
}

// The program's CPU for each key through the pty: the median over several sessions, taken in turn
// with those of the programs it is held against, so that all see the same machine.
struct KeyCosts {
  std::vector<std::int64_t> cpu;
  std::vector<std::int64_t> wall;
};

std::vector<std::int64_t> perKeyMedian(const std::vector<std::vector<std::int64_t>>& runs) {
  std::vector<std::int64_t> perKey;
  std::size_t keys = 0;
  for (const auto& run : runs)
    keys = std::max(keys, run.size());
  for (std::size_t k = 0; k < keys; ++k) {
    std::vector<std::int64_t> samples;
    for (const auto& run : runs) {
      if (k < run.size()) samples.push_back(run[k]);
    }
    perKey.push_back(median(samples));
  }
  return perKey;
}

template <typename T>
std::vector<T> pick(const std::vector<T>& v, const std::vector<std::size_t>& indices) {
  std::vector<T> picked;
  for (std::size_t i : indices) {
    if (i < v.size()) picked.push_back(v[i]);
  }
  return picked;
}

// For each key, the median over several runs of the session; a first run warms the caches.
std::vector<std::int64_t> keyLatencies(const std::string& keys) {
  bench::measureKeyLatencies(keys);
  std::vector<std::vector<std::int64_t>> runs;
  for (int i = 0; i < latencyRuns; ++i)
    runs.push_back(bench::measureKeyLatencies(keys));
  std::vector<std::int64_t> perKey;
  for (std::size_t k = 0; k < runs.front().size(); ++k) {
    std::vector<std::int64_t> samples;
    for (const auto& run : runs) {
      if (k < run.size()) samples.push_back(run[k]);
    }
    perKey.push_back(median(samples));
  }
  return perKey;
}

struct StartUp {
  std::int64_t wall = 0;
  std::int64_t cpu = 0;
};

// Starts of each program in turn, the baseline among them, so that all see the same machine, each
// up to its own title fully read: the median for each.
struct Starting {
  std::vector<std::string> argv;
  std::size_t titleSize;
};

std::vector<StartUp> measureStartUps(const std::vector<Starting>& programs) {
  for (const Starting& p : programs)
    bench::measureStartUp(p.argv, p.titleSize);
  std::vector<std::vector<std::int64_t>> walls(programs.size()), cpus(programs.size());
  for (int i = 0; i < startUpRounds; ++i) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const bench::StartUp s = bench::measureStartUp(programs[p].argv, programs[p].titleSize);
      walls[p].push_back(s.wallNanoseconds);
      cpus[p].push_back(s.cpuNanoseconds);
    }
  }
  std::vector<StartUp> result;
  for (std::size_t p = 0; p < programs.size(); ++p)
    result.push_back({median(walls[p]), median(cpus[p])});
  return result;
}

std::string machine() {
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  utsname u{};
  uname(&u);
  return "nproc " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + ", " + model + ", Linux " +
         u.release;
}

// The keys typed up to and including key k, as far back as a few keys, Enter shown as <CR>.
std::string keysUpTo(const std::string& keys, std::size_t k) {
  std::string shown;
  const std::size_t from = k >= 11 ? k - 11 : 0;
  for (std::size_t i = from; i <= k && i < keys.size(); ++i)
    shown += keys[i] == '\r' ? std::string("<CR>") : std::string(1, keys[i]);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--before" && i + 1 < argc) {
      beforePath = argv[++i];
    } else {
      programPath = arg;
    }
  }
  const bool withBefore = !beforePath.empty();
  const std::vector<bench::SessionStep> session = bench::fixedSession();
  const std::string keys = bench::sessionKeys(session);

  // The real program first, while the benchmark is still small; then the sessions whose keys are
  // timed, the programs in turn.
  const bench::PtySession real = bench::runPtySession({programPath}, session, true, idleSeconds);
  bench::PtySession was;
  if (withBefore) was = bench::runPtySession({beforePath}, session, false, 0);
  bench::PtySession least =
      bench::runPtySession({BASELINE_PROGRAM, real.titleBytes}, session, false, 0);
  std::vector<std::vector<std::int64_t>> nowCpu, nowWall, wasCpu, wasWall, echoCpu, echoWall;
  for (int round = 0; round < ptyRounds; ++round) {
    const bench::PtySession n = bench::runPtySession({programPath}, session, false, 0);
    nowCpu.push_back(n.keyCpuNanoseconds);
    nowWall.push_back(n.keyWallNanoseconds);
    if (withBefore) {
      const bench::PtySession w = bench::runPtySession({beforePath}, session, false, 0);
      wasCpu.push_back(w.keyCpuNanoseconds);
      wasWall.push_back(w.keyWallNanoseconds);
    }
    const bench::PtySession e =
        bench::runPtySession({BASELINE_PROGRAM, real.titleBytes}, session, false, 0);
    echoCpu.push_back(e.keyCpuNanoseconds);
    echoWall.push_back(e.keyWallNanoseconds);
  }
  const KeyCosts now{perKeyMedian(nowCpu), perKeyMedian(nowWall)};
  const KeyCosts before{perKeyMedian(wasCpu), perKeyMedian(wasWall)};
  const KeyCosts echo{perKeyMedian(echoCpu), perKeyMedian(echoWall)};
  std::vector<Starting> starting = {{{BASELINE_PROGRAM, real.titleBytes}, real.titleBytes.size()},
                                    {{programPath}, real.titleBytes.size()}};
  if (withBefore) starting.push_back({{beforePath}, was.titleBytes.size()});
  const std::vector<StartUp> starts = measureStartUps(starting);
  const StartUp startEcho = starts[0];
  const StartUp start = starts[1];
  const StartUp startBefore = withBefore ? starts[2] : StartUp{};

  const ScriptedSession scripted = scriptedSession(session);
  const std::vector<std::size_t> whole = wholeScreenKeys(scripted);
  const bench::FrameCosts costs = bench::measureFrames(scripted.screens);
  const std::vector<std::int64_t> latencies = keyLatencies(keys);
  const std::vector<bench::OperationCost> operationCosts = bench::measureOperationCosts();

  std::printf("ZANDIRO benchmark: %zu keys, %zu screens shown, %zu of them visibly changed\n",
              keys.size(), costs.screensShown, costs.visibleChanges);
  std::printf("Machine: %s\n", machine().c_str());
  if (withBefore) std::printf("Before: %s\n", beforePath.c_str());
  std::printf("\n");

  // One row: the figure, this program's value, the other build's, the baseline's, and the ratios
  // of both to the baseline.
  const auto row = [withBefore](const std::string& figure, const std::string& measured,
                                const std::string& wasValue, const std::string& baseline,
                                double ratioNow, double ratioBefore, const char* target) {
    const auto r = [](double x) {
      char text[32];
      std::snprintf(text, sizeof text, "%.3g", x);
      return x > 0 ? std::string(text) : std::string();
    };
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(),
                withBefore ? wasValue.c_str() : "", baseline.c_str(), r(ratioNow).c_str(),
                withBefore ? r(ratioBefore).c_str() : "", target);
  };
  const auto us = [](double ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f us", ns / 1000.0);
    return std::string(text);
  };
  const auto count = [](std::size_t n) { return std::to_string(n); };
  const auto d = [](auto x) { return static_cast<double>(x); };

  std::printf("| Figure | Measured | Before | Baseline | Ratio | Ratio before | Target |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const bench::IdleWatch& w : real.idle) {
    char figure[200];
    std::snprintf(figure, sizeof figure,
                  "CPU per idle second, %s (%.1f s: %lld wake-ups, %lld ticks, %zu bytes)",
                  w.label.c_str(), w.seconds, static_cast<long long>(w.wakeUps),
                  static_cast<long long>(w.cpuTicks), w.bytes);
    char value[32];
    std::snprintf(value, sizeof value, "%.4f ms/s",
                  static_cast<double>(w.cpuNanoseconds) / 1e6 / w.seconds);
    row(figure, value, "", "", 0, 0, "< 1 ms/s");
  }
  row("Bytes on the wire, whole session, against a full redraw of every frame",
      count(real.bytesOnTheWire), count(was.bytesOnTheWire), count(costs.fullRedrawBytes),
      ratio(d(real.bytesOnTheWire), d(costs.fullRedrawBytes)),
      ratio(d(was.bytesOnTheWire), d(costs.fullRedrawBytes)), "<= 0.2");
  row("Bytes on the wire, against the lower bound (the least any renderer of the portable "
      "sequences could send for the screens at the key waits)",
      count(real.bytesOnTheWire), count(was.bytesOnTheWire), count(costs.lowerBound.total()),
      ratio(d(real.bytesOnTheWire), d(costs.lowerBound.total())),
      ratio(d(was.bytesOnTheWire), d(costs.lowerBound.total())), "<= 1.1");
  char perKey[160];
  std::snprintf(perKey, sizeof perKey,
                "CPU per key through a pty, the program's (read, frame, write, poll), median of "
                "the %zu keys, each the median of %d sessions, against a C echo",
                now.cpu.size(), ptyRounds);
  row(perKey, us(d(median(now.cpu))), us(d(median(before.cpu))), us(d(median(echo.cpu))),
      ratio(d(median(now.cpu)), d(median(echo.cpu))),
      ratio(d(median(before.cpu)), d(median(echo.cpu))), "<= 1.5");
  char wholeKeys[160];
  std::snprintf(wholeKeys, sizeof wholeKeys,
                "CPU per key through a pty, median of the %zu keys that draw a whole screen "
                "(a cause list, a report, the menu again)",
                whole.size());
  row(wholeKeys, us(d(median(pick(now.cpu, whole)))), us(d(median(pick(before.cpu, whole)))),
      us(d(median(pick(echo.cpu, whole)))),
      ratio(d(median(pick(now.cpu, whole))), d(median(pick(echo.cpu, whole)))),
      ratio(d(median(pick(before.cpu, whole))), d(median(pick(echo.cpu, whole)))), "<= 10");
  row("CPU per key through a pty, the dearest key", us(d(maximum(now.cpu))),
      us(d(maximum(before.cpu))), us(d(maximum(echo.cpu))), 0, 0, "");
  row("Wall time per key through a pty, from the key sent to the last byte read, median",
      us(d(median(now.wall))), us(d(median(before.wall))), us(d(median(echo.wall))),
      ratio(d(median(now.wall)), d(median(echo.wall))),
      ratio(d(median(before.wall)), d(median(echo.wall))), "");
  row("Key latency, in-process (this build only): thread CPU from key delivered to frame "
      "written (renderer, pty write), median",
      us(d(median(latencies))), "", "", 0, 0, "< 50 us");
  row("Key latency, in-process (this build only), max", us(d(maximum(latencies))), "", "", 0, 0,
      "");
  char startFigure[120];
  std::snprintf(startFigure, sizeof startFigure,
                "Start-up, exec to the title fully read from the pty, wall, median of %d",
                startUpRounds);
  row(startFigure, us(d(start.wall)), us(d(startBefore.wall)), us(d(startEcho.wall)),
      ratio(d(start.wall), d(startEcho.wall)), ratio(d(startBefore.wall), d(startEcho.wall)),
      "<= 2");
  std::snprintf(startFigure, sizeof startFigure,
                "Start-up, exec to the title, the program's CPU, median of %d", startUpRounds);
  row(startFigure, us(d(start.cpu)), us(d(startBefore.cpu)), us(d(startEcho.cpu)),
      ratio(d(start.cpu), d(startEcho.cpu)), ratio(d(startBefore.cpu), d(startEcho.cpu)), "");
  row("Peak memory, max RSS from wait4, whole session (KiB)", count(real.maxRssKiB),
      withBefore ? count(was.maxRssKiB) : "", count(least.maxRssKiB),
      ratio(d(real.maxRssKiB), d(least.maxRssKiB)), ratio(d(was.maxRssKiB), d(least.maxRssKiB)),
      "< 4096");

  std::printf(
      "\nThe title screen is %zu bytes. The renderer run in-process on the same screens sent %zu "
      "bytes (the pty: %zu), by what they do, beside the lower bound's:\n\n",
      real.titleBytes.size(), costs.renderer.total(), real.bytesOnTheWire);
  std::printf("| Bytes | Renderer | Lower bound | Ratio |\n|---|---|---|---|\n");
  const auto kindRow = [](const char* name, std::size_t renderer, std::size_t bound) {
    std::printf("| %s | %zu | %zu | %.2f |\n", name, renderer, bound,
                ratio(static_cast<double>(renderer), static_cast<double>(bound)));
  };
  kindRow("cells written", costs.renderer.cells, costs.lowerBound.cells);
  kindRow("cursor moves", costs.renderer.moves, costs.lowerBound.moves);
  kindRow("colour changes", costs.renderer.colours, costs.lowerBound.colours);
  kindRow("cursor shown and hidden", costs.renderer.cursor, costs.lowerBound.cursor);
  kindRow("scrolls", costs.renderer.scrolls, costs.lowerBound.scrolls);
  kindRow("terminal taken over and given back", costs.renderer.takeOverAndGiveBack,
          costs.lowerBound.takeOverAndGiveBack);
  kindRow("all", costs.renderer.total(), costs.lowerBound.total());
  std::printf("\n");
  std::printf("The real program ended with status %d, the scripted run as %d (0 is Q).\n",
              real.exitStatus, static_cast<int>(scripted.end));
  std::vector<std::size_t> order(now.cpu.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return now.cpu[a] > now.cpu[b]; });
  std::printf("The dearest keys through the pty:");
  for (std::size_t i = 0; i < 5 && i < order.size(); ++i)
    std::printf(" %.0f us after \"%s\";", micro(now.cpu[order[i]]),
                keysUpTo(keys, order[i]).c_str());
  std::printf("\n");

  std::printf(
      "\nOne operation of the working format, in software against the platform's long double "
      "(independent operands, the fastest of several runs):\n\n");
  std::printf("| Operation | Software | long double | Ratio |\n");
  std::printf("|---|---|---|---|\n");
  for (const bench::OperationCost& c : operationCosts) {
    std::printf("| %s | %.2f ns | %.2f ns | %.1f |\n", c.name.c_str(), c.softwareNs, c.hardwareNs,
                ratio(c.softwareNs, c.hardwareNs));
  }
  return 0;
}

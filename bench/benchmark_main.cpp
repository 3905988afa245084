// The ZANDIRO benchmark: one fixed session through every screen, measured with the real program in
// a pseudo-terminal and in-process on the scripted host, printed as one table. It asserts nothing.
// Wherever a figure has a baseline, both are measured in the same run and shown as a ratio, because
// the machines it runs on are shared and noisy.
#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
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

namespace {

constexpr double idleSeconds = 2.0;

// The program measured: the one built beside the benchmark, or the one named on the command line.
std::string programPath = ZANDIRO_PROGRAM;
constexpr int latencyRuns = 7;
constexpr int startUpRounds = 51;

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

// Every screen the program shows in the session, on the scripted host.
std::vector<console::Screen> sessionScreens(const std::vector<bench::SessionStep>& session,
                                            console::EndReason& end) {
  std::vector<console::Screen> screens;
  console::ScriptedHost host(bench::sessionScript(session));
  host.observer = [&screens](const console::Screen& s) { screens.push_back(s); };
  console::Console console(host);
  console::breakRequested = false;
  end = console::EndReason::waiting;
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd& e) {
    end = e.reason;
  }
  return screens;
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

struct StartUps {
  std::int64_t programWall = 0;
  std::int64_t programCpu = 0;
  std::int64_t baselineWall = 0;
  std::int64_t baselineCpu = 0;
};

// Starts of the program and of the baseline in turn, so that both see the same machine.
StartUps measureStartUps(const std::string& title) {
  const std::vector<std::string> program = {programPath};
  const std::vector<std::string> baseline = {BASELINE_PROGRAM, title};
  bench::measureStartUp(program, title.size());
  bench::measureStartUp(baseline, title.size());
  std::vector<std::int64_t> pw, pc, bw, bc;
  for (int i = 0; i < startUpRounds; ++i) {
    const bench::StartUp p = bench::measureStartUp(program, title.size());
    const bench::StartUp b = bench::measureStartUp(baseline, title.size());
    pw.push_back(p.wallNanoseconds);
    pc.push_back(p.cpuNanoseconds);
    bw.push_back(b.wallNanoseconds);
    bc.push_back(b.cpuNanoseconds);
  }
  return {median(pw), median(pc), median(bw), median(bc)};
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
  if (argc > 1) programPath = argv[1];
  const std::vector<bench::SessionStep> session = bench::fixedSession();
  const std::string keys = bench::sessionKeys(session);

  // The real program first, while the benchmark is still small.
  const bench::PtySession real = bench::runPtySession({programPath}, session, true, idleSeconds);
  const bench::PtySession least =
      bench::runPtySession({BASELINE_PROGRAM, real.titleBytes}, session, false, 0);
  const StartUps start = measureStartUps(real.titleBytes);

  console::EndReason scriptedEnd{};
  const std::vector<console::Screen> screens = sessionScreens(session, scriptedEnd);
  const bench::FrameCosts costs = bench::measureFrames(screens);
  const std::vector<std::int64_t> latencies = keyLatencies(keys);
  const std::vector<bench::OperationCost> operationCosts = bench::measureOperationCosts();

  std::printf("ZANDIRO benchmark: %zu keys, %zu screens shown, %zu of them visibly changed\n",
              keys.size(), costs.screensShown, costs.visibleChanges);
  std::printf("Machine: %s\n\n", machine().c_str());

  std::printf("| Figure | Measured | Baseline | Ratio | Target |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const bench::IdleWatch& w : real.idle) {
    std::printf(
        "| CPU per idle second, %s (%.1f s: %lld wake-ups, %lld ticks, %zu bytes) | "
        "%.4f ms/s | | | < 1 ms/s |\n",
        w.label.c_str(), w.seconds, static_cast<long long>(w.wakeUps),
        static_cast<long long>(w.cpuTicks), w.bytes,
        static_cast<double>(w.cpuNanoseconds) / 1e6 / w.seconds);
  }
  const double wire = static_cast<double>(real.bytesOnTheWire);
  std::printf(
      "| Bytes on the wire, whole session, against a full redraw | %zu | %zu | %.3f | <= 0.2 |\n",
      real.bytesOnTheWire, costs.fullRedrawBytes,
      ratio(wire, static_cast<double>(costs.fullRedrawBytes)));
  std::printf(
      "| Bytes on the wire, against the lower bound (CUP per run, SGR per change, "
      "scroll region) | %zu | %zu | %.3f | <= 1.3 |\n",
      real.bytesOnTheWire, costs.lowerBound, ratio(wire, static_cast<double>(costs.lowerBound)));
  std::printf(
      "| Bytes on the wire, against the tight bound (cheapest move along a row) | %zu | %zu "
      "| %.3f | |\n",
      real.bytesOnTheWire, costs.tightBound, ratio(wire, static_cast<double>(costs.tightBound)));
  std::printf(
      "| Key latency, in-process: thread CPU from key delivered to frame written "
      "(renderer, pty write), median | %.1f us | | | < 50 us |\n",
      micro(median(latencies)));
  std::printf("| Key latency, in-process, max | %.1f us | | | |\n", micro(maximum(latencies)));
  std::printf(
      "| Key latency, pty: the program's CPU per key (read, frame, write, poll), median | "
      "%.1f us | C echo %.1f us | %.2f | |\n",
      micro(median(real.keyCpuNanoseconds)), micro(median(least.keyCpuNanoseconds)),
      ratio(static_cast<double>(median(real.keyCpuNanoseconds)),
            static_cast<double>(median(least.keyCpuNanoseconds))));
  std::printf(
      "| Key latency, pty: the program's CPU per key, max | %.1f us | C echo %.1f us | | |\n",
      micro(maximum(real.keyCpuNanoseconds)), micro(maximum(least.keyCpuNanoseconds)));
  std::printf(
      "| Key latency, pty: wall time from key sent to last byte read, median | %.1f us | C "
      "echo %.1f us | %.2f | |\n",
      micro(median(real.keyWallNanoseconds)), micro(median(least.keyWallNanoseconds)),
      ratio(static_cast<double>(median(real.keyWallNanoseconds)),
            static_cast<double>(median(least.keyWallNanoseconds))));
  std::printf(
      "| Start-up, exec to the title fully read from the pty, wall, median of %d | %.0f us | "
      "C program %.0f us | %.2f | <= 2 |\n",
      startUpRounds, micro(start.programWall), micro(start.baselineWall),
      ratio(static_cast<double>(start.programWall), static_cast<double>(start.baselineWall)));
  std::printf(
      "| Start-up, exec to the title, the program's CPU, median of %d | %.0f us | C program "
      "%.0f us | %.2f | |\n",
      startUpRounds, micro(start.programCpu), micro(start.baselineCpu),
      ratio(static_cast<double>(start.programCpu), static_cast<double>(start.baselineCpu)));
  std::printf(
      "| Peak memory, max RSS from wait4, whole session | %ld KiB | C program %ld KiB | %.2f "
      "| < 4096 KiB |\n",
      real.maxRssKiB, least.maxRssKiB,
      ratio(static_cast<double>(real.maxRssKiB), static_cast<double>(least.maxRssKiB)));

  std::printf(
      "\nThe title screen is %zu bytes. The renderer run in-process on the same screens "
      "sent %zu bytes (the pty: %zu); a plain cell diff without the scroll region would "
      "need %zu.\n",
      real.titleBytes.size(), costs.rendererBytes, real.bytesOnTheWire, costs.cellDiffBound);
  std::printf("The real program ended with status %d, the scripted run as %d (0 is Q).\n",
              real.exitStatus, static_cast<int>(scriptedEnd));
  std::vector<std::size_t> order(latencies.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return latencies[a] > latencies[b]; });
  std::printf("The slowest keys in-process:");
  for (std::size_t i = 0; i < 5 && i < order.size(); ++i)
    std::printf(" %.0f us after \"%s\";", micro(latencies[order[i]]),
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

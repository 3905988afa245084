// End-to-end test support: the real zandiro in a pane of a private tmux server at 80x25, driven
// with send-keys (or a paste of raw bytes) and read back with capture-pane (text and colours) and
// the pane's cursor. The pane runs the program through a small shell script that records the
// terminal's settings before and after it (stty -g) and its exit status, and then keeps the pane
// open so that the screen the program left can be read; or it runs an interactive shell with job
// control, at whose prompt the test types.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// PC colour numbers (foreground 0-15, background 0-7); -1 is the terminal's default colour.
struct Colour {
  int foreground = -1;
  int background = -1;
  bool blink = false;
  bool operator==(const Colour&) const = default;
};

struct PaneCell {
  char character = ' ';
  Colour colour;
};

// What capture-pane -e shows: rows 1 to 25 of 80 cells each.
struct PaneScreen {
  std::vector<std::vector<PaneCell>> rows;

  // The row's text, trailing blanks removed.
  std::string rowText(int row) const;
  // The colours of the row's characters other than blanks, one "fg/bg" for each run of the
  // same colour ("0/7 14/0"); a blank shows no foreground, so blanks are left out here.
  std::string textColours(int row) const;
  // The backgrounds of all the row's cells as runs "bg*count" ("0*21 7*11 0*48"); "d" for the
  // terminal's default.
  std::string backgrounds(int row) const;
  // All rows, numbered, for failure messages.
  std::string dump() const;
};

// Parses the output of capture-pane -p -e -N into cells; the SGR codes that tmux writes are
// translated back into PC colour numbers.
PaneScreen parseCapture(std::string_view capture, int width, int height);

struct PaneCursor {
  int row;  // 1-based
  int column;
  bool visible;
  bool operator==(const PaneCursor&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PaneCursor& cursor);

// What runs in the pane.
enum class PaneShell {
  // sh runs zandiro once and records the settings before and after it and its exit status. The
  // shell outlives a hang-up of its terminal, so that it also records the status of a program
  // whose terminal was closed.
  recorder,
  // The same, but a hang-up ends the shell at once, as it ends a login shell, and the kernel then
  // hangs the program up as well.
  recorderEndingWithTerminal,
  // An interactive shell with job control (dash -i), at whose prompt `stty -g > before` and
  // zandiro are typed at the start; the test types what follows. dash gives the terminal no
  // settings of its own when a job stops, so what the next command sees is what the program left.
  jobControl,
  // sh runs zandiro inside GNU screen (its own server, configured for this session only: no
  // background-colour erase, no start-up message, and the session ends with its terminal instead
  // of detaching), as the recorder does; GNU screen must be installed.
  insideScreen,
};

class TmuxSession {
 public:
  // Starts a private server (tmux -L <unique name> -f /dev/null) with one pane of the given size
  // running zandiro, in a fresh working directory. Throws std::runtime_error when tmux is
  // missing or does not start.
  explicit TmuxSession(int width = 80, int height = 25);
  explicit TmuxSession(PaneShell shell, int width = 80, int height = 25);
  // Ends the server and everything in its pane, and removes the working directory.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Text typed as it is (send-keys -l).
  void type(std::string_view text);
  // Named keys, as tmux names them: "Enter", "Escape", "C-c", "F1", "BSpace".
  void press(std::string_view key);
  // Bytes exactly as given, all at once, as a terminal passes on a paste (paste-buffer -r).
  void paste(std::string_view bytes);
  // Bytes exactly as given, pasted as a terminal pastes with bracketed paste (paste-buffer -p -r):
  // between CSI 200~ and CSI 201~ when the program in the pane has asked for that, else bare.
  void pasteBracketed(std::string_view bytes);
  // Bytes exactly as given, as keys in one send-keys -H: tmux hands them to the program in one
  // write, as it does with an Esc and the key after it when the two come within its escape delay.
  void sendBytes(std::string_view bytes);
  // A command line for the job-control shell: the text, then Enter.
  void typeCommand(std::string_view line);
  // What the job-control shell types after the program's command to record as the recorder does:
  // the status, then the settings after it.
  static constexpr std::string_view recordEnd =
      "s=$?; stty -g > after; echo $s > status.new; mv status.new status";

  PaneScreen capture();
  PaneCursor cursor();
  // The pane's characters without attributes, one line a row, as capture-pane -p gives them.
  std::string captureText();

  // Polls the pane until a row shows the text (anywhere in it) or the timeout passes.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Polls until the cursor stands there, shown or hidden as given (a prompt and the cursor
  // shown after it are two frames).
  bool waitForCursor(const PaneCursor& expected, std::chrono::milliseconds timeout = 5s);
  // Polls until the given row reads exactly the text (trailing blanks aside).
  bool waitForRow(int row, std::string_view text, std::chrono::milliseconds timeout = 5s);

  // The program's exit status once it has ended and the shell has recorded the settings after
  // it; none when it has not ended within the timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = 5s);
  // The terminal's settings (stty -g) before the program started and after it ended.
  std::string settingsBefore();
  std::string settingsAfter();
  // A file the shell wrote in the session's working directory, trailing blanks and line ends
  // removed; empty when there is none.
  std::string fileText(const std::string& name) const;

  // The program's process id; 0 when it is not (or no longer) running.
  int programPid();
  // Polls until the program has taken every byte sent to it and waits in poll(), using no CPU,
  // for a few looks in a row; false when it has not within the timeout or has ended.
  bool waitUntilResting(std::chrono::milliseconds timeout = 10s);
  // Whether the pane has asked tmux for mouse reports, in any mode or encoding.
  bool mouseReporting();
  // The pane's terminal device, /dev/pts/N.
  std::string paneTty();
  // Kills the pane: tmux closes its terminal, as when a terminal window is closed.
  void killPane();
  void resize(int width, int height);

 private:
  // Runs tmux with this session's server; the output of the command, or a runtime_error when it
  // fails.
  std::string tmux(const std::vector<std::string>& arguments);
  // Loads the bytes into a buffer and pastes it into the pane, with or without the brackets.
  void pasteBuffer(std::string_view bytes, bool bracketed);
  // Kills the server with everything in its pane, lets the watchdog go and removes the working
  // directory.
  void endServer() noexcept;

  std::string server_;
  std::string directory_;
  int width_;
  int height_;
  // The watchdog that ends the server should the test process end without the destructor, and
  // the end of its pipe that this process holds.
  int watchdog_ = -1;
  int watchdogHold_ = -1;
};

// The program the panes run, which each test executable names (tests/e2e/built_program.cpp: the
// build's own zandiro): its path, and what runs it when it is built for another processor or
// system (an emulator and its arguments), if anything.
struct ProgramUnderTest {
  std::string path;
  std::vector<std::string> runner;
};
const ProgramUnderTest& programUnderTest();

// The shell words that start the program under test: its path, after what runs it.
std::string programCommand();

// The text as one word of a shell command line, in single quotes.
std::string shellQuoted(std::string_view text);

}  // namespace e2e

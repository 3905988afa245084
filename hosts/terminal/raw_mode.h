// Raw mode on the terminal: keys arrive one byte at a time, unechoed and untranslated, while
// Ctrl+C still raises SIGINT (the break key) and Ctrl+Z SIGTSTP. The settings found at start are
// given back exactly, by the destructor at the latest.
#pragma once

#include <termios.h>

namespace hosts::terminal {

class RawMode {
 public:
  // Reads the terminal's settings as found; throws std::system_error when fd is no terminal.
  // Nothing is changed until enter().
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Puts the terminal into raw mode; again after a resume, when the shell has had it. Throws
  // std::system_error when the terminal refuses.
  void enter();

  // Gives the settings back as they were found and drops unread input. Does nothing when they
  // are already back; a terminal that has gone away is not an error here.
  void restore() noexcept;

  bool active() const { return active_; }
  const termios& original() const { return original_; }

 private:
  int fd_;
  termios original_{};
  bool active_ = false;
};

// The settings of raw mode, made from the settings found.
termios rawSettings(const termios& original);

}  // namespace hosts::terminal

// The terminal host on a pseudo-terminal that the test holds the other end of, for what tmux
// cannot time exactly: where one read of the terminal ends inside an escape sequence whose rest
// is already waiting, and a lone Esc whose next key really comes late.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "console/key.h"
#include "hosts/terminal/terminal_host.h"
#include "vt/escape_codes.h"
#include "vt/key_decoder.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using console::Key;
using hosts::terminal::TerminalHost;
using vt::KeyDecoder;

struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  PseudoTerminal() {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) master = slave = -1;
  }
  ~PseudoTerminal() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  void send(const std::string& bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits until the program's end holds at least that many bytes, or as many as it will take.
  void waitUntilHeld(int count) const {
    int held = -1;
    int last = -2;
    for (int look = 0; look < 200 && held < count; ++look) {
      ioctl(slave, FIONREAD, &held);
      if (held == last && held > 0 && look > 20) break;
      last = held;
      std::this_thread::sleep_for(5ms);
    }
  }
};

// What the host has written to the terminal and the test has not yet read.
std::string sentByTheHost(const PseudoTerminal& pty) {
  std::string sent;
  char buffer[4096];
  for (;;) {
    pollfd fd{pty.master, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0) return sent;
    const ssize_t n = read(pty.master, buffer, sizeof buffer);
    if (n <= 0) return sent;
    sent.append(buffer, static_cast<std::size_t>(n));
  }
}

std::vector<Key> keysWaiting(TerminalHost& host) {
  std::vector<Key> keys;
  while (host.keyWaiting())
    keys.push_back(*host.takeKey());
  return keys;
}

// A burst longer than one read, the Left arrow at its end cut by the read: the host then spends
// longer on the keys it has than the Esc timeout. The rest of the arrow was waiting all the time,
// so the three bytes are still the one key, not Esc (which clears the line) and "[D" typed.
TEST(TerminalHostOnAPseudoTerminal, ASequenceCutByAReadIsOneKeyWhenItsRestWasWaiting) {
  PseudoTerminal pty;
  ASSERT_GE(pty.master, 0);
  TerminalHost host(pty.slave, pty.slave);
  // A terminal passes on at most 4095 or 4096 bytes at a time; either way the arrow is cut.
  const std::string burst = std::string(4094, 'a') + "\x1b[D";
  ASSERT_NO_FATAL_FAILURE(pty.send(burst));
  pty.waitUntilHeld(4095);

  ASSERT_TRUE(host.keyWaiting());
  std::this_thread::sleep_for(KeyDecoder::escTimeout * 3);
  const std::vector<Key> keys = keysWaiting(host);
  ASSERT_EQ(keys.size(), 4095u);
  EXPECT_EQ(keys.front(), Key::character('a'));
  EXPECT_EQ(keys[4093], Key::character('a'));
  EXPECT_EQ(keys.back(), Key::scan(console::scan::left)) << keys.back().name();
}

// Nothing follows a lone Esc within the timeout: the wait ends with the Esc key, and what comes
// later are keys of their own.
TEST(TerminalHostOnAPseudoTerminal, ALoneEscIsTheEscKeyAndWhatComesLaterIsNotGluedToIt) {
  PseudoTerminal pty;
  ASSERT_GE(pty.master, 0);
  TerminalHost host(pty.slave, pty.slave);
  ASSERT_NO_FATAL_FAILURE(pty.send("\x1b"));
  pty.waitUntilHeld(1);

  const auto start = std::chrono::steady_clock::now();
  while (!host.keyWaiting())
    host.waitForKey();
  EXPECT_GE(std::chrono::steady_clock::now() - start, KeyDecoder::escTimeout / 2);
  EXPECT_EQ(host.takeKey(), Key::character(console::code::esc));

  std::this_thread::sleep_for(KeyDecoder::escTimeout * 2);
  ASSERT_NO_FATAL_FAILURE(pty.send("[D"));
  pty.waitUntilHeld(2);
  while (!host.keyWaiting())
    host.waitForKey();
  EXPECT_EQ(keysWaiting(host), (std::vector<Key>{Key::character('['), Key::character('D')}));
}

// Esc and the keys after it, in one read and split across reads within the Esc timeout: the Esc
// key, then those keys, never an Alt combination that would lose them.
TEST(TerminalHostOnAPseudoTerminal, EscThenKeysInOneReadOrSplitWithinTheTimeoutAreEscThenTheKeys) {
  const std::vector<Key> escThen30 = {Key::character(console::code::esc), Key::character('3'),
                                      Key::character('0')};
  {
    PseudoTerminal pty;
    ASSERT_GE(pty.master, 0);
    TerminalHost host(pty.slave, pty.slave);
    ASSERT_NO_FATAL_FAILURE(
        pty.send("\x1b"
                 "30"));
    pty.waitUntilHeld(3);
    while (!host.keyWaiting())
      host.waitForKey();
    EXPECT_EQ(keysWaiting(host), escThen30);
  }
  {
    PseudoTerminal pty;
    ASSERT_GE(pty.master, 0);
    TerminalHost host(pty.slave, pty.slave);
    ASSERT_NO_FATAL_FAILURE(pty.send("\x1b"));
    pty.waitUntilHeld(1);
    ASSERT_FALSE(host.keyWaiting());  // the Esc is read and waits for what may follow it
    ASSERT_NO_FATAL_FAILURE(pty.send("30"));
    pty.waitUntilHeld(2);
    std::vector<Key> keys;
    while (keys.size() < 3) {
      while (!host.keyWaiting())
        host.waitForKey();
      for (const Key& key : keysWaiting(host))
        keys.push_back(key);
    }
    EXPECT_EQ(keys, escThen30);
  }
}

// Bracketed paste is asked for when the host takes the terminal and given back off when it ends;
// a laboratory row pasted in pieces, its brackets cut across the terminal's writes, is typed as
// its values ended by Enter, and a Tab typed after it is the Tab key again.
TEST(TerminalHostOnAPseudoTerminal,
     APasteInPiecesTypesItsValuesAndBracketedPasteIsOnlyWhileItRuns) {
  PseudoTerminal pty;
  ASSERT_GE(pty.master, 0);
  const Key enter = Key::character(console::code::enter);
  std::vector<Key> keys;
  {
    TerminalHost host(pty.slave, pty.slave);
    EXPECT_NE(sentByTheHost(pty).find(vt::escape::bracketedPasteOn), std::string::npos);
    // Each piece is read on its own: the host reads once when asked whether a key waits.
    for (const std::string piece : {"\x1b[20", "0~40\t7.", "40\t140\x1b", "[201", "~\t"}) {
      ASSERT_NO_FATAL_FAILURE(pty.send(piece));
      pty.waitUntilHeld(static_cast<int>(piece.size()));
      for (const Key& key : keysWaiting(host))
        keys.push_back(key);
    }
    host.finish();
    const std::string atTheEnd = sentByTheHost(pty);
    EXPECT_NE(atTheEnd.find(vt::escape::bracketedPasteOff), std::string::npos);
    EXPECT_EQ(atTheEnd.find(vt::escape::bracketedPasteOn), std::string::npos);
  }
  const std::vector<Key> typed = {
      Key::character('4'), Key::character('0'), enter, Key::character('7'), Key::character('.'),
      Key::character('4'), Key::character('0'), enter, Key::character('1'), Key::character('4'),
      Key::character('0'), Key::character('\t')};
  EXPECT_EQ(keys, typed);
}

}  // namespace
}  // namespace e2e

// The key decoder: the bytes each terminal sends and the keys they give, the Esc timeout at its
// boundary, unknown sequences and mouse reports swallowed, and bracketed paste typed by the
// paste rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vt/key_decoder.h"

namespace {

using namespace console;
using namespace std::chrono_literals;
using namespace std::string_literals;
using vt::Clock;
using vt::KeyDecoder;

// "\033" is written in octal in the byte strings below: an octal escape ends after three
// digits, so "\033a" is Esc followed by 'a' (a hex escape would swallow the 'a').
Key c(char ch) {
  return Key::character(static_cast<std::uint8_t>(ch));
}
Key c(int code) {
  return Key::character(static_cast<std::uint8_t>(code));
}
Key s(int code) {
  return Key::scan(static_cast<std::uint8_t>(code));
}
const Key esc = c(27);
const Key f1 = s(59), f2 = s(60), f3 = s(61), f4 = s(62), f5 = s(63), f6 = s(64), f7 = s(65),
          f8 = s(66), f9 = s(67), f10 = s(68), f11 = s(133), f12 = s(134);
const Key home = s(71), up = s(72), pgUp = s(73), left = s(75), right = s(77), end = s(79),
          down = s(80), pgDn = s(81), ins = s(82), del = s(83);

const Clock::time_point t0{};

std::string describe(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys)
    out.append("[").append(k.name()).append("]");
  return out;
}

std::vector<Key> drain(KeyDecoder& d) {
  std::vector<Key> keys;
  while (const std::optional<Key> k = d.next())
    keys.push_back(*k);
  return keys;
}

void feedAll(KeyDecoder& d, const std::string& bytes, Clock::time_point at) {
  for (const char b : bytes)
    d.feed(static_cast<std::uint8_t>(b), at);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;    // at once, as the last byte arrives
  std::vector<Key> late{};  // when the input then stops for the Esc timeout
};

const Case cases[] = {
    // Keys that are one byte.
    {"printable", "aZ~ 0", {c('a'), c('Z'), c('~'), c(' '), c('0')}},
    {"Enter, Ctrl+J, Tab", "\r\n\t", {c(13), c(10), c(9)}},
    {"Backspace as 127 and as 8", "\x7f\b", {c(8), c(8)}},
    {"control codes", "\x01\x03\x1f", {c(1), c(3), c(31)}},
    {"Ctrl+@ has only a scan code", "\0"s, {s(3)}},
    {"bytes 128-255, and 0x9B is no CSI", "\x80\x9b\x41\xff", {c(128), c(155), c('A'), c(255)}},

    // xterm and VTE.
    {"xterm F1-F4", "\033OP\033OQ\033OR\033OS", {f1, f2, f3, f4}},
    {"F5-F12",
     "\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~",
     {f5, f6, f7, f8, f9, f10, f11, f12}},
    {"arrows, normal cursor mode", "\033[A\033[B\033[C\033[D", {up, down, right, left}},
    {"arrows, application cursor mode", "\033OA\033OB\033OC\033OD", {up, down, right, left}},
    {"xterm Home and End", "\033[H\033[F\033OH\033OF", {home, end, home, end}},
    {"editing keys", "\033[2~\033[3~\033[5~\033[6~", {ins, del, pgUp, pgDn}},
    {"modified F1", "\033[1;2P\033[1;5P\033[1;3P", {s(84), s(94), s(104)}},
    {"modified F3, not a cursor report", "\033[1;5R", {s(96)}},
    {"modified F5-F12",
     "\033[15;2~\033[21;5~\033[23;2~\033[24;5~\033[24;3~",
     {s(88), s(103), s(135), s(138), s(140)}},
    {"Ctrl+grey keys",
     "\033[1;5H\033[1;5A\033[5;5~\033[1;5D\033[1;5C\033[1;5F\033[1;5B\033[6;5~\033[2;5~\033[3;5~",
     {s(119), s(141), s(132), s(115), s(116), s(117), s(145), s(118), s(146), s(147)}},
    {"Alt+grey keys",
     "\033[1;3H\033[1;3A\033[5;3~\033[1;3D\033[1;3C\033[1;3F\033[1;3B\033[6;3~\033[2;3~\033[3;3~",
     {s(151), s(152), s(153), s(155), s(157), s(159), s(160), s(161), s(162), s(163)}},
    {"Shift+grey keys are the plain keys", "\033[1;2A\033[1;2H\033[3;2~", {up, home, del}},
    {"Alt wins over Ctrl, Ctrl over Shift; Meta reads as Alt",
     "\033[1;7A\033[1;6D\033[1;9A\033[15;8~",
     {s(152), s(115), s(152), s(108)}},
    {"modifier as the only parameter (old xterm, konsole, macOS Terminal)",
     "\033O2P\033O5D\033[5D",
     {s(84), s(115), s(115)}},

    // VT220.
    {"VT220 Find and Select", "\033[1~\033[4~", {home, end}},
    {"VT220 F13-F20 are Shift+F3..F10",
     "\033[25~\033[26~\033[28~\033[29~\033[31~\033[32~\033[33~\033[34~",
     {s(86), s(87), s(88), s(89), s(90), s(91), s(92), s(93)}},

    // rxvt.
    {"rxvt F1-F4, Home, End",
     "\033[11~\033[12~\033[13~\033[14~\033[7~\033[8~",
     {f1, f2, f3, f4, home, end}},
    {"rxvt $ ^ @ suffixes",
     "\033[7$\033[7^\033[3^\033[3@\033[11^\033[23$\033[5^",
     {home, s(119), s(147), s(147), s(94), s(135), s(132)}},
    {"rxvt $ ends the sequence at once", "\033[2$x", {ins, c('x')}},
    {"rxvt Shift+arrows and Ctrl+arrows",
     "\033[a\033[d\033Oa\033Ob\033Oc\033Od",
     {up, left, s(141), s(145), s(116), s(115)}},
    {"Shift+Tab", "\033[Z", {s(15)}},

    // st.
    {"st Insert and End", "\033[4h\033[4~", {ins, end}},

    // Linux console.
    {"Linux console F1-F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", {f1, f2, f3, f4, f5}},
    {"Linux CSI [ takes exactly one more byte", "\033[[Ax\033[[Zy", {f1, c('x'), c('y')}},
    {"Linux keypad 5", "\033[G", {s(76)}},

    // What tmux and GNU screen give the program.
    {"tmux and screen",
     "\033[1~\033[4~\033OP\033[1;2P\033[15;3~\033[1;5H\033[1;5A",
     {home, end, f1, s(84), s(108), s(119), s(141)}},

    // Esc in front of a key, in the same read: the Esc key, then that key. tmux and GNU screen
    // pass the two on together when the second comes within their escape delay.
    {"Esc then letters, digits and symbols",
     "\033a\033A\0333\033-",
     {esc, c('a'), esc, c('A'), esc, c('3'), esc, c('-')}},
    {"Esc then [ or O cut by another key", "\033[\033O\r", {esc, c('['), esc, c('O'), c(13)}},
    {"Esc then an entry typed on", "\03330\r", {esc, c('3'), c('0'), c(13)}},
    {"Esc then blank", "\033 ", {esc, c(' ')}},
    {"Esc then Backspace, Enter, Tab", "\033\x7f\033\r\033\t", {esc, c(8), esc, c(13), esc, c(9)}},
    {"Esc then control keys, CAN and SUB among them",
     "\033\x01\033\x18\033\x1a",
     {esc, c(1), esc, c(24), esc, c(26)}},
    {"Esc then a byte 128-255", "\033\xe9", {esc, c(0xe9)}},
    {"Esc then a complete key sequence",
     "\033\033[D\033\033OP\033\033[15~\033\033[[A\033\033[1;3D",
     {esc, left, esc, f1, esc, f5, esc, f1, esc, s(155)}},
    {"Esc then an unknown sequence is still Esc", "\033\033[99~x", {esc, c('x')}},
    {"Esc, then ESC ] and ESC P before a letter",
     "\033]x\033Pa",
     {esc, c(']'), c('x'), esc, c('P'), c('a')}},
    {"Alt only where the sequence says so", "\033[1;3D\033[15;3~", {s(155), s(108)}},

    // Stopping inside a sequence.
    {"lone Esc", "\033", {}, {esc}},
    {"ESC [ is Esc, then [", "\033[", {}, {esc, c('[')}},
    {"ESC O is Esc, then O", "\033O", {}, {esc, c('O')}},
    {"ESC ] is Esc, then ]", "\033]", {}, {esc, c(']')}},
    {"ESC P is Esc, then P", "\033P", {}, {esc, c('P')}},
    {"two Escs", "\033\033", {esc}, {esc}},
    {"Esc, then ESC [", "\033\033[", {esc}, {esc, c('[')}},
    {"anything longer is dropped", "\033[1;5", {}, {}},
    {"SS3 with modifier digits only", "\033O5", {}, {}},

    // Sequences that are no key.
    {"unknown CSI", "\033[99~x\033[1;2;3Ay\033[27;5;13~z", {c('x'), c('y'), c('z')}},
    {"replies: device attributes, focus, cursor position",
     "\033[?62;22c\033[>0;276;0ca\033[I\033[Ob\033[12;40Rc",
     {c('a'), c('b'), c('c')}},
    {"intermediate bytes", "\033[1 qx\033[?1;2$yz", {c('x'), c('z')}},
    {"report strings to BEL or ST",
     "\033]11;rgb:0000/0000/0000\x07x\033]10;rgb:ffff/ffff/ffff\033\\y\033P1$r0m\033\\z",
     {c('x'), c('y'), c('z')}},
    {"unknown SS3", "\033Ozx\033O5Zy", {c('x'), c('y')}},
    {"over-long parameters", "\033[" + std::string(40, '1') + "Ax", {c('x')}},

    // Mouse reports from a terminal that an earlier program left reporting: read whole, no key.
    // X10: `CSI M`, then the button, column and row, each 32 plus its value.
    {"X10 press and release at 1,1", "\033[M !!\033[M#!!x", {c('x')}},
    {"X10 bytes that look like digits and a point", "\033[M042\033[M.7.\r", {c(13)}},
    {"X10 bytes that are Esc and other control codes",
     "\033[M\033\x18\x7fx\033[M\r\t\by",
     {c('x'), c('y')}},
    {"X10 bytes that look like a key sequence", "\033[M\033[Ax", {c('x')}},
    {"X10 bytes 0 and 128-255 (past the last coordinate, wide terminals)",
     "\033[M\xff\0\xe0y"s,
     {c('y')}},
    {"X10 report, then a key sequence", "\033[M`~~\033[A", {up}},
    {"SGR press, release and wheel",
     "\033[<0;12;5M\033[<0;12;5m\033[<64;300;200Mx\033[<2;1;1m",
     {c('x')}},
    {"urxvt press and release", "\033[32;12;5M\033[35;1;1Mx", {c('x')}},
    {"CSI M alone is the Linux Macro key, no key", "\033[M", {}, {}},
    {"an X10 report cut short is dropped", "\033[M !", {}, {}},

    // Bytes that break a sequence off.
    {"CAN and SUB abort", "\033[1\x18x\033[1;5\x1ay\033]0;title\x18z", {c('x'), c('y'), c('z')}},
    {"ESC starts anew", "\033[1\033[B\033O\033OA\033]0;ab\033[C", {down, esc, c('O'), up, right}},
    {"another control byte is decoded after the dropped sequence",
     "\033[1\r\033[[\x7f\033O\t\033[2\xe9",
     {c(13), c(8), esc, c('O'), c(9), c(0xe9)}},

    // Bracketed paste: typed by the paste rule, no sequence decoded inside.
    {"a paste decodes no sequence, and its control characters are no keys",
     "\033[200~a\033[Ab\x7f\b\x01\033[201~\033[A",
     {c('a'), c('['), c('A'), c('b'), up}},
    {"a near miss of the paste end is text",
     "\033[200~\033[2013\033[201~x",
     {c('['), c('2'), c('0'), c('1'), c('3'), c('x')}},
    {"a laboratory row pasted: each Tab ends a value",
     "\033[200~40\t7.40\t140\033[201~",
     {c('4'), c('0'), c(13), c('7'), c('.'), c('4'), c('0'), c(13), c('1'), c('4'), c('0')}},
    {"a pasted column: runs of line breaks are one Enter, the first is dropped, the last ends",
     "\033[200~\r\n30\r\n\r\n7.3\n\t15\r\033[201~",
     {c('3'), c('0'), c(13), c('7'), c('.'), c('3'), c(13), c('1'), c('5'), c(13)}},
    {"Tab and CR outside a paste are the keys they are, before and after one",
     "\t7\033[200~\t8\t\033[201~\t\r",
     {c(9), c('7'), c('8'), c(13), c(9), c(13)}},
    {"each paste starts afresh", "\033[200~1\033[201~\033[200~\t2\033[201~", {c('1'), c('2')}},
};

TEST(KeyDecoder, DecodesEachForm) {
  for (const Case& k : cases) {
    KeyDecoder d;
    feedAll(d, k.bytes, t0);
    EXPECT_EQ(describe(drain(d)), describe(k.keys)) << k.name;
    d.expire(t0 + KeyDecoder::escTimeout);
    EXPECT_EQ(describe(drain(d)), describe(k.late)) << k.name << " (at the deadline)";
    EXPECT_FALSE(d.deadline()) << k.name;
  }
}

// The same bytes arriving one at a time, each just inside the timeout after the one before, with
// the host waking early (a signal) in between and taking keys as they come.
TEST(KeyDecoder, SameKeysWhenBytesArriveApart) {
  const auto gap = KeyDecoder::escTimeout - 1ms;
  for (const Case& k : cases) {
    KeyDecoder d;
    std::vector<Key> got;
    Clock::time_point at = t0;
    for (const char b : k.bytes) {
      d.expire(at - 1ms);
      d.feed(static_cast<std::uint8_t>(b), at);
      for (const Key& key : drain(d))
        got.push_back(key);
      at += gap;
    }
    if (const std::optional<Clock::time_point> due = d.deadline()) d.expire(*due);
    for (const Key& key : drain(d))
      got.push_back(key);
    std::vector<Key> expected = k.keys;
    expected.insert(expected.end(), k.late.begin(), k.late.end());
    EXPECT_EQ(describe(got), describe(expected)) << k.name;
  }
}

TEST(KeyDecoder, EscTimeoutBoundary) {
  {
    KeyDecoder d;
    d.feed(0x1b, t0);
    EXPECT_EQ(d.deadline(), t0 + 40ms);
    d.expire(t0 + 39ms);
    EXPECT_FALSE(d.hasKey());
    d.expire(t0 + 40ms);
    EXPECT_EQ(describe(drain(d)), describe({esc}));
    EXPECT_FALSE(d.deadline());
  }
  struct Timed {
    const char* name;
    std::vector<std::pair<char, std::chrono::milliseconds>> bytes;
    bool expireBeforeLast;
    std::vector<Key> keys;
  };
  const Timed timed[] = {
      {"the timeout counts from the last byte",
       {{'\033', 0ms}, {'[', 39ms}, {'A', 78ms}},
       false,
       {up}},
      {"a letter 39 ms after Esc is Esc, then the letter",
       {{'\033', 0ms}, {'a', 39ms}},
       false,
       {esc, c('a')}},
      {"Left 39 ms after Esc is Esc, then Left",
       {{'\033', 0ms}, {'\033', 39ms}, {'[', 40ms}, {'D', 41ms}},
       false,
       {esc, left}},
      {"a letter 40 ms after Esc is its own key",
       {{'\033', 0ms}, {'a', 40ms}},
       false,
       {esc, c('a')}},
      {"expired Esc, then a letter", {{'\033', 0ms}, {'a', 41ms}}, true, {esc, c('a')}},
      {"a dropped partial sequence leaves the next key",
       {{'\033', 0ms}, {'[', 1ms}, {'1', 2ms}, {'x', 42ms}},
       false,
       {c('x')}},
      {"an X10 report split across reads is still one report",
       {{'\033', 0ms}, {'[', 0ms}, {'M', 0ms}, {'0', 39ms}, {'4', 39ms}, {'2', 78ms}, {'\r', 78ms}},
       false,
       {c(13)}},
      {"a key after the Macro key is typed",
       {{'\033', 0ms}, {'[', 0ms}, {'M', 0ms}, {'4', 40ms}},
       false,
       {c('4')}},
  };
  for (const Timed& k : timed) {
    KeyDecoder d;
    for (std::size_t i = 0; i < k.bytes.size(); ++i) {
      if (k.expireBeforeLast && i + 1 == k.bytes.size())
        d.expire(t0 + k.bytes[i - 1].second + 40ms);
      d.feed(static_cast<std::uint8_t>(k.bytes[i].first), t0 + k.bytes[i].second);
    }
    EXPECT_EQ(describe(drain(d)), describe(k.keys)) << k.name;
  }
}

TEST(KeyDecoder, PasteEndsAtItsDeadlineAndIsCapped) {
  KeyDecoder d;
  // A paste that stalls for longer than the Esc timeout, its end marker cut too, is still one
  // paste: the Tab after the stall ends the value as Enter instead of being typed as an ignored
  // Tab, which would run two values together.
  feedAll(d, "\033[200~40", t0);
  EXPECT_EQ(d.deadline(), t0 + KeyDecoder::pasteTimeout);
  d.expire(t0 + 2s);
  feedAll(d, "\t7.4\033[20", t0 + 2s);
  d.expire(t0 + 4s);
  feedAll(d, "1~\t", t0 + 4s);
  EXPECT_EQ(describe(drain(d)), describe({c('4'), c('0'), c(13), c('7'), c('.'), c('4'), c(9)}));

  // A paste whose end marker never comes: its text so far, then ordinary keys again.
  feedAll(d, "\033[200~ab", t0 + 5s);
  d.expire(t0 + 5s + KeyDecoder::pasteTimeout - 1ms);
  feedAll(d, "c", t0 + 5s + KeyDecoder::pasteTimeout - 1ms);
  d.expire(t0 + 5s + 2 * KeyDecoder::pasteTimeout);
  feedAll(d, "\033[A", t0 + 12s);
  EXPECT_EQ(describe(drain(d)), describe({c('a'), c('b'), c('c'), up}));

  // A huge paste delivers at most a bounded part, at least a full entry line, and the key after
  // it arrives intact.
  feedAll(d, "\033[200~" + std::string(100000, 'x') + "\033[201~y", t0 + 20s);
  const std::vector<Key> keys = drain(d);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), c('y'));
  EXPECT_GE(keys.size(), 256u);
  EXPECT_LT(keys.size(), 100000u);
}

// A paste that reaches the host in several reads, cut anywhere, its brackets included: the same
// keys as in one read, and the Tab typed after it is a Tab again.
TEST(KeyDecoder, PasteCutAcrossReads) {
  const std::vector<Key> labRow = {c('4'), c('0'), c(13), c('7'), c('.'), c('4'), c(9)};
  const std::vector<std::vector<std::string>> splits = {
      {"\033[200~40\t7.4\033[201~\t"},
      {"\033", "[200~40", "\t7.4\033", "[201~\t"},
      {"\033[20", "0~4", "0\t", "7.4\033[20", "1", "~\t"},
      {"\033[200", "~", "40\t7.4\033[201~", "\t"},
  };
  for (const std::vector<std::string>& reads : splits) {
    KeyDecoder d;
    std::vector<Key> got;
    Clock::time_point at = t0;
    std::string described;
    for (const std::string& read : reads) {
      described += "|" + read;
      feedAll(d, read, at);
      for (const Key& key : drain(d))
        got.push_back(key);
      at += KeyDecoder::escTimeout - 1ms;
    }
    EXPECT_EQ(describe(got), describe(labRow)) << described;
  }
}

TEST(KeyDecoder, ClearForgetsKeysAndPartialSequence) {
  KeyDecoder d;
  feedAll(d, "x\033[", t0);
  d.clear();
  EXPECT_FALSE(d.hasKey());
  EXPECT_FALSE(d.deadline());
  d.feed('A', t0 + 1ms);
  EXPECT_EQ(describe(drain(d)), describe({c('A')}));
}

}  // namespace

/* The baseline the program is measured against: the least a program can do on its terminal. It
   puts the terminal in raw mode, writes the bytes it is given (the title screen) in one write,
   then echoes each key it reads, in one read and one write a key, until the terminal closes. */
#define _DEFAULT_SOURCE
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  struct termios original;
  struct termios raw;
  char keys[64];
  ssize_t n;
  if (argc < 2 || tcgetattr(STDIN_FILENO, &original) != 0) return 2;
  raw = original;
  raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
  raw.c_iflag &= ~(tcflag_t)ICRNL;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 2;
  if (write(STDOUT_FILENO, argv[1], strlen(argv[1])) < 0) return 1;
  while ((n = read(STDIN_FILENO, keys, sizeof keys)) > 0) {
    if (write(STDOUT_FILENO, keys, (size_t)n) < 0) break;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &original);
  return 0;
}

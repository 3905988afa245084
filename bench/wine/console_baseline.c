/* The baseline zandiro.exe is measured against under Wine: the least a Windows console program
   does with the same screen. It takes the console's key events as they come (no line input, no
   echo, no processed Ctrl+C: the terminal's interrupt under Wine still ends it), writes the 80x25
   characters it is given (the title screen's rows, one after the other) in one WriteConsoleOutputW,
   then echoes each key's character into the row below the screen's cursor, one WriteConsoleOutputW
   of that row and one cursor move a key, waiting for each in WaitForSingleObject. */
#include <windows.h>

#include <string.h>

enum { columns = 80, rows = 25 };

static CHAR_INFO cells[rows][columns];

static BOOL writeRows(HANDLE output, int first, int count) {
  SMALL_RECT area = {0, (SHORT)first, columns - 1, (SHORT)(first + count - 1)};
  COORD size = {columns, (SHORT)count};
  COORD from = {0, 0};
  return WriteConsoleOutputW(output, &cells[first][0], size, from, &area);
}

int main(int argc, char** argv) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  int column = 0;
  int r;
  int c;
  if (argc < 2 || strlen(argv[1]) < columns * rows || !GetConsoleMode(input, &mode)) return 2;
  SetConsoleMode(input, ENABLE_WINDOW_INPUT);
  for (r = 0; r < rows; ++r) {
    for (c = 0; c < columns; ++c) {
      cells[r][c].Char.UnicodeChar = (WCHAR)(unsigned char)argv[1][r * columns + c];
      cells[r][c].Attributes = 0x0E;
    }
  }
  if (!writeRows(output, 0, rows)) return 1;
  while (WaitForSingleObject(input, INFINITE) == WAIT_OBJECT_0) {
    INPUT_RECORD records[64];
    DWORD got = 0;
    DWORD i;
    if (!ReadConsoleInputW(input, records, 64, &got)) break;
    for (i = 0; i < got; ++i) {
      const KEY_EVENT_RECORD* key = &records[i].Event.KeyEvent;
      COORD cursor;
      if (records[i].EventType != KEY_EVENT || !key->bKeyDown || key->uChar.UnicodeChar == 0) {
        continue;
      }
      cells[rows - 1][column].Char.UnicodeChar = key->uChar.UnicodeChar;
      column = (column + 1) % columns;
      cursor.X = (SHORT)column;
      cursor.Y = rows - 1;
      writeRows(output, rows - 1, 1);
      SetConsoleCursorPosition(output, cursor);
    }
  }
  SetConsoleMode(input, mode);
  return 0;
}

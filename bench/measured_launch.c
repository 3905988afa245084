/* Starts a program and reports on it, for a peak memory that is the program's own. A process
   forked from the benchmark would carry the benchmark's resident set into its high-water mark
   across exec; this small launcher is exec'd first and forks the program from its own small
   image. Usage: measured_launch REPORT-FD PROGRAM [ARGS...]. It writes "pid N" to REPORT-FD once
   the program runs and "maxrss KIB status S" when it has ended, and itself survives the hang-up
   of the terminal so that it can report. */
#define _DEFAULT_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  int report;
  pid_t pid;
  int status = 0;
  struct rusage usage;
  if (argc < 3) return 2;
  report = atoi(argv[1]);
  pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    close(report);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  signal(SIGHUP, SIG_IGN);
  dprintf(report, "pid %d\n", (int)pid);
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 1;
  }
  dprintf(report, "maxrss %ld status %d\n", usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}

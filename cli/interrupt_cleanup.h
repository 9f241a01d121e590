#pragma once
// What a run stopped by Ctrl-C (or SIGTERM, SIGHUP) undoes before it dies: the half-written
// temporary output file goes, and the progress bar's line is wiped so the shell's prompt
// starts clean. The signal is then raised again, so the exit status still says what stopped
// the program.

// Called once by main, before any thread starts.
void InstallInterruptCleanup();

// The temporary file to remove when interrupted; nullptr for none.
void SetInterruptTempFile(const char* path);

// The descriptor the progress bar draws on; -1 for none.
void SetInterruptBarFd(int fd);

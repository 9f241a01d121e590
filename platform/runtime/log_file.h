#pragma once
// The log file: where the engine's log lines (engine/log.h) are written.

// Finds the log file's path now (LogFilePath(), from the config folder as it is) and sends
// the engine's lines there from then on. Called once at start; the path is not looked up again
// per line, so a caller that moves the config folder (TAVLERO_CONFIG_DIR) calls it again.
void StartLogFile();

// Starts the log anew for a run with logging on: finds the path as StartLogFile() does and
// removes the file (a missing file is no error).
void DeleteLogFile();

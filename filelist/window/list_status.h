#pragma once
// The texts the file list posts to the status bar.

#include <string>
#include <vector>

struct LVItemData;

// "%i read, %i to go": scanned items and items still waiting.
std::string ProgressText(int read, int toGo);

// "Arrêté : N sur M": a scan stopped by the user, `read` of `total` files read.
std::string StoppedText(int read, int total);

// "1 file, ..." or "%i files, %.1f %s, %.1f kbps" over the shown rows: total size in MB (GB
// above 1024 MB) and the duration-weighted mean bitrate.
std::string TotalsText(const std::vector<const LVItemData*>& shown);

// Pane 1: how many frames a file's first scan reads.
std::string FrameLimitText(int frameres);

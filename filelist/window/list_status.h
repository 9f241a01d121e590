#pragma once
// The texts the file list posts to the status bar.

#include <string>
#include <vector>

#include "scan/list_scan_types.h"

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

// What the "Problèmes" cell of a listed file that gave no result says: "pas un MP3", "vide", or
// "illisible : " and why, in the window's language.
std::string UnreadableReasonText(const UnreadableFile& file);

// An errno value in French: the program's own text for the common ones, else the system's text
// in a French locale where one is installed, else the system's text.
std::string FrenchErrorText(int error);

// The totals of TotalsText over the rows that have a result, ", 3 illisibles" after them when
// rows gave none, and "12 affichés sur 240 : " in front when a filter hides some of the `listed`
// rows; exactly TotalsText when neither is the case.
std::string ListTotalsText(const std::vector<const LVItemData*>& shown, int listed);

// The completion that gives a bad file its row when the list shows such files: "--" in every
// figure, no grade, and the file's reason for the "Problèmes" cell.
ScanDone UnreadableCompletion(BadFileNotice notice);

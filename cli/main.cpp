#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/interrupt_cleanup.h"
#include "cli/scan_command.h"

int main(int argc, char** argv) {
    // System error texts in the user's language. Only the two categories they need: the others
    // change nothing the scanner writes (names are ordered by filelist/text_compare), and
    // loading all of them is a good part of a call's start.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    InstallInterruptCleanup();
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunScanCommand(args, stdout, stderr, isatty(fileno(stderr)) == 1);
}

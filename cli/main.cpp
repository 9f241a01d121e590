#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/interrupt_cleanup.h"
#include "cli/scan_command.h"

int main(int argc, char** argv) {
    // The user's locale orders names as the list does.
    std::setlocale(LC_ALL, "");
    InstallInterruptCleanup();
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunScanCommand(args, stdout, stderr, isatty(fileno(stderr)) == 1);
}

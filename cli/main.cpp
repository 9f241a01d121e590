#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/scan_command.h"

int main(int argc, char** argv) {
    // The user's locale orders names as the list does.
    std::setlocale(LC_ALL, "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunScanCommand(args, stdout, stderr, isatty(fileno(stderr)) == 1);
}

/*
 * Defines the one shared argument list, empty until it is assigned.
 */
#include "platform/startup_globals.h"

std::vector<std::string> g_strCommandLine;

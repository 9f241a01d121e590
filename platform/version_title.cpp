/*
 * Defines the one shared title string, empty until it is assigned.
 */
#include "platform/version_title.h"

std::string g_strVersionTitle;

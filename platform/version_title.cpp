#include "platform/version_title.h"

std::string g_szVersionTitle;

std::string MakeVersionTitle(unsigned major, unsigned minor, unsigned patch, unsigned /*build*/) {
  std::string title = "Tavlero " + std::to_string(major) + "." + std::to_string(minor);
  if (patch != 0) title += std::to_string(patch);
  return title;
}

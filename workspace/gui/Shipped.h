// The defaults shipped with the program (settings, splash picture and sound),
// built in as resources under :/defaults.
#pragma once

#include <string>

// Writes a shipped default to a path by safe replace; false when there is
// none or it cannot be written.
bool CopyShipped(const std::string &name, const std::string &path);

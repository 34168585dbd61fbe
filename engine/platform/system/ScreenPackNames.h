// ScreenPackNames.h -- the name and author of the screen pack in use, as the menu read
// them from its system definition; the match triggers compare script text with them.
#pragma once

#include <string>

// Empty until the menu sets them.
const std::string& GetMotifName();
const std::string& GetMotifAuthor();
void SetScreenPackNames(const std::string& name, const std::string& author);

// Both back to empty (for tests).
void ResetScreenPackNames();

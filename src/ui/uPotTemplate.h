#pragma once
#include <string>

// The translation template (Languages/quenvar.pot): every resource string, then every text each
// window offers to the translator, in the order they are offered. Entries of the same English
// text share one msgid and list all their identifiers, as PO files require unique msgids.
// Needs a QApplication; builds each window once with a recording translator installed.
std::string BuildPotTemplate();

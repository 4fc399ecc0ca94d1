#pragma once
#include <string>

// Whether the windowing system can be reached. Qt ends the process when its platform cannot
// connect, so the batch run asks first and reports the reason instead.
bool DisplayReachable(std::string& Reason);

#pragma once

#include "batch/RenamePlan.h"

#include <string>

// The line under the rename list: "500 files: 497 to rename, 2 unchanged, 1 conflict", with
// ", 3 done" while rows renamed earlier are in the list; the error, as the general error display
// words it, when the rules cannot be read; empty for a plan of no rows.
std::string PlanSummary(const RenamePlan& plan, bool filesMode);

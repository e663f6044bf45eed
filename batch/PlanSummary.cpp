/*
 * Builds the one-line summary of a rename plan: the plan's error ending in a period, empty text
 * for a plan of no rows, or the row counts by status with the noun in singular or plural.
 */
#include "batch/PlanSummary.h"

namespace {

std::string Count(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

} // namespace

std::string PlanSummary(const RenamePlan& plan, bool filesMode)
{
    if (!plan.error.empty())
        return plan.error.ends_with('.') ? plan.error : plan.error + '.';
    const std::size_t rows = plan.rows.size();
    if (rows == 0)
        return {};
    std::string text = Count(rows, filesMode ? "file" : "folder", filesMode ? "files" : "folders") + ": "
        + std::to_string(plan.toRename) + " to rename, " + std::to_string(plan.unchanged) + " unchanged, "
        + Count(plan.conflicts, "conflict", "conflicts");
    // Rows that are neither to rename, unchanged nor in conflict are done: 500 rows with 494, 2
    // and 1 of those leave 3 done.
    const std::size_t done = rows - plan.toRename - plan.unchanged - plan.conflicts;
    if (done > 0)
        text += ", " + std::to_string(done) + " done";
    return text;
}

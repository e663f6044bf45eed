#pragma once

#include "batch/PassRecord.h"
#include "platform/FileAccess.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder of pass records (RecordFolder() for the program; tests and the benchmark give their
// own): writing new records, the marks appended to them, the list the history shows, and the
// pruning of old ones.

// Writes a new record holding text into folder (made for the user alone when missing), on the
// disk before it returns, then prunes the folder. Returns the record's path; throws
// std::runtime_error when it cannot be written.
std::string WriteRecord(const std::string& folder, std::chrono::system_clock::time_point now, std::string_view text);

// Appends marks to a record and flushes them; a last line that a crash cut short is ended first,
// so the marks stand on lines of their own.
FileStatus AppendMarks(const std::string& path, std::string_view marks);

// The whole record at path, or nothing when it cannot be read or is damaged.
std::optional<PassRecord> ReadRecord(const std::string& path);

struct RecordSummary {
    std::string path;
    RecordHead head;
    RecordState state = RecordState::Pending;
};

// The records in folder, newest first. Only each record's head and last bytes are read, so a
// folder of large records lists at once; files that are not records are left out.
std::vector<RecordSummary> ListRecords(const std::string& folder);

// Keeps the newest `keep` records and every record younger than `days` days, whichever keeps
// more, and every record still pending (a crash the user has not settled); removes the others.
void PruneRecords(const std::string& folder, std::chrono::system_clock::time_point now, std::size_t keep = 50,
                  int days = 30);

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FolderNamesCache;
struct MoveGroup;

// The record of one rename pass, written and flushed before its first move, so a pass cut short
// by a crash can be taken back or finished at the next start, and a pass can be undone after
// the window that made it is gone. The format is described where it is written (PassRecord.cpp).

enum class RecordState {
    Pending,   // the pass never said it ended: it was cut short
    Complete,  // the pass ended; the record says which groups it did not make
    Undone,    // put back by Undo Rename, the history, or Rename Back after a crash
};

struct RecordHead {
    std::string started;  // UTC, "2026-12-12T21:30:05.123Z"
    bool filesMode = true;
    std::string folder;   // the folder of the list's first row, ending with "/"
    std::size_t items = 0;  // the items the pass moves
    std::size_t steps = 0;  // its moves, a cycle's step aside to a temporary name included
};

// One move: full paths in one folder, and the inode number of the item it moves.
struct RecordedStep {
    std::string from;
    std::string to;
    std::uint64_t id = 0;
};

// The steps of one chain or cycle in the order they are made.
struct RecordedGroup {
    static constexpr std::size_t kUnknown = SIZE_MAX;

    std::vector<RecordedStep> steps;
    // How many of its steps the pass made; kUnknown in a pending record, where only the disk
    // can tell.
    std::size_t made = kUnknown;
};

struct PassRecord {
    RecordHead head;
    std::vector<RecordedGroup> groups;
    RecordState state = RecordState::Pending;
};

// The record's text up to its end marks: its head and every move of `order`, each with the
// identity of the item it moves as the folder listings in `folders` give it (an item missing
// from them is looked up by its path).
std::string RecordText(const RecordHead& head, const std::vector<MoveGroup>& order, FolderNamesCache& folders);

// The lines that end a pass's record: the groups of `order` not wholly made, then "complete".
std::string CompleteText(const std::vector<MoveGroup>& order);

// The same for a record whose pending groups were settled at a later start (Finish).
std::string CompleteText(const std::vector<RecordedGroup>& groups);

// The line that marks a record undone.
std::string UndoneText();

// Nothing when the text is not a record of a version this program reads, or is damaged. An
// unfinished last line (a mark cut short by a crash) is left out.
std::optional<PassRecord> ParseRecord(std::string_view text);

// The head from the first bytes of a record; nothing while they do not hold all of it.
std::optional<RecordHead> ParseRecordHead(std::string_view start);

// The state from the last bytes of a record (a few hundred are enough).
RecordState ParseRecordState(std::string_view tail);

// "2026-12-12T21:30:05.123Z".
std::string UtcStamp(std::chrono::system_clock::time_point time);

// A new record's file name: its start time in UTC and a random part, so two passes never
// clash and the names sort by time: "20261212T213005Z-k3f9.record".
std::string RecordFileName(std::chrono::system_clock::time_point time);

inline constexpr std::string_view kRecordSuffix = ".record";

// Names percent-encoded as the record holds them: "%", the bytes below 0x21 and above 0x7E
// as %XX, so a name with blanks, line breaks or bytes that are not UTF-8 fits in one field.
std::string EncodedName(std::string_view name);
std::optional<std::string> DecodedName(std::string_view field);

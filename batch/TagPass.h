#pragma once

#include "batch/PassFailures.h"
#include "batch/RenameItem.h"

#include <optional>
#include <string>
#include <vector>

class PassProgress;
class TMP3Tag;

// The tag fields switched on in the "MP3 Tags" tab, with their values as typed.
struct TagFields {
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> year;
    std::optional<int> genreId;
    std::string genreName;  // the list entry's text, written to the "Genre" column
    std::optional<std::string> comment;
};

struct TagPassResult {
    int handled = 0;        // files the pass tried to write
    PassFailures failures;  // files whose tag was not written
};

// Writes the fields into the file of every row, first to last, and, once a file holds them, the
// values it holds into the row's tag columns. A row's file is "Path" + "New Name", or + "Original
// Name" while "New Name" is blank. The fields go into the ID3v1 block, and into the frames of an
// ID3v2 tag the file already has; a row that shows that tag, for want of an ID3v1 block, shows what
// the frames hold. A file that cannot be opened, or whose tags cannot be written, is counted in
// result, left as it was and passed over. An input/output error while writing the ID3v1 block
// throws and ends the pass there; result, which the caller owns and the pass fills row by row,
// keeps what was counted before.
void WriteTags(std::vector<RenameItem>& rows, const TagFields& fields, TMP3Tag& tag,
               PassProgress& progress, TagPassResult& result);

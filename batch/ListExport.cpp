/*
 * Writes the list as a CSV report or an M3U playlist into one string, handing it to output each
 * time it reaches 64 KiB and once more at the end; both writers advance progress with each row's
 * index. CSV fields are quoted only when they hold a comma, a quote or a line break.
 */
#include "batch/ListExport.h"

#include "engine/DateStamp.h"
#include "platform/PassProgress.h"
#include "tags/MP3Tag.h"

#include <algorithm>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendTwoDigits(std::string& out, int value)
{
    // Only the last two decimal digits are written: 7 gives "07", and 123 would give "23".
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// «07, March 2009 02:05:09 pm»
std::string ExportDate(const DateTime& now, std::string_view monthName)
{
    std::string text;
    AppendTwoDigits(text, now.day);
    text += ", ";
    text += monthName;
    text += ' ';
    text += std::to_string(now.year);
    text += ' ';
    // Hours 0 and 12 both show as 12: hour 0 gives 12 am, 12 gives 12 pm, 13 gives 01 pm.
    const int hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
    AppendTwoDigits(text, hour12);
    text += ':';
    AppendTwoDigits(text, now.minute);
    text += ':';
    AppendTwoDigits(text, now.second);
    text += now.hour < 12 ? " am" : " pm";
    return text;
}

// A tag value goes on the #EXTINF line: a line break in it would start a line of its own, which
// a player reads as an entry.
std::string OnOneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

void AppendCsvField(std::string& out, std::string_view field)
{
    const bool quoted = std::any_of(field.begin(), field.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    if (!quoted) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The text is handed on in pieces of about this size: one write each, and a list of any length
// never held whole.
constexpr std::size_t kPieceSize = 64 * 1024;

void HandOnFull(std::string& text, const TextOutput& output)
{
    // Below the piece size the text keeps growing; at or above it the whole string goes out in one
    // call and is emptied, so a piece holds whole rows and can exceed 64 KiB by up to one row's
    // text.
    if (text.size() < kPieceSize)
        return;
    output(text);
    text.clear();
}

} // namespace

void WriteCsv(const std::vector<RenameItem>& rows, const DateTime& now, std::string_view monthName,
              const TextOutput& output, PassProgress& progress)
{
    std::string text = "Quillmark - Renamed Files List ";
    text += kLineEnd;
    text += kLineEnd;
    text += "Date : " + ExportDate(now, monthName);
    text += kLineEnd;
    text += kLineEnd;
    text += "Original Name,New Name,Path,Type,Date";
    text += kLineEnd;
    text += kLineEnd;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RenameItem& row = rows[i];
        AppendCsvField(text, row[RenameItem::OriginalName]);
        for (const RenameItem::Column column : {RenameItem::NewName, RenameItem::Path, RenameItem::Type,
                                                RenameItem::ModifiedDate}) {
            text += ',';
            AppendCsvField(text, row[column]);
        }
        text += kLineEnd;
        HandOnFull(text, output);
        progress.Advance(i);
    }
    // The last piece goes out here, so output is called at least once even for an empty list.
    output(text);
}

std::vector<std::size_t> WriteM3u(const std::vector<RenameItem>& rows, TMP3Tag& tag, const TextOutput& output,
                                  PassProgress& progress)
{
    std::vector<std::size_t> leftOut;
    std::string text = "#EXTM3U";
    text += kLineEnd;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string file = CurrentPath(rows[i]);
        // Such a path is not written at all; its index is kept, and progress still advances for
        // it.
        if (file.find_first_of("\r\n") != std::string::npos) {
            leftOut.push_back(i);
        } else {
            // The tag is pointed at this file before Artist and Title are read, so both readings
            // belong to this row.
            tag.SetFilename(file);
            text += "#EXTINF:0,";
            text += OnOneLine(tag.Artist());
            text += " - ";
            text += OnOneLine(tag.Title());
            text += kLineEnd;
            text += file;
            text += kLineEnd;
            HandOnFull(text, output);
        }
        progress.Advance(i);
    }
    output(text);
    return leftOut;
}

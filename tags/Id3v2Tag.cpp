#include "tags/Id3v2Tag.h"

#include "engine/Utf8Text.h"
#include "platform/FileRewrite.h"
#include "tags/Genres.h"

#include <commentsframe.h>
#include <id3v1genres.h>
#include <id3v2framefactory.h>
#include <id3v2header.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <tbytevectorstream.h>
#include <textidentificationframe.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using TagLib::ByteVector;
using TagLib::String;
namespace ID3v2 = TagLib::ID3v2;

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameHeaderSize = 10;
constexpr std::uint64_t kFooterSize = 10;
constexpr unsigned char kUnsynchronisationFlag = 0x80;
constexpr unsigned char kExtendedHeaderFlag = 0x40;
constexpr unsigned char kExperimentalFlag = 0x20;
constexpr unsigned char kFooterFlag = 0x10;
// Sizes are 28-bit synchsafe numbers.
constexpr std::uint64_t kLargestFrameSpace = 0x0FFFFFFF;
// Room a tag that outgrew its space gets, so that the next change fits in place.
constexpr std::uint64_t kPadding = 1024;
constexpr std::string_view kJoin = " / ";

// The ten bytes that open a tag: "ID3", version, revision, flags, and the space of the frames and
// their padding as a synchsafe number.
struct TagHeader {
    unsigned version = 0;
    char revision = 0;
    unsigned char flags = 0;
    std::uint64_t frameSpace = 0;
    std::uint64_t size = 0;  // header and footer included
};

// A size of four bytes: seven bits a byte where `synchsafe`, eight otherwise.
std::optional<std::uint64_t> Number(std::string_view four, bool synchsafe)
{
    std::uint64_t number = 0;
    for (const char c : four) {
        const auto byte = static_cast<unsigned char>(c);
        if (synchsafe && byte >= 0x80)
            return std::nullopt;
        number = synchsafe ? number << 7 | byte : number << 8 | byte;
    }
    return number;
}

std::optional<TagHeader> ParseHeader(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize || !bytes.starts_with("ID3"))
        return std::nullopt;
    const auto byte = [bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const std::optional<std::uint64_t> space = Number(bytes.substr(6, 4), true);
    if (byte(3) == 0xFF || byte(4) == 0xFF || !space)
        return std::nullopt;
    TagHeader header{byte(3), bytes[4], byte(5), *space, kHeaderSize + *space};
    if (header.version == 4 && (header.flags & kFooterFlag) != 0)
        header.size += kFooterSize;
    return header;
}

std::string SynchsafeBytes(std::uint64_t number)
{
    std::string bytes(4, '\0');
    for (int at = 3; at >= 0; --at, number >>= 7)
        bytes[static_cast<std::size_t>(at)] = static_cast<char>(number & 0x7F);
    return bytes;
}

// One frame as it is on disk, header included.
struct RawFrame {
    std::string id;
    std::string bytes;
};

bool IsFrameId(std::string_view id)
{
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The frames of a 2.3 or 2.4 tag without unsynchronisation, from past any extended header up to the padding
// or the footer; or nothing when the sizes do not lead from frame to frame.
std::optional<std::vector<RawFrame>> SplitFrames(std::string_view tag, const TagHeader& header)
{
    if ((header.version != 3 && header.version != 4) || (header.flags & kUnsynchronisationFlag) != 0)
        return std::nullopt;
    const bool v24 = header.version == 4;
    const std::size_t end = kHeaderSize + header.frameSpace;
    std::size_t at = kHeaderSize;
    if ((header.flags & kExtendedHeaderFlag) != 0) {
        // Its size counts itself in 2.4, not its four size bytes in 2.3.
        const std::optional<std::uint64_t> size = end - at >= 4 ? Number(tag.substr(at, 4), v24) : std::nullopt;
        if (!size || *size + (v24 ? 0 : 4) > end - at)
            return std::nullopt;
        at += static_cast<std::size_t>(*size) + (v24 ? 0 : 4);
    }
    std::vector<RawFrame> frames;
    while (end - at >= kFrameHeaderSize && tag[at] != '\0') {
        const std::string_view id = tag.substr(at, 4);
        const std::optional<std::uint64_t> size = Number(tag.substr(at + 4, 4), v24);
        if (!IsFrameId(id) || !size || *size > end - at - kFrameHeaderSize)
            return std::nullopt;
        const std::size_t length = kFrameHeaderSize + static_cast<std::size_t>(*size);
        frames.push_back({std::string(id), std::string(tag.substr(at, length))});
        at += length;
    }
    return frames;
}

std::uint64_t FramesSize(const std::vector<RawFrame>& frames)
{
    std::uint64_t size = 0;
    for (const RawFrame& frame : frames)
        size += frame.bytes.size();
    return size;
}

// A tag of the frames, padded to `size` bytes, with the header's version, revision and
// experimental flag, and no extended header or footer.
std::string Assembled(const std::vector<RawFrame>& frames, const TagHeader& header, std::uint64_t size)
{
    std::string tag = "ID3";
    tag += static_cast<char>(header.version);
    tag += header.revision;
    tag += static_cast<char>(header.flags & kExperimentalFlag);
    tag += SynchsafeBytes(size - kHeaderSize);
    for (const RawFrame& frame : frames)
        tag += frame.bytes;
    tag.resize(static_cast<std::size_t>(size), '\0');
    return tag;
}

ByteVector Bytes(std::string_view bytes)
{
    return ByteVector(bytes.data(), static_cast<unsigned>(bytes.size()));
}

String FromUtf8(std::string_view utf8)
{
    return String(std::string(utf8), String::UTF8);
}

// TagLib reads the tag from its bytes alone, so that every file access stays with the platform
// layer.
class ParsedTag {
public:
    explicit ParsedTag(std::string_view tag)
        : m_stream(Bytes(tag))
        , m_file(&m_stream, ID3v2::FrameFactory::instance(), false)
    {
    }
    ID3v2::Tag* Tag() { return m_file.hasID3v2Tag() ? m_file.ID3v2Tag() : nullptr; }

private:
    TagLib::ByteVectorStream m_stream;
    TagLib::MPEG::File m_file;
};

const ID3v2::Frame* FirstFrame(const ID3v2::Tag& tag, const char* id)
{
    const ID3v2::FrameListMap& frames = tag.frameListMap();
    const auto found = frames.find(id);
    return found == frames.end() || found->second.isEmpty() ? nullptr : found->second.front();
}

std::string Joined(const TagLib::StringList& values)
{
    std::string text;
    for (const String& value : values) {
        if (!text.empty())
            text += kJoin;
        text += value.to8Bit(true);
    }
    return text;
}

std::string FrameText(const ID3v2::Tag& tag, const char* id)
{
    const ID3v2::Frame* frame = FirstFrame(tag, id);
    if (const auto* text = dynamic_cast<const ID3v2::TextIdentificationFrame*>(frame))
        return Joined(text->fieldList());
    return frame ? frame->toString().to8Bit(true) : std::string();
}

// An ID3v1 code shows under the name our own table gives it; TagLib's table spells a few names
// otherwise, and names the codes past ours.
std::string GenreText(const ID3v2::Tag& tag)
{
    const auto* frame = dynamic_cast<const ID3v2::TextIdentificationFrame*>(FirstFrame(tag, "TCON"));
    if (!frame)
        return {};
    TagLib::StringList names;
    for (const String& value : frame->fieldList()) {
        bool isNumber = false;
        const int code = value.toInt(&isNumber);
        if (!isNumber || String::number(code) != value || code < 0 || code > 255)
            names.append(value);
        else if (static_cast<std::size_t>(code) < GenreNames().size())
            names.append(FromUtf8(GenreNames()[static_cast<std::size_t>(code)]));
        else
            names.append(TagLib::ID3v1::genre(code));
    }
    return Joined(names);
}

bool IsYear(std::string_view text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Builds the frames of the tag writer's fields in the version of one tag; the tag's header tells
// TagLib how to read the frames already there.
class FrameMaker {
public:
    FrameMaker(std::string_view tag, unsigned version)
        : m_header(Bytes(tag.substr(0, kHeaderSize)))
        , m_version(version)
    {
    }

    std::unique_ptr<ID3v2::Frame> Parsed(const RawFrame& frame) const
    {
        return std::unique_ptr<ID3v2::Frame>(ID3v2::FrameFactory::instance()->createFrame(Bytes(frame.bytes), &m_header));
    }

    bool IsComment(const RawFrame& frame) const
    {
        if (frame.id != "COMM")
            return false;
        const auto parsed = Parsed(frame);
        const auto* comment = dynamic_cast<const ID3v2::CommentsFrame*>(parsed.get());
        return comment && comment->description().isEmpty();
    }

    // A frame's bytes in the tag's version, taken from an otherwise empty tag TagLib renders.
    std::string Rendered(std::unique_ptr<ID3v2::Frame> frame) const
    {
        ID3v2::Tag scratch;
        scratch.addFrame(frame.release());
        const ByteVector bytes = scratch.render(m_version == 3 ? ID3v2::v3 : ID3v2::v4);
        const std::string tag(bytes.data(), bytes.size());
        const std::optional<TagHeader> header = ParseHeader(tag);
        const std::optional<std::vector<RawFrame>> frames = header ? SplitFrames(tag, *header) : std::nullopt;
        return frames && frames->size() == 1 ? frames->front().bytes : std::string();
    }

    // TagLib stores Latin-1 where the text allows, else UTF-16 (2.3) or UTF-8 (2.4).
    std::string TextFrame(const char* id, std::string_view text) const
    {
        auto frame = std::make_unique<ID3v2::TextIdentificationFrame>(id, String::Latin1);
        frame->setText(FromUtf8(text));
        return Rendered(std::move(frame));
    }

    std::string CommentFrame(std::string_view text, const RawFrame* old) const
    {
        auto frame = std::make_unique<ID3v2::CommentsFrame>(String::Latin1);
        const auto parsed = old ? Parsed(*old) : nullptr;
        const auto* oldComment = dynamic_cast<const ID3v2::CommentsFrame*>(parsed.get());
        frame->setLanguage(oldComment && oldComment->language().size() == 3 ? oldComment->language() : ByteVector("eng"));
        frame->setText(FromUtf8(text));
        return Rendered(std::move(frame));
    }

    std::string YearFrame(std::string_view year, const RawFrame* old) const
    {
        if (m_version == 3)
            return TextFrame("TYER", year);
        std::string time(year);
        const auto parsed = old && old->id == "TDRC" ? Parsed(*old) : nullptr;
        if (parsed && IsYear(year)) {
            const std::string oldTime = parsed->toString().to8Bit(true);
            if (oldTime.size() > 4 && IsYear(std::string_view(oldTime).substr(0, 4)))
                time += oldTime.substr(4);
        }
        return TextFrame("TDRC", time);
    }

private:
    const ID3v2::Header m_header;
    const unsigned m_version;
};

// TagLib's own rendering, in the same version, of a tag whose frames cannot be told apart on disk:
// an unsynchronised one, or one whose sizes do not lead from frame to frame, as when a 2.4 tag holds
// 2.3 sizes. Every frame TagLib reads is kept, in TagLib's bytes.
std::string RenderedByTagLib(std::string_view tag, unsigned version)
{
    ParsedTag parsed(tag);
    ID3v2::Tag* read = parsed.Tag();
    if (!read)
        return {};
    const ByteVector bytes = read->render(version == 3 ? ID3v2::v3 : ID3v2::v4);
    return std::string(bytes.data(), bytes.size());
}

// The first frame that holds the field takes the new value in its place, or the new frame goes
// last; any other frames of the field go. An empty value removes them all.
template <typename Holds, typename Make>
void Replace(std::vector<RawFrame>& frames, const std::optional<std::string>& value, Holds holds, Make make)
{
    if (!value)
        return;
    const auto first = std::find_if(frames.begin(), frames.end(), holds);
    const std::optional<RawFrame> replaced = first == frames.end() ? std::nullopt : std::optional<RawFrame>(*first);
    const auto position = first - frames.begin();
    frames.erase(std::remove_if(frames.begin(), frames.end(), holds), frames.end());
    if (value->empty())
        return;
    const std::string bytes = make(*value, replaced ? &*replaced : nullptr);
    frames.insert(frames.begin() + position, RawFrame{bytes.substr(0, 4), bytes});
}

auto HasId(std::string_view id)
{
    return [id](const RawFrame& frame) { return frame.id == id; };
}

FileStatus WriteFailure(const std::string& path, const std::string& reason)
{
    return {false, "Cannot write file \"" + path + "\". " + reason};
}

} // namespace

void TId3v2Tag::SetFilename(const std::string& path)
{
    m_filename = path;
    m_present = false;
    m_version = 0;
    m_title.clear();
    m_artist.clear();
    m_album.clear();
    m_year.clear();
    m_genre.clear();
    m_changes = {};

    const std::optional<TagHeader> header = ParseHeader(ReadFileHead(path, kHeaderSize).bytes);
    if (!header)
        return;
    const FileHead whole = ReadFileHead(path, static_cast<std::size_t>(header->size));
    if (!whole.status.ok || whole.bytes.size() < header->size)
        return;
    // TagLib reads the frames past an extended header of 2.3 wrongly, and loses the bytes before
    // a footer: it gets the frames alone where they can be told apart.
    const std::optional<std::vector<RawFrame>> frames = SplitFrames(whole.bytes, *header);
    ParsedTag parsed(frames ? Assembled(*frames, *header, kHeaderSize + FramesSize(*frames)) : whole.bytes);
    const ID3v2::Tag* tag = parsed.Tag();
    if (!tag)
        return;
    m_present = true;
    m_version = header->version;
    m_title = FrameText(*tag, "TIT2");
    m_artist = FrameText(*tag, "TPE1");
    m_album = FrameText(*tag, "TALB");
    const std::string time = FrameText(*tag, "TDRC");
    m_year = time.substr(0, Utf8OffsetOfChar(time, 4));
    m_genre = GenreText(*tag);
}

FileStatus TId3v2Tag::Save()
{
    if (!Writable())
        return WriteFailure(m_filename, "It has no ID3v2.3 or ID3v2.4 tag.");
    const Changes& c = m_changes;
    if (!c.title && !c.artist && !c.album && !c.year && !c.comment && !c.genre)
        return {};

    const FileHead start = ReadFileHead(m_filename, kHeaderSize);
    const std::optional<TagHeader> header = ParseHeader(start.bytes);
    if (!start.status.ok)
        return WriteFailure(m_filename, start.status.error);
    if (!header || header->version != m_version)
        return WriteFailure(m_filename, "Its ID3v2 tag changed since it was read.");
    const FileHead old = ReadFileHead(m_filename, static_cast<std::size_t>(header->size));
    if (!old.status.ok)
        return WriteFailure(m_filename, old.status.error);
    if (old.bytes.size() < header->size)
        return WriteFailure(m_filename, "Its ID3v2 tag is cut short.");

    std::string source = old.bytes;
    std::optional<std::vector<RawFrame>> frames = SplitFrames(source, *header);
    if (!frames) {
        source = RenderedByTagLib(old.bytes, m_version);
        if (const std::optional<TagHeader> rendered = ParseHeader(source))
            frames = SplitFrames(source, *rendered);
        if (!frames)
            return WriteFailure(m_filename, "Its ID3v2 tag cannot be read.");
    }

    const FrameMaker maker(source, m_version);
    const auto text = [&maker](const char* id) {
        return [&maker, id](std::string_view value, const RawFrame*) { return maker.TextFrame(id, value); };
    };
    Replace(*frames, m_changes.title, HasId("TIT2"), text("TIT2"));
    Replace(*frames, m_changes.artist, HasId("TPE1"), text("TPE1"));
    Replace(*frames, m_changes.album, HasId("TALB"), text("TALB"));
    Replace(*frames, m_changes.year, [](const RawFrame& frame) { return frame.id == "TYER" || frame.id == "TDRC"; },
            [&maker](std::string_view value, const RawFrame* replaced) { return maker.YearFrame(value, replaced); });
    Replace(*frames, m_changes.comment, [&maker](const RawFrame& frame) { return maker.IsComment(frame); },
            [&maker](std::string_view value, const RawFrame* replaced) { return maker.CommentFrame(value, replaced); });
    Replace(*frames, m_changes.genre, HasId("TCON"), text("TCON"));

    const std::uint64_t needed = kHeaderSize + FramesSize(*frames);
    const std::uint64_t size = needed <= header->size ? header->size : needed + kPadding;
    if (size - kHeaderSize > kLargestFrameSpace)
        return WriteFailure(m_filename, "Its ID3v2 tag would grow past the largest size.");
    const std::string tag = Assembled(*frames, *header, size);

    const FileStatus written = size == header->size ? WriteFileAt(m_filename, 0, tag)
                                                    : RewriteFileStart(m_filename, header->size, tag);
    return written.ok ? written : WriteFailure(m_filename, written.error);
}

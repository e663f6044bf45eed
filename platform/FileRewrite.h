#pragma once

#include "platform/FileAccess.h"

#include <cstdint>
#include <string>
#include <string_view>

// Gives a regular file a new start in place of its first `oldLength` bytes, every byte after them
// kept, for a start of another length, where writing in place would move the rest. The new file is
// written as a copy beside the old one and takes its place only once it is whole on the disk: the
// name holds the old file or the new one at every moment, and a failure leaves the old one and no
// copy. The copy keeps the file's permission bits; a symbolic link is followed and stays a link.
FileStatus RewriteFileStart(const std::string& path, std::uint64_t oldLength, std::string_view start);

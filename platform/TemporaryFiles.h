#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// Every temporary file the program makes is named ".quillmark-" + 8 letters or digits + ".tmp"
// and sits in the folder of the file it stands in for. One short length leaves room beside a
// target name of any valid length; one pattern tells a file left by a killed run from the
// user's own files.
bool IsTemporaryName(std::string_view name);

// A fresh name of that pattern in the folder of `path`. The O_EXCL or RENAME_NOREPLACE that
// takes it settles a clash with a name already there.
std::string TemporaryNameBeside(const std::string& path);

// A fresh name beside `path` for one of the user's items on its way to another name of its own
// (a change of letter case alone, a cycle of renames): ".quillmark-" + 8 letters or digits +
// ".mov", as short. It is never removed as stale: the item under it is the user's, and the pass
// or its record brings it back.
std::string MovingNameBeside(const std::string& path);

// Creates a new file under a fresh temporary name beside `path` with O_EXCL, trying further
// names while one is taken. Returns the open descriptor and sets `name`, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& name);

// Removes from the folder of `path` the temporary files a killed run left there: regular files
// of our pattern last modified before this process started; anything newer may belong to a run
// still at work. Each folder is looked through once per run, since no stale file can appear in it
// later. Best effort: what cannot be read or removed stays.
void RemoveStaleTemporariesBeside(const std::string& path);

// The disk commands Files, ChgDir, Erase and Mkdir: the directory listing,
// the pages of the file chooser and the paths they work on. No screen here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The chooser offers at most this many names, 21 to a page on rows 2 to 22.
inline constexpr std::size_t kMaxListedFiles = 99;
inline constexpr int kListFirstRow = 2;
inline constexpr int kListLastRow = 22;
inline constexpr int kPageRows = kListLastRow - kListFirstRow + 1;

// The listing file, in the working directory.
std::string ListingFileName();

// The names of the plain files in a directory (an empty path is the working
// directory), in directory order. A symbolic link counts by what it names;
// directories and names that hold a line end are left out. Raises
// FileError when the directory cannot be read.
std::vector<std::string> PlainFileNames(const std::string& directory);

// One name a line, each ended by CR LF.
std::string FormatListing(const std::vector<std::string>& names);

// The names of a listing file, at most `limit`: a name is a whole line
// (CR LF, LF or a lone CR ends it); empty lines hold none.
std::vector<std::string> ParseListing(std::string_view bytes, std::size_t limit = kMaxListedFiles);

// What the chooser shows: the entry (1-based) on the first list row and the
// row of the selection.
struct FilePage {
    int firstIndex = 1;
    int selectionRow = kListFirstRow;
    bool operator==(const FilePage&) const = default;
};

// The entry under the selection (it may lie past the last name).
int SelectedEntry(const FilePage& page);

// Moves the selection by `step` rows (negative: up) among `count` names.
// Within the page it moves when the row is there (and, down, the entry
// too); otherwise it turns to the page before, selection on its last row,
// or to the page after when that holds a name, selection on its first
// row; otherwise nothing changes.
FilePage MoveSelection(FilePage page, int step, int count);

// The current path after the path prompt: an empty answer keeps it, a
// single character makes it empty (the working directory), anything else
// replaces it.
std::string ChangedPath(const std::string& current, const std::string& answer);

}  // namespace corvane

// The listing file: the names of the plain files of a directory, one a
// record, as Files writes it and reads it back for its chooser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A listing is read for at most this many names: the most the chooser
// offers.
inline constexpr std::size_t kMaxListedFiles = 99;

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

}  // namespace corvane

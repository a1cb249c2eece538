// The one record form of every file the program writes with fields: fields
// separated by commas, texts between double quotes without escaping,
// integers in plain decimal, a line end after each record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The records of a file without their line ends, which may be CR LF, LF or
// a lone CR; a trailing byte 26 (an old end-of-file mark) is no record.
// Empty records are kept: callers decide what a blank one means.
std::vector<std::string_view> SplitRecords(std::string_view bytes);

// Reads the fields of one record from left to right; every call that
// fails leaves the reader where it was. Blanks around fields are skipped.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // A signed decimal integer within lo..hi.
    bool Number(int& out, long long lo, long long hi);
    bool Text(std::string& out);
    bool Comma();
    bool AtEnd();

private:
    void SkipBlanks();

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace corvane

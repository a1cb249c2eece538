// The parameter file: the settings and the truth tables kept from one run
// to the next, as Store writes them and start-up reads them back.
//
// The file holds 151 records ending in CR LF: the nine settings
//   leftMargin,margin1,margin2,linesPerPage,colour1,colour2,valueCount,"printerSetup","systemName"
// then the 144 cells connectiveTable[left][right][op] (left slowest, op
// fastest), then negationTable[0..5], one integer a record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "logic/files/settings.h"
#include "logic/semantics/truth_tables.h"

namespace corvane {

inline constexpr int kParameterRecords = 151;

// The values a stored setting or table cell may hold: those the program's
// own dialogs and command line can leave in it, so that whatever Store
// writes reads back. A value outside them cannot be read.
struct StoredRange {
    int low;
    int high;
    constexpr bool Holds(long long value) const { return value >= low && value <= high; }
};
inline constexpr StoredRange kLeftMarginRange{0, 80};
// The two margins have fields of two characters. Param checks them against
// the room the margins before leave, but takes the first answer unchecked
// when there is none (a left margin of 79 or 80, say), and Esc keeps a
// value set earlier: any number two characters can hold.
inline constexpr StoredRange kMarginRange{-9, 99};
inline constexpr StoredRange kLinesPerPageRange{1, 100};
// The text-mode colours, and for the foreground 16 more that blink (the
// command line gives them).
inline constexpr StoredRange kForegroundRange{0, 31};
inline constexpr StoredRange kBackgroundRange{0, 15};
inline constexpr StoredRange kValueCountRange{1, kMaxTruthValues};
// Every cell, also beyond the square of valueCount and those of a larger
// count kept after a smaller one is set: the values the Values command
// takes for some count.
inline constexpr StoredRange kTruthValueRange{0, kMaxTruthValues - 1};
// The length of the printer setup field.
inline constexpr std::size_t kPrinterSetupLength = 20;
// The longest system name that can name a file at all.
inline constexpr std::size_t kStoredNameLength = 4096;

// Whether the print layout (margins and page length) lies within the
// ranges above.
bool PrintLayoutInRange(const Settings& settings);

// The name of the parameter file, in the working directory.
std::string ParameterFileName();

// The bytes Store writes.
std::string FormatParameterFile(const Settings& settings, const TruthTables& tables);

// Reads the records of a parameter file into `settings` and `tables`, in
// the order they are stored, and stops at the first that is missing or
// cannot be read. Then the nine settings of the first record return to
// their defaults (those already read as well) and the two-valued cells of
// the tables to the classical values, while every other cell keeps what it
// held or what was read before the failure. True when all 151 records were
// read. A value outside its range above cannot be read, nor a printer
// setup string longer than its field. Records may end in CR LF or LF; a
// trailing byte 26 is ignored. `printerControl` is left as it is.
bool ParseParameterFile(std::string_view bytes, Settings& settings, TruthTables& tables);

// What a failed read leaves: the first-record settings at their defaults
// and the two-valued cells at the classical values.
void ApplyPartialFailure(Settings& settings, TruthTables& tables);

// The bytes a printer setup string stands for: each pair of characters
// (a missing last one counts as "0"), in upper case, that is the
// hexadecimal form of a byte adds that byte; any other pair adds nothing.
std::string DecodePrinterSetup(std::string_view setup);

// A text can be stored in a quoted field when it holds no double quote.
bool StorableText(std::string_view text);
// Shown when a typed name or string holds a double quote.
inline constexpr std::string_view kDoubleQuoteRefused = "A double quote cannot be stored.";

}  // namespace corvane

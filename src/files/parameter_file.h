// The parameter file: the settings and the truth tables kept from one run
// to the next, and the Store and Param commands that write and change them.
//
// The file holds 151 records ending in CR LF: the nine settings
//   leftMargin,margin1,margin2,linesPerPage,colour1,colour2,valueCount,"printerSetup","systemName"
// then the 144 cells connectiveTable[left][right][op] (left slowest, op
// fastest), then negationTable[0..5], one integer a record.
#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"
#include "semantics/truth_tables.h"

namespace corvane {

struct Program;

inline constexpr int kParameterRecords = 151;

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
// read. A number of truth values outside 1..6 cannot be read. Records may
// end in CR LF or LF; a trailing byte 26 is ignored. `printerControl` is
// left as it is.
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

// Start-up: the settings and tables from the parameter file, or the
// defaults; `printerControl` decoded from the stored printer string.
void ReadParameterFile(Program& p);

}  // namespace corvane

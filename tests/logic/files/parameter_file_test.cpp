// The parameter file: the records Store writes, what reading them gives
// back, also from a file that is cut short or out of range, and the
// printer setup string.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logic/files/parameter_file.h"
#include "logic/files/parameter_fixtures.h"

namespace corvane::test {
namespace {

// Record number (1-based) of connectiveTable[left][right][op].
int CellRecord(int left, int right, int op) { return 2 + left * 24 + right * 4 + op; }

TEST(ParameterFile, TheDefaultsAreWrittenInTheirOrder) {
    const std::vector<std::string> records = SplitRecords(FormatParameterFile(Settings{}, TruthTables{}));
    ASSERT_EQ(records.size(), 151u);
    EXPECT_EQ(records[0], "5,45,25,54,0,7,2,\"\",\"23-AXIOM\"");
    // The classical tables, value 1 true: (left, right) -> value per connective.
    struct Cell {
        int left, right, op, value;
    };
    const Cell classical[] = {
        {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}, {1, 1, 0, 1},  // implication
        {0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1},  // disjunction
        {0, 0, 2, 0}, {1, 0, 2, 0}, {0, 1, 2, 0}, {1, 1, 2, 1},  // conjunction
        {0, 0, 3, 1}, {1, 0, 3, 0}, {0, 1, 3, 0}, {1, 1, 3, 1},  // equivalence
    };
    std::vector<std::string> want(151, "0");
    want[0] = records[0];
    for (const Cell& c : classical) want[static_cast<std::size_t>(CellRecord(c.left, c.right, c.op) - 1)] =
        std::to_string(c.value);
    want[145] = "1";  // negation of 0
    want[146] = "0";
    EXPECT_EQ(records, want);
    EXPECT_EQ(CellRecord(0, 0, 1), 3);
    EXPECT_EQ(CellRecord(0, 1, 0), 6);
    EXPECT_EQ(CellRecord(5, 5, 3), 145);
}

TEST(ParameterFile, WhatIsWrittenReadsBack) {
    const Changed c;
    Settings st;
    TruthTables t;
    ASSERT_TRUE(ParseParameterFile(FormatParameterFile(c.settings, c.tables), st, t));
    Settings want = c.settings;
    want.printerControl = st.printerControl;  // not stored
    EXPECT_EQ(st, want);
    ExpectSameTables(t, c.tables);

    // Line ends a text editor may leave, blanks around fields, an old end mark.
    std::string lf;
    for (const std::string& r : SplitRecords(FormatParameterFile(c.settings, c.tables))) lf += " " + r + " \n";
    Settings st2;
    TruthTables t2;
    ASSERT_TRUE(ParseParameterFile(lf + "\x1A", st2, t2));
    EXPECT_EQ(st2, want);
    ExpectSameTables(t2, c.tables);
}

// After a failed read: the nine first-record values at their defaults, the
// two-valued cells classical, the first `cellsRead` of the 150 cells as
// `written` holds them and every later one as it was before (`before`).
void ExpectPartialRead(const Settings& st, const TruthTables& t, const TruthTables& written, int cellsRead,
                       const std::string& printerControl) {
    Settings want;
    want.printerControl = printerControl;
    EXPECT_EQ(st, want);
    EXPECT_EQ(t.valueCount, 2);
    const TruthTables fresh;
    int n = 0;
    for (int a = 0; a < kMaxTruthValues; ++a)
        for (int b = 0; b < kMaxTruthValues; ++b)
            for (int op = 0; op < kConnectiveCount; ++op, ++n) {
                const bool classical = a <= 1 && b <= 1;
                const int expected = classical || n >= cellsRead ? fresh.connectiveTable[a][b][op]
                                                                 : written.connectiveTable[a][b][op];
                EXPECT_EQ(t.connectiveTable[a][b][op], expected) << "[" << a << "][" << b << "][" << op << "]";
            }
    for (int i = 0; i < kMaxTruthValues; ++i, ++n) {
        const int expected = i <= 1 || n >= cellsRead ? fresh.negationTable[i] : written.negationTable[i];
        EXPECT_EQ(t.negationTable[i], expected) << "~" << i;
    }
}

// A file that ends early or holds a field that cannot be read: the nine
// first-record values go back to their defaults, the two-valued cells to
// the classical ones, and the other cells read before the failure stay.
TEST(ParameterFile, AFailedReadKeepsTheCellsReadBeforeIt) {
    const Changed c;
    const std::vector<std::string> full = SplitRecords(FormatParameterFile(c.settings, c.tables));
    struct Case {
        const char* name;
        std::string bytes;
        int cellsRead;  // cells of the 150 read before the failure
    };
    auto cut = [&full](std::size_t records) {
        return Join(std::vector<std::string>(full.begin(), full.begin() + static_cast<long>(records)));
    };
    auto replaced = [&full](std::size_t index, const std::string& with) {
        std::vector<std::string> r = full;
        r[index] = with;
        return Join(r);
    };
    const Case cases[] = {
        {"empty file", "", 0},
        {"first record cut", "12,33,17", 0},
        {"first record only", cut(1), 0},
        {"no systemName quote", replaced(0, "12,33,17,66,14,1,5,\"1B\",\"MYSYS"), 0},
        {"seven truth values", replaced(0, "12,33,17,66,14,1,7,\"\",\"X\""), 0},
        {"no truth values", replaced(0, "12,33,17,66,14,1,0,\"\",\"X\""), 0},
        {"ends in connectives", cut(100), 99},
        {"ends in negation", cut(148), 147},
        {"150 of 151", cut(150), 149},
        {"a letter in a cell", replaced(60, "x"), 59},
        {"two numbers in a cell", replaced(20, "1,2"), 19},
        {"a number too large", replaced(30, "99999999999"), 29},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Settings st;
        st.printerControl = "kept";
        TruthTables t;  // as at start-up: classical cells, the rest 0
        EXPECT_FALSE(ParseParameterFile(k.bytes, st, t));
        ExpectPartialRead(st, t, c.tables, k.cellsRead, "kept");
    }
}

// The first record of a file, its seven numbers as texts followed by the
// two quoted texts.
std::string FirstRecord(const std::vector<std::string>& numbers, const std::string& printerSetup,
                        const std::string& systemName) {
    std::string record;
    for (const std::string& n : numbers) record += n + ",";
    return record + "\"" + printerSetup + "\",\"" + systemName + "\"";
}

// A candidate for a stored number: its text, and its value when it is a
// number at all.
struct Candidate {
    std::string text;
    std::optional<long long> value;
};

// Each end of [low, high], one step beyond each, the extremes of an int
// and beyond, and texts that are no numbers.
std::vector<Candidate> Sweep(long long low, long long high) {
    std::vector<Candidate> out;
    for (const long long v : {low, high, low - 1, high + 1, 1000000000LL, -1000000000LL, 2147483647LL,
                              -2147483648LL, 2147483648LL, -2147483649LL, 99999999999LL})
        out.push_back({std::to_string(v), v});
    out.push_back({"+" + std::to_string(high), high});
    for (const char* text : {"x", "", "5.5", "1e3", "0x10", "- 1", "\"3\"", "--1"}) out.push_back({text, std::nullopt});
    return out;
}

// Every number of the first record: within the range the program itself
// can leave in that setting it is read, outside it (or not a number) the
// field cannot be read and the defaults come back, also for the fields
// read before it.
TEST(ParameterFile, ANumberOfTheFirstRecordOutsideItsRangeCannotBeRead) {
    const Changed c;
    const std::vector<std::string> full = SplitRecords(FormatParameterFile(c.settings, c.tables));
    const std::vector<std::string> numbers = {"12", "33", "17", "66", "14", "1", "5"};
    ASSERT_EQ(full[0], FirstRecord(numbers, c.settings.printerSetup, c.settings.systemName));
    struct Field {
        const char* name;
        long long low, high;
        std::function<int(const Settings&, const TruthTables&)> get;
    };
    const Field fields[] = {
        {"leftMargin", 0, 80, [](const Settings& st, const TruthTables&) { return st.leftMargin; }},
        {"margin1", -9, 99, [](const Settings& st, const TruthTables&) { return st.margin1; }},
        {"margin2", -9, 99, [](const Settings& st, const TruthTables&) { return st.margin2; }},
        {"linesPerPage", 1, 100, [](const Settings& st, const TruthTables&) { return st.linesPerPage; }},
        {"colour1", 0, 31, [](const Settings& st, const TruthTables&) { return st.colour1; }},
        {"colour2", 0, 15, [](const Settings& st, const TruthTables&) { return st.colour2; }},
        {"valueCount", 1, 6, [](const Settings&, const TruthTables& t) { return t.valueCount; }},
    };
    for (std::size_t f = 0; f < std::size(fields); ++f) {
        const Field& field = fields[f];
        for (const Candidate& k : Sweep(field.low, field.high)) {
            SCOPED_TRACE(std::string(field.name) + " = \"" + k.text + "\"");
            std::vector<std::string> record = numbers;
            record[f] = k.text;
            std::vector<std::string> file = full;
            file[0] = FirstRecord(record, c.settings.printerSetup, c.settings.systemName);
            Settings st;
            TruthTables t;
            const bool in = k.value && *k.value >= field.low && *k.value <= field.high;
            EXPECT_EQ(ParseParameterFile(Join(file), st, t), in);
            if (in) {
                EXPECT_EQ(field.get(st, t), *k.value);
                EXPECT_EQ(st.systemName, c.settings.systemName);  // the whole file was read
                ExpectSameTables(t, [&] {
                    TruthTables want = c.tables;
                    want.valueCount = t.valueCount;
                    return want;
                }());
            } else {
                ExpectPartialRead(st, t, c.tables, 0, "");
            }
        }
    }
}

// The two texts: the printer setup string as long as its field, a system
// name as long as a path may be.
TEST(ParameterFile, ATextLongerThanItsFieldCannotBeRead) {
    const Changed c;
    const std::vector<std::string> full = SplitRecords(FormatParameterFile(c.settings, c.tables));
    const std::vector<std::string> numbers = {"12", "33", "17", "66", "14", "1", "5"};
    const struct {
        std::string printerSetup, systemName;
        bool read;
    } cases[] = {
        {std::string(20, 'F'), "S", true},
        {std::string(21, 'F'), "S", false},
        {std::string(1000000, '1'), "S", false},
        {"", std::string(4096, 'n'), true},
        {"", std::string(4097, 'n'), false},
        {"", std::string(700 * 1024, 'n'), false},  // more than the whole text store
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.printerSetup.size()) + " and " + std::to_string(k.systemName.size()));
        std::vector<std::string> file = full;
        file[0] = FirstRecord(numbers, k.printerSetup, k.systemName);
        Settings st;
        TruthTables t;
        EXPECT_EQ(ParseParameterFile(Join(file), st, t), k.read);
        if (k.read) {
            EXPECT_EQ(st.printerSetup, k.printerSetup);
            EXPECT_EQ(st.systemName, k.systemName);
        } else {
            ExpectPartialRead(st, t, c.tables, 0, "");
        }
    }
}

// A table cell holds a truth value 0..5 whatever valueCount is: cells
// beyond the square of the count, and cells of a larger count kept after a
// smaller one was set, are stored as they are. Anything else cannot be
// read: the cells before it stay, it and the rest do not.
TEST(ParameterFile, ATableCellOutsideTheTruthValuesCannotBeRead) {
    const Changed c;
    const std::vector<std::string> full = SplitRecords(FormatParameterFile(c.settings, c.tables));
    for (const int record : {2, 5, 60, 145, 146, 151}) {
        for (const Candidate& k : Sweep(0, 5)) {
            SCOPED_TRACE("record " + std::to_string(record) + " = \"" + k.text + "\"");
            std::vector<std::string> file = full;
            file[static_cast<std::size_t>(record - 1)] = k.text;
            Settings st;
            TruthTables t;
            const bool in = k.value && *k.value >= 0 && *k.value <= 5;
            EXPECT_EQ(ParseParameterFile(Join(file), st, t), in);
            if (in) {
                const int cell = record - 2;
                const int got = cell < 144 ? t.connectiveTable[cell / 24][cell / 4 % 6][cell % 4]
                                           : t.negationTable[cell - 144];
                EXPECT_EQ(got, *k.value);
                EXPECT_EQ(st.leftMargin, 12);
            } else {
                ExpectPartialRead(st, t, c.tables, record - 2, "");
            }
        }
    }
    // With one truth value every cell still holds what a count of six left.
    std::vector<std::string> file = full;
    file[0] = FirstRecord({"12", "33", "17", "66", "14", "1", "1"}, "", "S");
    Settings st;
    TruthTables t;
    ASSERT_TRUE(ParseParameterFile(Join(file), st, t));
    EXPECT_EQ(t.valueCount, 1);
    EXPECT_EQ(t.connectiveTable[5][5][3], c.tables.connectiveTable[5][5][3]);
    EXPECT_EQ(t.negationTable[0], c.tables.negationTable[0]);
}

TEST(ParameterFile, PrinterSetupStringsBecomeBytes) {
    const struct {
        std::string setup;
        std::string bytes;
    } cases[] = {
        {"1B45", "\x1B\x45"}, {"1b45", "\x1B\x45"}, {"1B4", "\x1B\x40"}, {"XY12", "\x12"},
        {"", ""},             {"ff00", std::string("\xFF\x00", 2)},     {"1 2G", ""},
        {"0", std::string(1, '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodePrinterSetup(c.setup), c.bytes) << c.setup;
}

}  // namespace
}  // namespace corvane::test

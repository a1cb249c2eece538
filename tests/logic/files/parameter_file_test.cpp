// The parameter file: what Store writes, what start-up reads back, the
// Change Parameters dialog and the printer setup string.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/startup.h"
#include "logic/files/parameter_file.h"
#include "support/child.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kPin = "corv53.pin";

std::vector<std::string> SplitRecords(const std::string& bytes) {
    std::vector<std::string> records;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            records.push_back(bytes.substr(from) + "<no CR LF>");
            break;
        }
        records.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return records;
}

// The records of a file as text with CR LF after each.
std::string Join(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records) out += r + "\r\n";
    return out;
}

// Settings and tables that differ from the defaults in every field and cell.
struct Changed {
    Settings settings;
    TruthTables tables;
    Changed() {
        settings.leftMargin = 12;
        settings.margin1 = 33;
        settings.margin2 = 17;
        settings.linesPerPage = 66;
        settings.colour1 = 14;
        settings.colour2 = 1;
        settings.printerSetup = "1B451b";
        settings.systemName = "MYSYS.TXT";
        tables.valueCount = 5;
        // Truth values 2 to 5, none a default, also beyond the square of
        // valueCount (the Values command keeps those of a larger count).
        int n = 0;
        for (auto& left : tables.connectiveTable)
            for (auto& right : left)
                for (int& cell : right) cell = 2 + (n++ * 7) % 4;
        for (int i = 0; i < kMaxTruthValues; ++i) tables.negationTable[i] = 5 - i % 4;
    }
};

void ExpectSameTables(const TruthTables& got, const TruthTables& want) {
    EXPECT_EQ(got.valueCount, want.valueCount);
    for (int a = 0; a < kMaxTruthValues; ++a)
        for (int b = 0; b < kMaxTruthValues; ++b)
            for (int op = 0; op < kConnectiveCount; ++op)
                EXPECT_EQ(got.connectiveTable[a][b][op], want.connectiveTable[a][b][op])
                    << "[" << a << "][" << b << "][" << op << "]";
    for (int i = 0; i < kMaxTruthValues; ++i) EXPECT_EQ(got.negationTable[i], want.negationTable[i]) << "~" << i;
}

// Record number (1-based) of connectiveTable[left][right][op].
int CellRecord(int left, int right, int op) { return 2 + left * 24 + right * 4 + op; }

// The edit menu's Store or Param after start-up with Esc at the first question.
const std::string kEditMenu = F(9);
const std::string kStore = F(7);
const std::string kParam = F(9);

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

TEST(ParameterFile, NoFileGivesTheDefaultsAndStoreWritesThem) {
    Session s;
    s.console.Keys({kEsc, kEditMenu, kStore});
    s.console.Snap("prompt");
    s.console.Keys({kEnter});
    s.Start();
    Settings defaults;
    EXPECT_EQ(s.program.settings, defaults);
    ExpectSameTables(s.program.tables, TruthTables{});
    EXPECT_EQ(s.console.snaps.at("prompt").RowText(15).substr(0, 58),
              "Press [ENTER] to save current settings, or [ESC] to abort.");
    EXPECT_EQ(ReadFile(kPin), FormatParameterFile(Settings{}, TruthTables{}));
    EXPECT_EQ(ReadFile(kPin).substr(0, 35), "5,45,25,54,0,7,2,\"\",\"23-AXIOM\"\r\n1\r\n");
    EXPECT_EQ(s.Row(15).find("Press"), std::string::npos);
}

TEST(ParameterFile, EscAtStoreWritesNothing) {
    Session s;
    s.console.Keys({kEsc, kEditMenu, kStore, kEsc});
    s.Start();
    EXPECT_FALSE(std::filesystem::exists(kPin));
}

TEST(ParameterFile, StoreAndARestartBringEveryValueBack) {
    const Changed c;
    std::string stored;
    {
        Session s;
        s.console.Keys({kEsc});
        s.Start();
        s.program.settings = c.settings;
        s.program.tables = c.tables;
        s.console.Keys({kEditMenu, kStore, kEnter});
        s.Continue();
        stored = ReadFile(kPin);
    }
    Session again;
    WriteFile(kPin, stored);
    again.console.Keys({kEsc});
    again.Start();
    Settings want = c.settings;
    want.printerControl = "\x1B\x45\x1B";  // the stored string takes effect at once
    EXPECT_EQ(again.program.settings, want);
    ExpectSameTables(again.program.tables, c.tables);
    // The stored name and colours are those of the main frame.
    EXPECT_EQ(CellsUtf8(again.screen(), 1, 1, 14), "╔═ MYSYS.TXT ═");
    EXPECT_EQ(again.screen().At(1, 1).fg, 14);
    EXPECT_EQ(again.screen().At(1, 1).bg, 1);
}

// The ends of what the program itself can set: Param takes any first
// answer for a margin that has no room and Esc keeps a margin set so, the
// command line gives a blinking colour, and the Values command keeps cells
// of six values after the count is set to two. Store writes all of it and
// the next start reads it back.
TEST(ParameterFile, WhatTheProgramCanSetIsStoredAndReadBack) {
    const std::string E = kEnter;
    std::string stored;
    Settings set;
    TruthTables tables;
    {
        Session s;
        s.console.Keys({kEsc});
        // Values: six values, 5 in the first cell; then two values, Esc.
        s.console.Keys({F(8), F(3), "6", E, "5", E, kEsc, F(3), "2", E, kEsc});
        // Param: no room for the margins after a left margin of 80; Esc
        // keeps the blinking colour, which the dialog would not take.
        s.console.Keys({F(9), kParam, "80", E, "9", E, "99", E, E, kEsc, E, E});
        s.console.Keys({kParam, E, "-9", E, kEsc, E, kEsc, E, E});
        s.console.Keys({kStore, E});
        s.Start("MYSYS 20 1");
        set = s.program.settings;
        tables = s.program.tables;
        stored = ReadFile(kPin);
    }
    EXPECT_EQ(set.leftMargin, 80);
    EXPECT_EQ(set.margin1, -9);
    EXPECT_EQ(set.margin2, 99);
    EXPECT_EQ(set.colour1, 20);
    EXPECT_EQ(set.colour2, 1);
    EXPECT_EQ(tables.valueCount, 2);
    EXPECT_EQ(tables.connectiveTable[0][0][0], 5);
    EXPECT_EQ(SplitRecords(stored).at(0), "80,-9,99,54,20,1,2,\"\",\"MYSYS\"");

    Session again;
    WriteFile(kPin, stored);
    again.console.Keys({kEsc});
    again.Start();
    EXPECT_EQ(again.program.settings, set);
    ExpectSameTables(again.program.tables, tables);
    EXPECT_EQ(again.screen().At(1, 1).fg, 20);
}

TEST(ParameterFile, AFileThatEndsEarlyAtStartUpKeepsTheCellsRead) {
    Session s;
    const Changed c;
    const std::vector<std::string> full = SplitRecords(FormatParameterFile(c.settings, c.tables));
    WriteFile(kPin, Join(std::vector<std::string>(full.begin(), full.begin() + 120)));
    s.console.Keys({kEsc});
    s.Start();
    EXPECT_EQ(s.program.settings, Settings{});
    EXPECT_EQ(s.program.tables.valueCount, 2);
    EXPECT_EQ(s.program.tables.connectiveTable[0][0][0], 1);   // classical
    EXPECT_EQ(s.program.tables.connectiveTable[1][1][2], 1);   // classical
    EXPECT_EQ(s.program.tables.connectiveTable[2][3][1], c.tables.connectiveTable[2][3][1]);  // record 63
    EXPECT_EQ(s.program.tables.connectiveTable[4][5][2], c.tables.connectiveTable[4][5][2]);  // record 120
    ASSERT_NE(c.tables.connectiveTable[4][5][3], 0);
    EXPECT_EQ(s.program.tables.connectiveTable[4][5][3], 0);   // record 121, not there
    EXPECT_EQ(s.program.tables.negationTable[4], 0);
}

TEST(ParameterFile, ADirectoryInThePlaceOfTheFileGivesTheDefaults) {
    Session s;
    std::filesystem::create_directory(kPin);
    s.console.Keys({kEsc});
    s.Start();
    EXPECT_EQ(s.program.settings, Settings{});
    ExpectSameTables(s.program.tables, TruthTables{});
}

// Param with the keys typed into each field: the six numbers, then the
// printer string.
struct ParamCase {
    const char* name;
    std::string before;  // the printer string when the dialog starts
    std::vector<std::string> keys;
    int leftMargin, margin1, margin2, linesPerPage, colour1, colour2;
    std::string printerSetup;
    std::string printerControl;
};

TEST(ParameterFile, ParamBoundsFollowTheValuesJustEntered) {
    const std::string E = kEnter;
    const ParamCase cases[] = {
        // Left margin 30 allows margin 1 up to 50; margin 1 40 then allows margin 2 up to 10.
        {"bounds from the new margins", "",
         {"30", E, "51", E, "40", E, "11", E, "0", E, "10", E, E, E, E, E},
         30, 40, 10, 54, 0, 7, "", ""},
        {"the upper bound itself", "",
         {"30", E, "50", E, "5", E, E, E, E, E},
         30, 50, 5, 54, 0, 7, "", ""},
        {"no room: the first answer is taken", "",
         {"80", E, "7", E, "9", E, E, E, E, E},
         80, 7, 9, 54, 0, 7, "", ""},
        {"out of range asks again", "",
         {"81", E, "3", E, E, E, "101", E, "0", E, "100", E, "16", E, "15", E, "-1", E, "1", E, "1b45", E},
         3, 45, 25, 100, 15, 1, "1b45", "\x1B\x45"},
        {"Esc later keeps that field and goes on", "",
         {"9", E, kEsc, kEsc, "70", E, kEsc, "4", E, "1B4", E},
         9, 45, 25, 70, 0, 4, "1B4", "\x1B\x40"},
        {"Esc at the printer string empties it", "1B",
         {E, E, E, E, E, E, kEsc},
         5, 45, 25, 54, 0, 7, "", ""},
        {"the printer string continues the shown text", "XY",
         {E, E, E, E, E, E, "12", E},
         5, 45, 25, 54, 0, 7, "XY12", "\x12"},
        {"Enter keeps the shown string", "1B45",
         {E, E, E, E, E, E, E},
         5, 45, 25, 54, 0, 7, "1B45", "\x1B\x45"},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.console.Keys({kEsc});
        s.Start();
        s.program.settings.printerSetup = c.before;
        s.program.settings.printerControl = "old";
        s.console.Keys({kEditMenu, kParam});
        for (const std::string& k : c.keys) s.console.Key(k);
        s.Continue();
        const Settings& st = s.program.settings;
        EXPECT_EQ(st.leftMargin, c.leftMargin);
        EXPECT_EQ(st.margin1, c.margin1);
        EXPECT_EQ(st.margin2, c.margin2);
        EXPECT_EQ(st.linesPerPage, c.linesPerPage);
        EXPECT_EQ(st.colour1, c.colour1);
        EXPECT_EQ(st.colour2, c.colour2);
        EXPECT_EQ(st.printerSetup, c.printerSetup);
        EXPECT_EQ(st.printerControl, c.printerControl);
        // The dialog has ended: no box under the window.
        EXPECT_EQ(s.Row(15).find("Change Parameters"), std::string::npos);
    }
}

TEST(ParameterFile, TheDialogShowsTheCurrentValues) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    s.program.settings.printerSetup = "1B45";
    s.program.settings.linesPerPage = 100;
    s.console.Keys({kEditMenu, kParam});
    s.Continue();  // waits in the first field
    const Screen& sc = s.screen();
    EXPECT_EQ(CellsUtf8(sc, 15, 10, 23), "╔═ Change Parameters ══");
    EXPECT_EQ(CellsUtf8(sc, 15, 69, 1), "╗");
    EXPECT_EQ(CellsUtf8(sc, 20, 10, 1), "╚");
    EXPECT_EQ(CellsUtf8(sc, 16, 12, 18), "Left margin:   5  ");
    EXPECT_EQ(CellsUtf8(sc, 17, 12, 18), "Margin 1:      45 ");
    EXPECT_EQ(CellsUtf8(sc, 18, 12, 18), "Margin 2:      25 ");
    EXPECT_EQ(CellsUtf8(sc, 16, 40, 20), "Lines per page: 100 ");
    EXPECT_EQ(CellsUtf8(sc, 17, 40, 18), "Colour 1:     : 0 ");
    EXPECT_EQ(CellsUtf8(sc, 18, 40, 18), "Colour 2:     : 7 ");
    EXPECT_EQ(CellsUtf8(sc, 19, 19, 26), "Printer setup string: 1B45");
    EXPECT_EQ(sc.At(16, 12).fg, 0);
    EXPECT_EQ(sc.At(16, 12).bg, 7);
    EXPECT_TRUE(sc.CursorVisible());
    EXPECT_EQ(sc.Row(), 16);
    EXPECT_EQ(sc.Col(), 27);
}

TEST(ParameterFile, EscAtTheFirstFieldChangesNothing) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    const Changed c;
    s.program.settings = c.settings;
    s.program.settings.printerControl = "as it was";
    s.console.Keys({kEditMenu, kParam, kEsc});
    s.Continue();
    Settings want = c.settings;
    want.printerControl = "as it was";
    EXPECT_EQ(s.program.settings, want);
    EXPECT_EQ(s.Row(15).find("Change Parameters"), std::string::npos);
    EXPECT_EQ(s.Row(17).find("Margin"), std::string::npos);
}

TEST(ParameterFile, NewColoursShowAtOnce) {
    Session s;
    s.console.Keys({kEsc});
    s.Start();
    s.console.Keys({kEditMenu, kParam, kEnter, kEnter, kEnter, kEnter, "14", kEnter, "1", kEnter, kEnter});
    s.Continue();
    const Screen& sc = s.screen();
    for (const auto& [row, col] : {std::pair{1, 1}, {1, 5}, {12, 80}, {24, 2}}) {
        EXPECT_EQ(sc.At(row, col).fg, 14) << row << "," << col;
        EXPECT_EQ(sc.At(row, col).bg, 1) << row << "," << col;
    }
}

TEST(ParameterFile, ADoubleQuoteIsRefusedWhereItIsTyped) {
    {
        SCOPED_TRACE("printer string");
        Session s;
        s.console.Keys({kEsc});
        s.Start();
        s.program.settings.printerSetup = "1B";
        s.program.settings.printerControl = "\x1B";
        s.console.Keys({kEditMenu, kParam, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "\"4", kEnter});
        s.console.Snap("refused");
        s.console.Keys({kEnter});
        s.Continue();
        EXPECT_EQ(s.console.snaps.at("refused").RowText(15).substr(0, 32), "A double quote cannot be stored.");
        EXPECT_EQ(s.program.settings.printerSetup, "1B");
        EXPECT_EQ(s.program.settings.printerControl, "\x1B");
    }
    for (const std::string& command : {Ctrl('w'), Ctrl('r')}) {
        SCOPED_TRACE(command == Ctrl('w') ? "save" : "load");
        Session s;
        WriteFile("A\"B", "\"p\",1,0,-1,\" Axiom\"\r\n");
        s.console.Keys({kEsc, command, "A\"B", kEnter});
        s.console.Snap("refused");
        s.Start();
        EXPECT_EQ(s.console.snaps.at("refused").RowText(15).substr(0, 32), "A double quote cannot be stored.");
        EXPECT_EQ(s.program.settings.systemName, "23-AXIOM");
        EXPECT_EQ(s.program.system.lineCount, 0);
        EXPECT_EQ(ReadFile("A\"B"), "\"p\",1,0,-1,\" Axiom\"\r\n");
    }
    {
        // A name from the command line cannot be stored either: Store says so.
        SCOPED_TRACE("command line");
        Session s;
        s.console.Keys({kEsc, kEditMenu, kStore, kEnter});
        s.Start("MY\"SYS");
        EXPECT_EQ(s.Row(15).substr(0, 52), "Settings not saved. A double quote cannot be stored.");
        EXPECT_FALSE(std::filesystem::exists(kPin));
    }
}


TEST(ParameterFile, AFailedStoreKeepsTheOldFileAndSaysSo) {
    struct Case {
        const char* name;
        const char* message;
        bool unprivileged;
        std::function<void()> closeIn;  // run in the child before the Store
    };
    const Case cases[] = {
        {"a file size limit", "Settings not saved. Disk full.", false,
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{200, 200};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"a read-only directory and file", "Settings not saved. Error number 75", true, [] {}},
    };
    const Changed c;
    const std::string old = FormatParameterFile(c.settings, c.tables);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        WriteFile(kPin, old);
        if (k.unprivileged) {
            ASSERT_EQ(::chmod(kPin.c_str(), 0444), 0);
            ASSERT_EQ(::chmod(".", 0555), 0);
        }
        const std::string message = k.message;
        const std::function<void()> closeIn = k.closeIn;
        const int result = InChild(
            [&message, &closeIn]() {
                closeIn();
                ScriptConsole console;
                Program program{console};
                // The colours are changed before the Store; the message waits for a key.
                console.Keys({kEsc, kEditMenu, kParam, kEnter, kEnter, kEnter, kEnter, "3", kEnter, kEnter, kEnter,
                              kStore, kEnter});
                try {
                    Startup(program, "");
                } catch (const ScriptEnded&) {
                }
                if (program.settings.colour1 != 3) return 1;
                if (RowUtf8(console.screen(), 15).substr(0, message.size()) != message) return 2;
                return 0;
            },
            k.unprivileged);
        ::chmod(".", 0755);
        EXPECT_EQ(result, 0) << "1: the colours were not changed, 2: no message on row 15";
        EXPECT_EQ(ReadFile(kPin), old);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{kPin});
    }
}

}  // namespace
}  // namespace corvane::test

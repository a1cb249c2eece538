#include "logic/files/parameter_file.h"

#include <cctype>
#include <vector>

#include "logic/files/program_name.h"
#include "logic/files/records.h"

namespace corvane {

namespace {

constexpr std::string_view kRecordEnd = "\r\n";

// Reads record 1 field by field into the settings; false at the first
// field that is not there in its form or holds a value outside its range.
bool ReadFirstRecord(std::string_view record, Settings& st, TruthTables& tables) {
    RecordReader r(record);
    const struct {
        int* field;
        StoredRange range;
    } numbers[] = {{&st.leftMargin, kLeftMarginRange}, {&st.margin1, kMarginRange},
                   {&st.margin2, kMarginRange},        {&st.linesPerPage, kLinesPerPageRange},
                   {&st.colour1, kForegroundRange},    {&st.colour2, kBackgroundRange}};
    for (const auto& n : numbers) {
        if (!r.Number(*n.field, n.range.low, n.range.high) || !r.Comma()) return false;
    }
    int count = 0;
    if (!r.Number(count, kValueCountRange.low, kValueCountRange.high)) return false;
    tables.valueCount = count;
    if (!r.Comma() || !r.Text(st.printerSetup) || st.printerSetup.size() > kPrinterSetupLength) return false;
    if (!r.Comma() || !r.Text(st.systemName) || st.systemName.size() > kStoredNameLength) return false;
    return r.AtEnd();
}

bool ReadCell(std::string_view record, int& cell) {
    RecordReader r(record);
    int value = 0;
    if (!r.Number(value, kTruthValueRange.low, kTruthValueRange.high) || !r.AtEnd()) return false;
    cell = value;
    return true;
}

bool ReadAll(std::string_view bytes, Settings& st, TruthTables& tables) {
    const std::vector<std::string_view> records = SplitRecords(bytes);
    std::size_t next = 0;
    auto record = [&records, &next](std::string_view& out) {
        if (next >= records.size()) return false;
        out = records[next++];
        return true;
    };
    std::string_view text;
    if (!record(text) || !ReadFirstRecord(text, st, tables)) return false;
    for (auto& left : tables.connectiveTable)
        for (auto& right : left)
            for (int& cell : right)
                if (!record(text) || !ReadCell(text, cell)) return false;
    for (int& cell : tables.negationTable)
        if (!record(text) || !ReadCell(text, cell)) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ParameterFileName() { return parameterBase + ".pin"; }

bool PrintLayoutInRange(const Settings& st) {
    return kLeftMarginRange.Holds(st.leftMargin) && kMarginRange.Holds(st.margin1) &&
           kMarginRange.Holds(st.margin2) && kLinesPerPageRange.Holds(st.linesPerPage);
}

std::string FormatParameterFile(const Settings& st, const TruthTables& tables) {
    std::string out;
    out += std::to_string(st.leftMargin) + ',' + std::to_string(st.margin1) + ',' + std::to_string(st.margin2) +
           ',' + std::to_string(st.linesPerPage) + ',' + std::to_string(st.colour1) + ',' +
           std::to_string(st.colour2) + ',' + std::to_string(tables.valueCount) + ",\"" + st.printerSetup +
           "\",\"" + st.systemName + '"';
    out += kRecordEnd;
    for (const auto& left : tables.connectiveTable)
        for (const auto& right : left)
            for (const int cell : right) {
                out += std::to_string(cell);
                out += kRecordEnd;
            }
    for (const int cell : tables.negationTable) {
        out += std::to_string(cell);
        out += kRecordEnd;
    }
    return out;
}

void ApplyPartialFailure(Settings& st, TruthTables& tables) {
    const Settings defaults;
    st.leftMargin = defaults.leftMargin;
    st.margin1 = defaults.margin1;
    st.margin2 = defaults.margin2;
    st.linesPerPage = defaults.linesPerPage;
    st.colour1 = defaults.colour1;
    st.colour2 = defaults.colour2;
    st.printerSetup = defaults.printerSetup;
    st.systemName = defaults.systemName;
    const TruthTables classical;
    tables.valueCount = classical.valueCount;
    for (int a = 0; a <= 1; ++a) {
        for (int b = 0; b <= 1; ++b)
            for (int op = 0; op < kConnectiveCount; ++op)
                tables.connectiveTable[a][b][op] = classical.connectiveTable[a][b][op];
        tables.negationTable[a] = classical.negationTable[a];
    }
}

bool ParseParameterFile(std::string_view bytes, Settings& settings, TruthTables& tables) {
    if (ReadAll(bytes, settings, tables)) return true;
    ApplyPartialFailure(settings, tables);
    return false;
}

std::string DecodePrinterSetup(std::string_view setup) {
    std::string bytes;
    for (std::size_t i = 0; i < setup.size(); i += 2) {
        const char high = static_cast<char>(std::toupper(static_cast<unsigned char>(setup[i])));
        const char low =
            i + 1 < setup.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(setup[i + 1]))) : '0';
        const int h = HexDigit(high);
        const int l = HexDigit(low);
        if (h >= 0 && l >= 0) bytes.push_back(static_cast<char>(h * 16 + l));
    }
    return bytes;
}

bool StorableText(std::string_view text) { return text.find('"') == std::string_view::npos; }

}  // namespace corvane

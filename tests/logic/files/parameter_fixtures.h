// Settings and tables the parameter file tests write and read: values
// that differ from the defaults everywhere, and the records of a file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/files/settings.h"
#include "logic/semantics/truth_tables.h"

namespace corvane::test {

// The parameter file, in the working directory.
inline const std::string kPin = "corv53.pin";

// The records of a file, each ended by CR LF; a last one without its CR
// LF is marked so.
inline std::vector<std::string> SplitRecords(const std::string& bytes) {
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
inline std::string Join(const std::vector<std::string>& records) {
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

inline void ExpectSameTables(const TruthTables& got, const TruthTables& want) {
    EXPECT_EQ(got.valueCount, want.valueCount);
    for (int a = 0; a < kMaxTruthValues; ++a)
        for (int b = 0; b < kMaxTruthValues; ++b)
            for (int op = 0; op < kConnectiveCount; ++op)
                EXPECT_EQ(got.connectiveTable[a][b][op], want.connectiveTable[a][b][op])
                    << "[" << a << "][" << b << "][" << op << "]";
    for (int i = 0; i < kMaxTruthValues; ++i) EXPECT_EQ(got.negationTable[i], want.negationTable[i]) << "~" << i;
}

}  // namespace corvane::test

// corvane-check's semantic check from the command line: the systems in
// tests/data were written by the editor itself, and each holds lines
// that are no consequence of what they rest on, or no formula at all.
// Only the semantic lines of the report are compared here: what the rules
// say of those files is the rule check's own business.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check_run.h"
#include "logic/check/check.h"
#include "logic/files/system_file.h"
#include "logic/language/code_page.h"
#include "support/files.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

const std::string kData = "tests/data/";

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool IsSemantic(const std::string& line) { return line.find(": semantic: ") != std::string::npos; }

std::vector<std::string> SemanticLines(const std::string& report) {
    std::vector<std::string> lines = LinesOf(report);
    std::erase_if(lines, [](const std::string& l) { return !IsSemantic(l); });
    return lines;
}

// The number of faults the summary line of `file` gives.
int SummaryFaults(const std::string& report, const std::string& file) {
    for (const std::string& line : LinesOf(report)) {
        if (line.rfind(file + ": ", 0) != 0) continue;
        if (line.ends_with(", no faults")) return 0;
        const std::size_t comma = line.rfind(", ");
        if (comma == std::string::npos || line.find(" fault", comma) == std::string::npos) continue;
        return std::stoi(line.substr(comma + 2));
    }
    ADD_FAILURE() << "no summary of " << file << " in:\n" << report;
    return -1;
}

struct Fixture {
    const char* file;
    std::vector<std::string> semantic;  // the semantic lines, after "FILE:"
};

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures = {
        // CPon p, Rule 2 on the hypothesis with q for p, CPoff.
        {"substitution-into-hypothesis.sys",
         {"2: semantic: q does not follow from hypothesis 1 p: false when q=0, p=1",
          "3: semantic: (p→q) is false when p=1, q=0"}},
        // CPon (x)φx, CPon (φx=σx), φx in line 1 replaced by σx, CPoff twice.
        {"replacement-under-quantifier.sys",
         {"3: semantic: (x)σx does not follow from hypotheses 1 (x)φx and 2 (φx=σx): false in the domain {1,2} "
          "with σ={1}, φ={1,2}, x=1",
          "4: semantic: ((φx=σx)→(x)σx) does not follow from hypothesis 1 (x)φx: false in the domain {1,2} with "
          "φ={1,2}, σ={1}, x=1",
          "5: semantic: ((x)φx→((φx=σx)→(x)σx)) is false in the domain {1,2} with φ={1,2}, σ={1}, x=1"}},
        // φx of the hypothesis φxy replaced by ((p→p)→φx), then Rule 1 and CPoff.
        {"replacement-inside-atom.sys",
         {"4: semantic: ((p→p)→φx)y is not a formula: y at position 11 follows the end of the formula",
          "5: semantic: φx does not follow from hypothesis 3 φxy: false in the domain {1} with φ/1={}, "
          "φ/2={(1,1)}, x=1, y=1",
          "6: semantic: (φxy→φx) is false in the domain {1} with φ/2={(1,1)}, φ/1={}, x=1, y=1"}},
        // Definition 1 on the axiom ((x)φx→(x)φx) as a whole.
        {"definition-on-quantified-operand.sys",
         {"2: semantic: ((x)~φxv(x)φx) is false in the domain {1,2} with φ={1}"}},
        // Rule 2 on (p→p) with the replacement (q→q)r.
        {"substituted-text-not-formula.sys",
         {"2: semantic: ((q→q)r→(q→q)r) is not a formula: r at position 7 stands where a binary connective "
          "(→, v, +, =) should"}},
        // CPon (p→q)r, CPon p, Rule 1, CPoff; the second CPoff refused.
        {"hypothesis-text-not-formula.sys",
         {"1: semantic: (p→q)r is not a formula: r at position 6 follows the end of the formula"}},
    };
    return fixtures;
}

TEST(SemanticCheck, EachSystemTheEditorWroteWithAnUnsoundLineIsCaught) {
    for (const Fixture& f : Fixtures()) {
        const std::string path = kData + f.file;
        const CheckRun run = CheckInTheCheckout({path});
        EXPECT_EQ(run.status, 1) << f.file << "\n" << run.out;
        EXPECT_EQ(run.err, "") << f.file;
        std::vector<std::string> expected;
        for (const std::string& s : f.semantic) expected.push_back(path + ":" + s);
        EXPECT_EQ(SemanticLines(run.out), expected) << f.file;
    }
}

// The summary counts the semantic faults with the rule faults; without
// the semantic check the rest of the report is what it was.
TEST(SemanticCheck, NoSemanticLeavesTheRulesAloneAndTheSummaryCountsBoth) {
    for (const Fixture& f : Fixtures()) {
        const std::string path = kData + f.file;
        const CheckRun with = CheckInTheCheckout({path});
        const CheckRun without = CheckInTheCheckout({"--no-semantic", path});
        EXPECT_TRUE(SemanticLines(without.out).empty()) << without.out;
        const int semanticFaults = static_cast<int>(SemanticLines(with.out).size());
        EXPECT_EQ(SummaryFaults(with.out, path), SummaryFaults(without.out, path) + semanticFaults) << f.file;

        std::vector<std::string> rules = LinesOf(with.out);
        std::erase_if(rules, IsSemantic);
        std::vector<std::string> alone = LinesOf(without.out);
        ASSERT_FALSE(rules.empty());
        ASSERT_FALSE(alone.empty());
        rules.pop_back();  // the summaries differ in their counts
        alone.pop_back();
        EXPECT_EQ(rules, alone) << f.file;
    }
}

// A line that breaks its rule and is false as well is reported twice, the
// rule's fault first; each line counts.
TEST(SemanticCheck, ARuleFaultAndASemanticFaultOnOneLineAreBothReported) {
    TempDir dir;
    const std::string bytes = "\"(p>(q>p))\",1,0,-1,\" Axiom\"\r\n\"q\",1,1,0,\" R1\"\r\n";
    WriteFile("both.sys", bytes);
    const SystemCheck rules = CheckLines(*ParseSystemFile(bytes));
    ASSERT_EQ(rules.faults.size(), 1u);
    const CheckRun run = Check({"both.sys"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "both.sys:2: R1: " + Cp437ToUtf8(rules.faults.front().reason) + "\n" +
                           "both.sys:2: semantic: q is false when q=0\n"
                           "both.sys: 2 lines, 1 axiom, 0 hypotheses, 2 faults\n");
    const CheckRun quiet = Check({"--quiet", "both.sys"});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(SemanticLines(quiet.out), std::vector<std::string>{"both.sys:2: semantic: q is false when q=0"});
}

// A line past the budget gets a note that leaves the exit status and the
// count of faults alone, and that --quiet leaves out.
TEST(SemanticCheck, NotesOfLinesNotCheckedChangeNothing) {
    TempDir dir;
    // 21 letters: (((a+b)+c)...+u)→a), a tautology of 2^21 rows.
    std::string conjunction = "a";
    for (char c = 'b'; c <= 'u'; ++c) conjunction = "(" + conjunction + "+" + std::string(1, c) + ")";
    WriteFile("wide.sys", "\"(" + conjunction + ">a)\",1,0,-1,\" Axiom\"\r\n");
    const CheckRun with = Check({"wide.sys"});
    const CheckRun without = Check({"--no-semantic", "wide.sys"});
    EXPECT_EQ(SemanticLines(with.out),
              std::vector<std::string>{"wide.sys:1: semantic: not checked (more than 1048576 interpretations)"});
    EXPECT_EQ(with.status, without.status);
    EXPECT_EQ(SummaryFaults(with.out, "wide.sys"), SummaryFaults(without.out, "wide.sys"));
    const CheckRun quiet = Check({"--quiet", "wide.sys"});
    EXPECT_TRUE(SemanticLines(quiet.out).empty()) << quiet.out;
    EXPECT_EQ(quiet.status, with.status);
}

// No false alarm: the systems of the checkout, those written to show
// false lines aside, have no semantic finding.
TEST(SemanticCheck, TheSystemsOfTheCheckoutRaiseNoSemanticFinding) {
    std::vector<std::string> files;
    for (const char* folder : {"examples", "tests"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".sys") continue;
            const std::string relative = fs::relative(entry.path(), kSourceRoot).generic_string();
            if (relative.rfind(kData, 0) == 0 || relative == "examples/lemmas.sys") continue;
            files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    EXPECT_NE(std::find(files.begin(), files.end(), "examples/syllogism.sys"), files.end());
    for (const std::string& file : files) {
        const CheckRun run = CheckInTheCheckout({file});
        EXPECT_TRUE(SemanticLines(run.out).empty()) << file << "\n" << run.out;
        EXPECT_LT(run.status, 2) << file;
    }
    const CheckRun syllogism = CheckInTheCheckout({"examples/syllogism.sys"});
    EXPECT_EQ(syllogism.status, 0);
    EXPECT_EQ(syllogism.out, "examples/syllogism.sys: 15 lines, 3 axioms, 3 hypotheses, no faults\n");
}

// The graph frames a line the semantic check refutes in red.
TEST(SemanticCheck, TheGraphFramesSemanticFaultsInRed) {
    const CheckRun run = CheckInTheCheckout({"--dot", "3", kData + "substitution-into-hypothesis.sys"});
    EXPECT_EQ(run.status, 1);
    for (const char* node : {"  2 [", "  3 ["}) {
        const std::size_t at = run.out.find(node);
        ASSERT_NE(at, std::string::npos) << node << "\n" << run.out;
        const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
        EXPECT_NE(line.find("color=red"), std::string::npos) << line;
    }
    EXPECT_EQ(SemanticLines(run.err).size(), 2u) << run.err;
}

}  // namespace
}  // namespace corvane::test

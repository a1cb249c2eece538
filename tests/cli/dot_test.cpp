// corvane-check --dot: the lines a line rests on as a Graphviz graph. The
// output is read back here with a reader of the DOT language's own rules
// (quoted strings, statements, attribute lists, anonymous subgraphs), so
// that what is tested is what dot would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/check_cli.h"
#include "cli/check_run.h"
#include "logic/files/system_file.h"
#include "logic/store/proof_system.h"
#include "support/files.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

std::string Words(const std::vector<std::string>& args) {
    std::string words;
    for (const std::string& a : args) words += a + " ";
    return words;
}

// --- reading DOT -------------------------------------------------------------

using Attributes = std::map<std::string, std::string>;  // values as written between the quotes

struct Edge {
    int from = 0;
    int to = 0;
    Attributes attributes;
};

struct Graph {
    std::vector<std::pair<int, Attributes>> nodes;  // in the order of their statements
    std::vector<Edge> edges;
    std::vector<std::vector<int>> sameRank;  // the nodes of each { rank=same; ... }
    Attributes graphAttributes;
};

struct Token {
    enum Kind { kId, kQuoted, kPunct } kind;
    std::string text;  // a quoted string without its quotes, its escapes as written
};

// The tokens of a DOT text, or a failure of the running test: an ID
// ([A-Za-z0-9_.#]+), a quoted string in which only \" escapes the quote,
// or one of { } [ ] ; , = ->. No control byte but the line end between
// tokens is allowed anywhere, and none at all inside a string.
std::optional<std::vector<Token>> Tokens(const std::string& text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\n') {
            ++i;
        } else if (c == '"') {
            std::string inside;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "a string that does not end";
                    return std::nullopt;
                }
                const unsigned char s = static_cast<unsigned char>(text[i]);
                if (s < 0x20 || s == 0x7F) {
                    ADD_FAILURE() << "control byte " << int(s) << " in a string";
                    return std::nullopt;
                }
                if (s == '"') break;
                if (s == '\\' && i + 1 < text.size()) {
                    inside += text.substr(i, 2);
                    i += 2;
                    continue;
                }
                inside += static_cast<char>(s);
                ++i;
            }
            ++i;
            tokens.push_back({Token::kQuoted, inside});
        } else if (text.compare(i, 2, "->") == 0) {
            tokens.push_back({Token::kPunct, "->"});
            i += 2;
        } else if (std::string("{}[];,=").find(static_cast<char>(c)) != std::string::npos) {
            tokens.push_back({Token::kPunct, std::string(1, static_cast<char>(c))});
            ++i;
        } else if (std::isalnum(c) || c == '_' || c == '.' || c == '#') {
            const std::size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                       text[i] == '.' || text[i] == '#'))
                ++i;
            tokens.push_back({Token::kId, text.substr(start, i - start)});
        } else {
            ADD_FAILURE() << "byte " << int(c) << " outside a string at " << i;
            return std::nullopt;
        }
    }
    return tokens;
}

class DotReader {
public:
    explicit DotReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::optional<Graph> Read() {
        Graph g;
        if (!Expect("digraph") || !Id() || !Expect("{") || !Statements(g, nullptr) || !Expect("}")) return std::nullopt;
        if (at_ != tokens_.size()) return Fail("text after the graph");
        return g;
    }

private:
    std::vector<Token> tokens_;
    std::size_t at_ = 0;

    std::nullopt_t Fail(const std::string& why) {
        ADD_FAILURE() << why << " at token " << at_;
        return std::nullopt;
    }
    bool Is(const std::string& punct) const {
        return at_ < tokens_.size() && tokens_[at_].kind == Token::kPunct && tokens_[at_].text == punct;
    }
    bool Expect(const std::string& text) {
        if (at_ < tokens_.size() && tokens_[at_].text == text && tokens_[at_].kind != Token::kQuoted) {
            ++at_;
            return true;
        }
        Fail("expected " + text);
        return false;
    }
    std::optional<std::string> Id() {
        if (at_ < tokens_.size() && tokens_[at_].kind != Token::kPunct) return tokens_[at_++].text;
        return Fail("expected an ID");
    }
    std::optional<int> NodeId() {
        const std::optional<std::string> id = Id();
        if (!id) return std::nullopt;
        if (id->empty() || id->find_first_not_of("0123456789") != std::string::npos)
            return Fail("node " + *id + " is no line number");
        return std::stoi(*id);
    }
    bool AttributeList(Attributes& a) {
        if (!Is("[")) return true;
        ++at_;
        while (!Is("]")) {
            const std::optional<std::string> name = Id();
            if (!name || !Expect("=")) return false;
            const std::optional<std::string> value = Id();
            if (!value) return false;
            if (a.count(*name) != 0) {
                Fail("attribute " + *name + " twice");
                return false;
            }
            a[*name] = *value;
            if (Is(",")) ++at_;
        }
        ++at_;
        return true;
    }
    // Statements up to the closing brace; inside { } the nodes named go to
    // `group`.
    bool Statements(Graph& g, std::vector<int>* group) {
        while (at_ < tokens_.size() && !Is("}")) {
            if (Is("{")) {
                ++at_;
                std::vector<int> members;
                Graph inner;
                if (!Statements(inner, &members) || !Expect("}")) return false;
                if (inner.graphAttributes.count("rank") == 0 || inner.graphAttributes.at("rank") != "same" ||
                    !inner.edges.empty()) {
                    Fail("a subgraph that is not a rank=same group of nodes");
                    return false;
                }
                g.sameRank.push_back(members);
            } else if (at_ + 1 < tokens_.size() && tokens_[at_ + 1].text == "=" &&
                       tokens_[at_ + 1].kind == Token::kPunct) {
                const std::optional<std::string> name = Id();
                ++at_;
                const std::optional<std::string> value = Id();
                if (!name || !value) return false;
                g.graphAttributes[*name] = *value;
            } else if (tokens_[at_].kind == Token::kId &&
                       (tokens_[at_].text == "node" || tokens_[at_].text == "edge" || tokens_[at_].text == "graph")) {
                ++at_;  // the defaults of nodes, edges or the graph
                Attributes a;
                if (!AttributeList(a)) return false;
            } else {
                const std::optional<int> from = NodeId();
                if (!from) return false;
                if (Is("->")) {
                    ++at_;
                    const std::optional<int> to = NodeId();
                    if (!to) return false;
                    Edge e{*from, *to, {}};
                    if (!AttributeList(e.attributes)) return false;
                    g.edges.push_back(e);
                } else {
                    Attributes a;
                    if (!AttributeList(a)) return false;
                    if (group != nullptr) {
                        if (!a.empty()) {
                            Fail("a node described inside a rank group");
                            return false;
                        }
                        group->push_back(*from);
                    } else {
                        g.nodes.emplace_back(*from, a);
                    }
                }
            }
            if (Is(";")) ++at_;
        }
        return true;
    }
};

std::optional<Graph> ReadDot(const std::string& text) {
    std::optional<std::vector<Token>> tokens = Tokens(text);
    if (!tokens) return std::nullopt;
    return DotReader(std::move(*tokens)).Read();
}

// What dot shows for a label: \\ is a backslash, \" a quote, \n a line
// break; any other escape (\N, \G, \l, ...) would be expanded by dot and is
// a failure here.
std::string LabelText(const std::string& quoted) {
    std::string text;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            text += quoted[i];
            continue;
        }
        const char next = i + 1 < quoted.size() ? quoted[i + 1] : '\0';
        if (next == '\\' || next == '"') {
            text += next;
        } else if (next == 'n') {
            text += '\n';
        } else {
            ADD_FAILURE() << "the label escape \\" << next << " in " << quoted;
        }
        ++i;
    }
    return text;
}

std::vector<int> NodeNumbers(const Graph& g) {
    std::vector<int> numbers;
    for (const auto& [number, attributes] : g.nodes) numbers.push_back(number);
    return numbers;
}

const Attributes& NodeAttributes(const Graph& g, int number) {
    static const Attributes none;
    for (const auto& [n, attributes] : g.nodes) {
        if (n == number) return attributes;
    }
    ADD_FAILURE() << "no node " << number;
    return none;
}

// An edge as from, to and whether it is dashed.
using EdgeKey = std::tuple<int, int, bool>;

std::vector<EdgeKey> EdgeKeys(const Graph& g) {
    std::vector<EdgeKey> keys;
    for (const Edge& e : g.edges) {
        const bool dashed = e.attributes.count("style") != 0 && e.attributes.at("style") == "dashed";
        keys.emplace_back(e.from, e.to, dashed);
    }
    return keys;
}

// The line numbers after "; lines " in the report of --trace N.
std::vector<int> TraceLines(const std::string& path, int n) {
    const CheckRun run = Check({"--quiet", "--trace", std::to_string(n), path});
    const std::size_t at = run.out.find("; lines ");
    EXPECT_NE(at, std::string::npos) << run.out;
    std::vector<int> lines;
    if (at == std::string::npos) return lines;
    std::istringstream words(run.out.substr(at + 8));
    for (int line; words >> line;) lines.push_back(line);
    return lines;
}

std::vector<ProofLine> LinesOf(const std::string& bytes) {
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(bytes);
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(std::vector<ProofLine>{});
}

std::string Syllogism() { return ReadFile(kSourceRoot / "examples" / "syllogism.sys"); }

// A proof at line 1 with one at line 2 inside it: scope 1 and scope 2 of
// the derived line 3 name lines, those of the hypothesis and discharge
// lines are marks.
const std::string kProofsAtOneAndTwo =
    "\"(p>q)\",1,0,1,\" HP\"\r\n"
    "\"p\",2,0,1,\" HP\"\r\n"
    "\"q\",1,2,2,\" R1\"\r\n"
    "\"(p>q)\",2,3,2,\" RCP\"\r\n"
    "\"((p>q)>(p>q))\",1,4,-2,\" RCP\"\r\n";

// References a hand-edited file may hold: a later line, the line itself,
// the same line twice, numbers that name no line.
const std::string kOddReferences =
    "\"(p>(q>p))\",1,4,-1,\" Axiom\"\r\n"
    "\"(p>p)\",1,1,0,\" R1\"\r\n"
    "\"(q>q)\",3,-5,0,\" p/q\"\r\n"
    "\"(p>p)\",2,9999,0,\" D1\"\r\n";

// --- the graph ---------------------------------------------------------------

TEST(CorvaneCheckDot, TheNodesAreTheLinesOfTheTraceAndTheEdgesTheReferences) {
    TempDir dir;
    struct File {
        const char* name;
        std::string bytes;
    };
    const File files[] = {{"s.sys", Syllogism()},
                          {"slips.sys", ReadFile(kSourceRoot / "examples" / "slips.sys")},
                          {"nested.sys", kProofsAtOneAndTwo},
                          {"odd.sys", kOddReferences}};
    for (const File& f : files) {
        WriteFile(f.name, f.bytes);
        const std::vector<ProofLine> lines = LinesOf(f.bytes);
        for (int n = 1; n <= static_cast<int>(lines.size()); ++n) {
            const std::string where = std::string(f.name) + " --dot " + std::to_string(n);
            const CheckRun run = Check({"--dot", std::to_string(n), f.name});
            const std::optional<Graph> g = ReadDot(run.out);
            ASSERT_TRUE(g.has_value()) << where << "\n" << run.out;
            const std::vector<int> nodes = NodeNumbers(*g);
            EXPECT_EQ(nodes, TraceLines(f.name, n)) << where;

            // Each line to each line it names in a reference or (dashed,
            // when no reference names it) in the scope of a line under a
            // hypothesis; names of no earlier line are no use.
            std::vector<EdgeKey> expected;
            for (const int i : nodes) {
                const ProofLine& line = lines[static_cast<std::size_t>(i - 1)];
                std::set<int> named;
                for (const int ref : {line.ref1, line.ref2}) {
                    if (ref >= 1 && ref < i && named.insert(ref).second) expected.emplace_back(i, ref, false);
                }
                if (!ScopeIsMarker(line) && line.scope >= 1 && line.scope < i && named.insert(line.scope).second)
                    expected.emplace_back(i, line.scope, true);
            }
            EXPECT_EQ(EdgeKeys(*g), expected) << where;
            for (const Edge& e : g->edges) {
                EXPECT_NE(std::find(nodes.begin(), nodes.end(), e.to), nodes.end()) << where << ": " << e.to;
            }
        }
    }
}

TEST(CorvaneCheckDot, TheProofsOfTheSyllogismFileAsDrawn) {
    TempDir dir;
    WriteFile("s.sys", Syllogism());
    struct Case {
        int line;
        std::vector<EdgeKey> edges;
    };
    const Case cases[] = {
        // (p→p) from axioms 1 and 2 by substitution and Rule 1.
        {7, {{4, 1, false}, {5, 2, false}, {6, 5, false}, {6, 4, false}, {7, 6, false}, {7, 1, false}}},
        // The hypothetical syllogism: line 12 stands under hypothesis 10
        // and names it in no reference.
        {15,
         {{11, 8, false},
          {11, 10, false},
          {12, 9, false},
          {12, 11, false},
          {12, 10, true},
          {13, 10, false},
          {13, 12, false},
          {14, 9, false},
          {14, 13, false},
          {15, 8, false},
          {15, 14, false}}},
        {3, {}},
    };
    for (const Case& c : cases) {
        const CheckRun run = Check({"--dot", std::to_string(c.line), "s.sys"});
        EXPECT_EQ(run.status, 0);
        const std::optional<Graph> g = ReadDot(run.out);
        ASSERT_TRUE(g.has_value()) << c.line;
        EXPECT_EQ(EdgeKeys(*g), c.edges) << c.line;
    }
}

TEST(CorvaneCheckDot, NodesShowNumberFormulaAndJustificationAxiomsAndHypothesesApart) {
    TempDir dir;
    WriteFile("s.sys", Syllogism());
    WriteFile("slips.sys", ReadFile(kSourceRoot / "examples" / "slips.sys"));
    struct Node {
        int line;
        const char* label;
        const char* look;  // "axiom", "hypothesis" or ""
    };
    struct Case {
        const char* file;
        int line;
        std::vector<Node> nodes;
        std::vector<int> axioms;  // the one rank=same group
        std::vector<int> faulty;
    };
    const Case cases[] = {
        {"s.sys",
         7,
         {{1, "1: (p→(q→p))\nAxiom", "axiom"},
          {2, "2: ((p→(q→r))→((p→q)→(p→r)))\nAxiom", "axiom"},
          {4, "4: (p→((q→p)→p))\nq/(q→p)", ""},
          {5, "5: ((p→((q→p)→p))→((p→(q→p))→(p→p)))\nq/(q→p); r/p", ""},
          {6, "6: ((p→(q→p))→(p→p))\nR1", ""},
          {7, "7: (p→p)\nR1", ""}},
         {1, 2},
         {}},
        {"s.sys",
         13,
         {{8, "8: (p→q)\nHP", "hypothesis"},
          {9, "9: (q→r)\nHP", "hypothesis"},
          {10, "10: p\nHP", "hypothesis"},
          {11, "11: q\nR1", ""},
          {12, "12: r\nR1", ""},
          {13, "13: (p→r)\nRCP", ""}},
         {},
         {}},
        {"slips.sys",
         4,
         {{1, "1: (p→(q→p))\nAxiom", "axiom"},
          {3, "3: (p→((q→p)→p))\nq/(q→p)", ""},
          {4, "4: (p→p)\nR1", ""}},
         {1},
         {4}},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.file) + " --dot " + std::to_string(c.line);
        const CheckRun run = Check({"--dot", std::to_string(c.line), c.file});
        const std::optional<Graph> g = ReadDot(run.out);
        ASSERT_TRUE(g.has_value()) << where;
        ASSERT_EQ(g->nodes.size(), c.nodes.size()) << where;
        for (const Node& n : c.nodes) {
            const Attributes& a = NodeAttributes(*g, n.line);
            ASSERT_EQ(a.count("label"), 1u) << where << ": " << n.line;
            EXPECT_EQ(LabelText(a.at("label")), n.label) << where;
            const std::string look = n.look;
            const std::string style = a.count("style") ? a.at("style") : "";
            const std::string fill = a.count("fillcolor") ? a.at("fillcolor") : "";
            EXPECT_EQ(style, look == "axiom" ? "filled" : look == "hypothesis" ? "rounded,filled" : "")
                << where << ": " << n.line;
            EXPECT_EQ(fill.empty(), look.empty()) << where << ": " << n.line;
            // Line N is framed twice; a line that does not follow in red.
            EXPECT_EQ(a.count("peripheries") != 0, n.line == c.line) << where << ": " << n.line;
            const bool faulty = std::find(c.faulty.begin(), c.faulty.end(), n.line) != c.faulty.end();
            EXPECT_EQ(a.count("color") ? a.at("color") : "", faulty ? "red" : "") << where << ": " << n.line;
        }
        EXPECT_EQ(g->sameRank, c.axioms.empty() ? std::vector<std::vector<int>>{}
                                                : std::vector<std::vector<int>>{c.axioms})
            << where;
        // The arrows point up: the lines used stand above the lines using them.
        EXPECT_EQ(g->graphAttributes.count("rankdir") ? g->graphAttributes.at("rankdir") : "", "BT") << where;
    }
    // The two looks differ from each other.
    const CheckRun axiom = Check({"--dot", "1", "s.sys"});
    const CheckRun hypothesis = Check({"--dot", "8", "s.sys"});
    const std::optional<Graph> a = ReadDot(axiom.out);
    const std::optional<Graph> h = ReadDot(hypothesis.out);
    ASSERT_TRUE(a && h);
    EXPECT_NE(NodeAttributes(*a, 1).at("fillcolor"), NodeAttributes(*h, 8).at("fillcolor"));
}

TEST(CorvaneCheckDot, TextsOfAHandMadeFileCannotBreakOutOfTheirLabels) {
    TempDir dir;
    // A backslash before the closing quote of a label would take the quote
    // into the string; \N, \G, \l and \n would be expanded by dot; control
    // bytes, byte 0 and bytes that are no UTF-8 would break the text. The
    // file's texts cannot hold a double quote, which ends them.
    const std::string bytes = std::string("\"p\\\",1,0,-1,\" Axiom\\\"\r\n") +
                              "\"\\N\\G\\l\\n\\\\ \x01\x1b\x7f\xe0\xff" + std::string(1, '\0') +
                              "{}[]<>|;=-> // /* #\",1,0,0,\" ];2 -> 1 [label=\\\"\r\n";
    WriteFile("hostile.sys", bytes);
    const CheckRun run = Check({"--dot", "2", "hostile.sys"});
    EXPECT_EQ(run.status, 1) << run.err;  // neither line follows
    const std::optional<Graph> g = ReadDot(run.out);
    ASSERT_TRUE(g.has_value()) << run.out;
    ASSERT_EQ(NodeNumbers(*g), (std::vector<int>{1, 2}));
    EXPECT_EQ(EdgeKeys(*g), (std::vector<EdgeKey>{{2, 1, false}}));
    EXPECT_EQ(LabelText(NodeAttributes(*g, 1).at("label")), "1: p\\\nAxiom\\");
    // Each byte as the glyph the editor shows: ☺ ← ⌂ α and a no-break
    // space for 1, 27, 127, 224 and 255, a blank for 0; ">" is the
    // implication sign, as in every formula of a file.
    EXPECT_EQ(LabelText(NodeAttributes(*g, 2).at("label")),
              "2: \\N\\G\\l\\n\\\\ ☺←⌂α\u00A0 {}[]<→|;=-→ // /* #\n];2 -→ 1 [label=\\");
}

// --- the report beside the graph ------------------------------------------------

TEST(CorvaneCheckDot, TheReportGoesToStandardErrorAndTheGraphAloneToStandardOutput) {
    TempDir dir;
    WriteFile("s.sys", Syllogism());
    WriteFile("slips.sys", ReadFile(kSourceRoot / "examples" / "slips.sys"));
    WriteFile("record.sys", "\"(p>(q>p))\",1,0,-1,\" Axiom\"\r\nno record\r\n");
    WriteFile("three.pin", "not a parameter file\r\n");
    struct Case {
        std::vector<std::string> args;  // the command without --dot
        int status;
        bool graph;
    };
    const Case cases[] = {
        {{"s.sys"}, 0, true},
        {{"--quiet", "s.sys"}, 0, true},
        {{"--trace", "12", "--unused", "s.sys"}, 0, true},
        {{"slips.sys"}, 1, true},
        {{"--tables=three.pin", "s.sys"}, 2, true},  // the system is still checked and drawn
        {{"missing.sys"}, 2, false},
        {{"record.sys"}, 2, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--dot", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CheckRun plain = Check(c.args);
        const CheckRun dot = Check(args);
        EXPECT_EQ(dot.status, c.status) << Words(args);
        EXPECT_EQ(plain.status, c.status) << Words(c.args);
        // The same report, moved.
        EXPECT_EQ(dot.err, plain.out) << Words(args);
        if (c.graph) {
            EXPECT_TRUE(ReadDot(dot.out).has_value()) << Words(args);
        } else {
            EXPECT_EQ(dot.out, "") << Words(args);
        }
    }
    const CheckRun beyond = Check({"--dot", "16", "s.sys"});
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(beyond.out, "");
    EXPECT_EQ(beyond.err, "corvane-check: --dot 16: s.sys has 15 lines\n"
                          "s.sys: 15 lines, 3 axioms, 3 hypotheses, no faults\n");
}

}  // namespace
}  // namespace corvane::test

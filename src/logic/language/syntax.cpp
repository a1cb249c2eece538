/*
 * Checks whether a text is a formula and takes it apart into numbered slots. FormulaFaults runs a
 * scan with counters, looks for illegal characters, and gives a text without faults a strict
 * second reading. DecomposeQuietly puts that check before FillSlots, which relies on it and does
 * not test the form again. The remaining functions work on the raw text: MatchingBrackets supplies
 * the map that FormulaEnd needs, and the tests for whole formulas and for bound and free variables
 * build on these two. No state is kept between calls.
 */
#include "logic/language/syntax.h"

#include <algorithm>

namespace corvane {

namespace {

// The order is that of FormulaWork::symbolTable, and SymbolScore reads a prefix of it: up to index
// 3 the binary connectives, up to 5 the brackets as well. Reordering would change what those
// limits mean.
constexpr unsigned char kSymbolCodes[7] = {26, 'v', '+', '=', '(', ')', '~'};

bool IsBinaryConnective(unsigned char c) { return c == 26 || c == 'v' || c == '+' || c == '='; }
bool IsLowerCase(unsigned char c) { return c >= 'a' && c <= 'z'; }

bool IsIllegal(unsigned char c) {
    // Needed because + (43) and = (61) lie inside the range 42 to 64 below.
    if (IsBinaryConnective(c)) return false;
    return c <= 25 || (c >= 27 && c <= 39) || (c >= 42 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 125) || (c >= 127 && c <= 223) || c >= 238;
}

unsigned char At(std::string_view text, std::size_t oneBased, unsigned char beyond) {
    // Position 0 and positions past the end give `beyond`, so the scans can look at both
    // neighbours of a character without bounds checks of their own.
    return oneBased >= 1 && oneBased <= text.size() ? static_cast<unsigned char>(text[oneBased - 1]) : beyond;
}

// The structural pass of a text with connectives or brackets.
bool CompoundFormPasses(std::string_view text) {
    int brackets = 0;
    int operators = 0;
    int depth = 0;
    // A misfit overwrites depth with 99, so the closing comparison with 0 covers wrong neighbours
    // as well as unbalanced brackets. The blank is allowed because At returns it past the end.
    auto follower = [&depth](unsigned char next) {
        if (!(IsBinaryConnective(next) || next == ')' || next == ' ' || IsArgumentLetter(next))) depth = 99;
    };
    const std::size_t n = text.size();
    for (std::size_t i = 1; i <= n; ++i) {
        const unsigned char cur = At(text, i, ' ');
        const unsigned char next = At(text, i + 1, ' ');
        const unsigned char prev = At(text, i - 1, ' ');
        if (IsPredicateLetter(cur)) {
            follower(next);
        } else if (IsSentenceLetter(cur)) {
            follower(next);
            if (IsArgumentLetter(next)) depth = 99;
        } else if (IsBinaryConnective(cur)) {
            ++operators;
        } else if (cur == 'E') {
            if (IsArgumentLetter(next)) {
                // A quantifier counts as an operator because it brings a bracket pair of its own,
                // as a binary connective does.
                ++operators;
            } else {
                depth = 99;
            }
        } else if (cur == '(') {
            ++brackets;
            ++depth;
        } else if (cur == ')') {
            --depth;
            ++brackets;
        } else if (IsArgumentLetter(cur)) {
            if (next == ')' && prev == '(') {
                ++operators;
            } else {
                follower(next);
            }
        }
    }
    // Each bracket pair must answer to one operator. (x)(AxvBx) has 4 brackets and 2 operators,
    // the quantifier and v, so it passes. p+q fails with 0 pairs against 1 operator: the outer
    // brackets are required.
    return depth == 0 && brackets / 2.0 == static_cast<double>(operators);
}

// The structural pass of a text without connectives and brackets.
bool SimpleFormPasses(std::string_view text) {
    const std::size_t lastNegation = text.rfind('~');
    const std::size_t i = lastNegation == std::string_view::npos ? 1 : lastNegation + 2;
    const long rest = static_cast<long>(text.size()) - static_cast<long>(i) + 1;
    const unsigned char cur = At(text, i, ' ');
    // Past the end w is supplied, which lets a predicate letter without arguments pass, and also
    // an empty text or one that ends in a negation sign.
    const unsigned char next = At(text, i + 1, 'w');
    if (IsSentenceLetter(cur)) return rest <= 1;
    if (IsArgumentLetter(cur)) return false;
    return rest <= 5 && IsArgumentLetter(next);
}

bool IsLetter(unsigned char c) {
    return (IsLowerCase(c) && c != 'v') || (c >= 'A' && c <= 'Z') || (c >= 224 && c <= 237);
}


// The whole reading of a compound text that passed the scan, operand by
// operand, so that nothing the slots cannot hold gets through: a formula is
// a prefix of negation signs and at most four quantifiers, then a body; a
// body is a sentence letter, a predicate or schematic letter with at most
// four argument letters, or a bracket holding a formula, a binary connective
// and a formula. After the whole formula only letters and negation signs
// may follow; the decomposition leaves them aside. Returns the message of
// the first fault met from the left, or nothing.
const std::string* DeepFault(std::string_view text) {
    auto at = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    // One entry per open bracket: whether its left operand is still to come
    // to an end (true) or its right one (false).
    std::vector<bool> open;
    std::size_t pos = 0;
    for (;;) {
        // A prefix.
        int quantifiers = 0;
        // Negation signs and quantifiers may alternate freely. The count starts anew for each
        // operand, and the fifth quantifier is refused because the standard template has four
        // quantifier slots before a body.
        for (;;) {
            if (at(pos) == '~') {
                ++pos;
                continue;
            }
            // Tried before the bracket case below, which would open (x) as a group.
            const std::size_t length = QuantifierLength(text, pos);
            if (length == 0) break;
            if (++quantifiers > 4) return &kMisplacedMessage;
            pos += length;
        }
        // A body.
        const unsigned char c = at(pos);
        if (c == '(') {
            open.push_back(true);
            ++pos;
            continue;
        }
        if (IsSentenceLetter(c)) {
            ++pos;
        } else if (IsPredicateLetter(c)) {
            ++pos;
            int arguments = 0;
            while (IsArgumentLetter(at(pos))) {
                if (++arguments > 4) return &kVariableMessage;
                ++pos;
            }
        } else {
            return &kVariableMessage;  // an operand without a body
        }
        // An operand is complete: close the brackets it completes.
        for (;;) {
            // With no bracket open the formula is complete. Letters behind it are tolerated, so
            // (p+q)r brings no fault here, while PassesWholeFormula refuses it.
            if (open.empty()) {
                for (; pos < text.size(); ++pos) {
                    const unsigned char rest = at(pos);
                    if (!(IsLetter(rest) || rest == '~')) return &kBracketMessage;
                }
                return nullptr;
            }
            // A finished left operand needs a connective behind it, a finished right one a closing
            // bracket. That bracket in turn completes an operand of the bracket around it, hence
            // the loop.
            if (open.back()) {
                if (!IsBinaryConnective(at(pos))) return &kBracketMessage;
                open.back() = false;
                ++pos;
                break;  // on to the right operand
            }
            if (at(pos) != ')') return &kBracketMessage;
            open.pop_back();
            ++pos;
        }
    }
}

// A text without brackets and connectives, read whole: negation signs, then
// a sentence letter alone or a predicate or schematic letter with at most
// four argument letters, and nothing else. A text that ends in a negation
// sign stays as the scan leaves it (a replacement ends so to cancel).
bool SimpleFormWhole(std::string_view text) {
    // Returning for a final ~ also guarantees that the search below finds a character, so
    // text[pos] is valid.
    if (text.empty() || text.back() == '~') return true;
    std::size_t pos = text.find_first_not_of('~');
    const auto c = static_cast<unsigned char>(text[pos]);
    if (IsSentenceLetter(c)) return pos + 1 == text.size();
    if (!IsPredicateLetter(c)) return false;
    std::size_t arguments = 0;
    for (++pos; pos < text.size(); ++pos) {
        if (!IsArgumentLetter(static_cast<unsigned char>(text[pos])) || ++arguments > 4) return false;
    }
    return true;
}

template <typename Array>
std::string Join(const Array& slots, int from, int to, int step) {
    std::string out;
    // With step 0 the loop below would not end. Limits outside the array are clamped and merely
    // shorten the result.
    if (step < 1) return out;
    const int last = std::min(to, static_cast<int>(slots.size()) - 1);
    for (int i = std::max(from, 0); i <= last; i += step) out += slots[static_cast<std::size_t>(i)];
    return out;
}

}  // namespace

int SymbolScore(std::string_view text, int lastIndex) {
    if (text.empty()) return -1;
    int score = 0;
    for (int k = 0; k <= lastIndex && k < 7; ++k) {
        const std::size_t found = text.find(static_cast<char>(kSymbolCodes[k]));
        // Adding 1 makes a symbol at the very start count too, so a score above 0 means that at
        // least one is present. For (pvq) the score is 3 with limit 3, and 3 + 1 + 5 = 9 with
        // limit 5.
        if (found != std::string_view::npos) score += static_cast<int>(found) + 1;
    }
    return score;
}

bool HasBinaryConnective(std::string_view text) { return SymbolScore(text, 3) > 0; }

std::vector<std::string> FormulaFaults(std::string_view text) {
    std::vector<std::string> faults;
    // An empty text scores -1 and takes the simple path, where it passes.
    if (SymbolScore(text, 5) > 0) {
        if (!CompoundFormPasses(text)) faults.push_back(kBracketMessage);
    } else if (!SimpleFormPasses(text)) {
        faults.push_back(kVariableMessage);
    }
    std::size_t leftmost = 0;
    // Running from the right leaves the smallest position in leftmost. For p+#q that is 3, which
    // puts two blanks before the caret.
    for (std::size_t i = text.size(); i >= 1; --i) {
        if (IsIllegal(static_cast<unsigned char>(text[i - 1]))) leftmost = i;
    }
    if (leftmost > 0) faults.push_back(std::string(leftmost - 1, ' ') + kIllegalMessage);
    // What passed the scan is read whole as well.
    if (faults.empty() && SymbolScore(text, 5) > 0) {
        if (const std::string* fault = DeepFault(text)) faults.push_back(*fault);
    } else if (faults.empty() && !SimpleFormWhole(text)) {
        faults.push_back(kVariableMessage);
    }
    return faults;
}

void FillSlots(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots) {
    for (int k = 1; k <= kTemplateSlots; ++k) slots[static_cast<std::size_t>(k)].clear();
    const std::size_t n = text.size();
    std::size_t p = 1;
    int k = 1;
    int depth = 0;
    // Each turn advances p, k or both, so the loop ends. With the standard template (~p+Ax) puts (
    // in slot 10, ~ in 19, p in 20, + in 25, A in 35, x in 36 and ) in 40.
    while (k <= kTemplateSlots && p <= n) {
        const unsigned char a1 = At(text, p, 0);
        const unsigned char a2 = At(text, p + 1, 0);
        const unsigned char a3 = At(text, p + 2, 0);
        std::string& slot = slots[static_cast<std::size_t>(k)];
        switch (slotTemplate[static_cast<std::size_t>(k)]) {
            case 1:  // a run of negation signs
                if (a1 == '~') {
                    slot.push_back('~');
                    ++p;
                } else {
                    ++k;
                }
                break;
            case 2:  // one quantifier
                if (a1 == '(' && a2 == 'E' && IsLowerCase(a3)) {
                    slot = std::string(text.substr(p - 1, 4));
                    p += 4;
                } else if (a1 == '(' && a3 == ')' && IsLowerCase(a2)) {
                    slot = std::string(text.substr(p - 1, 3));
                    p += 3;
                }
                ++k;
                break;
            case 3:  // the negations directly before a body
                if (a1 == '~') {
                    slot.push_back('~');
                    ++p;
                } else {
                    // Negations directly before the body were first caught by one of the four
                    // preceding pairs of negation and quantifier slots. A run whose pair has no
                    // quantifier moves here: ~(x)~p keeps its first ~ in slot 1, and the second
                    // goes from slot 3 to slot 9.
                    for (int back : {8, 6, 4, 2}) {
                        std::string& negations = slots[static_cast<std::size_t>(k - back)];
                        const std::string& quantifier = slots[static_cast<std::size_t>(k - back + 1)];
                        if (!negations.empty() && quantifier.empty()) {
                            slot += negations;
                            negations.clear();
                        }
                    }
                    ++k;
                }
                break;
            case 4:  // one character: outer bracket or main connective
                // Takes whatever character stands here, so a text without an outer bracket, such
                // as p, leaves its letter in slot 10.
                slot = std::string(1, static_cast<char>(a1));
                ++p;
                ++k;
                break;
            case 5:  // a body: one letter or a whole bracketed group
                if (a1 == '(') ++depth;
                if (a1 == ')') --depth;
                slot.push_back(static_cast<char>(a1));
                ++p;
                // depth is 0 at once for a letter and again at the matching bracket for a group,
                // so a nested formula is stored whole in one slot.
                if (depth == 0) ++k;
                break;
            case 6:  // an argument letter
                if (IsArgumentLetter(a1)) {
                    slot = std::string(1, static_cast<char>(a1));
                    ++p;
                }
                ++k;
                break;
            default:
                ++k;
                break;
        }
    }
}

bool DecomposeQuietly(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots) {
    // Emptied before the check, so a refused text leaves nothing of an earlier formula behind.
    for (int k = 1; k <= kTemplateSlots; ++k) slots[static_cast<std::size_t>(k)].clear();
    if (!FormulaFaults(text).empty()) return false;
    FillSlots(text, slotTemplate, slots);
    return true;
}

std::string JoinSlots(const Slots& slots, int from, int to, int step) { return Join(slots, from, to, step); }

bool PassesWholeFormula(std::string_view text, bool negationsMayFollow) {
    if (text.empty()) return true;
    const std::size_t end = FirstFormulaEnd(text);
    // When no formula starts the text, all of it counts as rest, so ~~ alone passes if negations
    // may follow.
    const std::string_view rest = end == std::string_view::npos ? text : text.substr(end);
    if (rest.empty()) return true;
    return negationsMayFollow && rest.find_first_not_of('~') == std::string_view::npos;
}

// The letter v belongs to neither lower-case class because it is the disjunction sign; E is no
// predicate letter because it marks the quantifier (Ex).
bool IsSentenceLetter(unsigned char c) { return c >= 'a' && c <= 'u'; }
bool IsArgumentLetter(unsigned char c) { return c >= 'w' && c <= 'z'; }
bool IsPredicateLetter(unsigned char c) { return (c >= 'A' && c <= 'Z' && c != 'E') || (c >= 224 && c <= 237); }

std::size_t QuantifierLength(std::string_view text, std::size_t pos) {
    auto at = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    if (at(pos) != '(') return 0;
    if (IsArgumentLetter(at(pos + 1)) && at(pos + 2) == ')') return 3;
    if (at(pos + 1) == 'E' && IsArgumentLetter(at(pos + 2)) && at(pos + 3) == ')') return 4;
    return 0;
}

std::vector<std::size_t> MatchingBrackets(std::string_view text) {
    std::vector<std::size_t> match(text.size(), std::string_view::npos);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')' && !open.empty()) {
            // A closing bracket takes the innermost open one: for ((p) entry 1 becomes 3 and entry
            // 0 stays npos.
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

std::size_t FormulaEnd(std::string_view text, std::size_t pos, const std::vector<std::size_t>& brackets) {
    for (;;) {
        if (pos < text.size() && text[pos] == '~') {
            ++pos;
        } else if (const std::size_t q = QuantifierLength(text, pos); q > 0) {
            pos += q;
        } else {
            break;
        }
    }
    if (pos >= text.size()) return std::string_view::npos;
    const unsigned char body = static_cast<unsigned char>(text[pos]);
    // `brackets` must come from this same text, as it is indexed by pos. The inside of the group
    // is not read: (p) has an end here, although FormulaFaults refuses it.
    if (body == '(') return brackets[pos] == std::string_view::npos ? std::string_view::npos : brackets[pos] + 1;
    if (IsSentenceLetter(body)) return pos + 1;
    if (IsPredicateLetter(body)) {
        ++pos;
        while (pos < text.size() && IsArgumentLetter(static_cast<unsigned char>(text[pos]))) ++pos;
        return pos;
    }
    return std::string_view::npos;
}

std::size_t FirstFormulaEnd(std::string_view text) { return FormulaEnd(text, 0, MatchingBrackets(text)); }

bool IsWholeFormula(std::string_view text) { return !text.empty() && FirstFormulaEnd(text) == text.size(); }

bool IsQuantifierVariable(std::string_view text, std::size_t pos) {
    // The variable stands one place after the start of (x) and two after that of (Ex). The tests
    // on pos come first because the unsigned subtraction would wrap around.
    return (pos >= 1 && QuantifierLength(text, pos - 1) == 3) || (pos >= 2 && QuantifierLength(text, pos - 2) == 4);
}

std::string FreeVariables(std::string_view formula) {
    std::string free;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (!IsArgumentLetter(static_cast<unsigned char>(c))) continue;
        if (IsQuantifierVariable(formula, i)) continue;
        if (free.find(c) != std::string::npos) continue;
        // Each occurrence is judged by itself: in ((x)Ax+Bx) the x after A is bound but the one
        // after B is free, so the result is x.
        if (VariablesBoundAt(formula, i).find(c) == std::string::npos) free += c;
    }
    return free;
}

std::string VariablesBoundAt(std::string_view formula, std::size_t pos) {
    const std::vector<std::size_t> brackets = MatchingBrackets(formula);
    std::string variables;
    for (std::size_t q = 0; q < formula.size() && q < pos; ++q) {
        const std::size_t length = QuantifierLength(formula, q);
        if (length == 0) continue;
        // The scope is the formula that follows the quantifier.
        const std::size_t start = q + length;
        const std::size_t end = FormulaEnd(formula, start, brackets);
        const char variable = formula[q + length - 2];
        // npos is tested separately because, as the largest value, it would put each later
        // position in scope. Starting at `start` keeps the quantifier's own variable out.
        if (end != std::string_view::npos && pos >= start && pos < end &&
            variables.find(variable) == std::string::npos) {
            variables += variable;
        }
    }
    return variables;
}

namespace {

// Slots 1 to 8 hold four pairs of negations and quantifier for the whole formula, 9 the negations
// before its body, 10 the outer bracket. The left operand fills 11 to 24, the connective 25, the
// right operand 26 to 39, the closing bracket 40. The backward offsets in FillSlots depend on this
// layout.
constexpr int kSlotTemplateValues[kTemplateSlots] = {1, 2, 1, 2, 1, 2, 1, 2, 3, 4, 1, 2, 1, 2,
                                                     1, 2, 1, 2, 3, 5, 6, 6, 6, 6, 4, 1, 2, 1,
                                                     2, 1, 2, 1, 2, 3, 5, 6, 6, 6, 6, 4};

}  // namespace

SlotTemplate StandardSlotTemplate() {
    SlotTemplate slotTemplate{};
    // Shifted by one because the slots count from 1; entry 0 stays 0.
    for (int i = 0; i < kTemplateSlots; ++i) slotTemplate[static_cast<std::size_t>(i + 1)] = kSlotTemplateValues[i];
    return slotTemplate;
}

}  // namespace corvane

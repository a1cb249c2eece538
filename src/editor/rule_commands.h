// The steps the rule commands share: the block prompt and the last step of
// the definitions and conditional proof, the derived rules' templates and
// the substitution editor of Rule 2.
#pragma once

#include <string_view>

namespace corvane {

struct Program;

// The commands. DefinitionCommand(p) is Def 1, 2 or 3 by the function key
// that started it (F1, F2, F3 of the main bar); a number outside 1..3 does
// nothing.
void DefinitionCommand(Program& p, int number);

void PromptForBlock(Program& p);

// The last step of Definitions 1 to 3 and of the conditional-proof
// commands: when `fits` and the marked line is in scope, the line made of
// slots 0..41, justified by a blank and `word`, derived from the marked line
// and placed at pendingLine; otherwise the refusal for `word`. Then the
// command bar, and the block selection ends.
void CreateTransformedLine(Program& p, std::string_view word, bool fits);

// The program's steps. TemplateLine gives the line of template k for a
// derived rule: the remembered line while it still serves as the template,
// otherwise the result of a new search (FindTemplateLine), 0 when there is
// none. FindTemplateLine shows "Please wait..." while it searches and
// "Cannot find: " with the template when it finds nothing. ApplyTemplate
// expects currentLine = the template line, the work text = its formula and
// the replacement list filled; it appends the instance and the two " R1"
// lines, and stops at the first step that makes no line.
int TemplateLine(Program& p, int k);

void FindTemplateLine(Program& p, int k);

void ApplyTemplate(Program& p);

// Makes the substitution of the replacement list into the work text
// (editResult) with the atom inventory of that text, creates the line
// (ref1 `sourceLine`, ref2 0, at pendingLine) unless there is nothing to do
// or it is cancelled, and ends the editor (EndSubstitution, RefreshWindow).
// Reads nothing of the editor's screen state, so the derived rules call it
// with a list of their own.
void PerformSubstitution(Program& p, int sourceLine);

// The editor's steps (RuleTwoCommand, SubstitutionKey and EndSubstitution
// are in editor/commands.h): the prompt of the current variable, and the
// line editor on the current entry text.
void PromptSubstitute(Program& p);

void EditSubstitute(Program& p);

// The prompt of a variable stands at its first occurrence + 5, but never
// right of this column, so that the entry field (from the prompt column + 2
// to column 80) keeps at least kMinEntryField places.
inline constexpr int kMinEntryField = 10;
inline constexpr int kMaxPromptCol = 79 - kMinEntryField;

// The screen column of the prompt of a variable whose first occurrence is
// at `position` of a source formula shown from column `formulaCol`.
int PromptColumn(int position, int formulaCol = 6);

}  // namespace corvane

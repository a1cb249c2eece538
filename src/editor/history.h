// Undo and redo. The history keeps the states of the system that the
// commands left behind it, each with the place the user was at (the
// window, the cursor, the marked block) before and after the command that
// made it, and the name of that command. A key that leaves the system as
// it was adds nothing; a change made after an undo takes the place of
// what could have been redone.
//
// The lines of the states share their texts: a text that stands in many
// states is kept once. At least 100 steps fit into the budget with a full
// system of 1000 lines; when the states need more than the budget, or
// there are more than kMostSteps of them, the oldest go first.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corvane {

struct Program;

class History {
public:
    static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMostSteps = 1000;

    History();
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // The main loop. Resume: a key whose command did not come back (the
    // key loop was left from inside it) is finished as EndKey would;
    // otherwise a system that is not the present state of the history (it
    // was put in place outside the key loop) becomes its start, and what
    // the history held goes. BeginKey before a key is dispatched, EndKey
    // after its command and the movement step: a changed system is a step.
    void Resume(const Program& p);
    void BeginKey(const Program& p);
    void EndKey(const Program& p);

    // What the command of the key tells. The first name a command gives
    // is the step's (a command that runs another, as New runs Axiom or
    // DR 1 runs Rule 1, names the step first). NameChange gives the whole
    // text; NameCreation the command, to which the step adds the lines
    // that CreateLine reports with NoteNewLine ("Rule 1, new line 12").
    // NoteLoad, before a Load changes the system's name: undo gives the
    // name back with the system, redo the name it took.
    void NameChange(std::string label);
    void NameCreation(std::string command);
    void NoteNewLine(int line);
    void NoteLoad(const std::string& systemName);

    // The system, the place and the name of the state before the last
    // step, or after the next one; false when there is none. `label`
    // receives the step's name.
    bool Undo(Program& p, std::string& label);
    bool Redo(Program& p, std::string& label);

    std::size_t UndoSteps() const;
    std::size_t RedoSteps() const;
    // The memory the history takes: the states, the texts they share and
    // the steps, as the allocator hands them out.
    std::size_t Bytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane

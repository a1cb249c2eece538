// System files: one record per proof line, and the Load and Save commands.
//
// A record is   "formula",ref1,ref2,scope,"justification"   followed by
// CR LF; the implication sign is written as ">" and read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/proof_system.h"

namespace corvane {

struct Program;

// The name a file command opens: the path and the name joined by "/",
// directly when the path already ends in "/" or "\".
std::string JoinPath(std::string_view path, std::string_view name);

// The bytes of the file for lines 1..lineCount.
std::string FormatSystemFile(const ProofSystem& system);

// The lines a system file holds, after the reading conversions, or nothing
// when the text is not a system file that can be loaded faithfully.
std::optional<std::vector<ProofLine>> ParseSystemFile(std::string_view bytes);

// Puts loaded lines into an emptied system and rebuilds what is not
// stored: the axiom count and the open conditional proofs. False when the
// lines' scopes do not nest; the system is then left empty.
bool InstallLines(ProofSystem& system, std::vector<ProofLine> lines);

// The file-name prompt of Load, Save and printing to disk.
std::string AskFileName(Program& p, std::string_view verb);

}  // namespace corvane

#pragma once
// What the tool says about its commands: `fixed-assets-cli help` (or --help)
// lists every command with its usage and what it does, `help COMMAND` (or
// COMMAND --help) one command with what each of its options means. One entry
// per command in CommandHelp.cpp; a command reads its own usage from there,
// for its error lines.

#include <span>
#include <string>
#include <string_view>

namespace fa {

struct CommandHelp {
  std::string_view name;
  std::string_view usage;    // "log --db PATH [--format tsv|csv] [--name NAME]"
  std::string_view summary;  // one line: what the command does
};

// Every command, in the order the help lists them.
std::span<const CommandHelp> commandHelp();

// The entry of a command; null when the tool has no such command.
const CommandHelp* findCommandHelp(std::string_view name);

// The usage of a command that has an entry ("log --db PATH ..."); empty for
// any other name.
std::string usageOf(std::string_view name);

// The text of `help`: how the tool is called, then each command's usage and
// what it does.
std::string helpText();

// The text of `help COMMAND`: its usage, what it does, and what each option
// of its usage means.
std::string helpText(const CommandHelp& command);

}  // namespace fa

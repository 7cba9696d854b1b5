#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

/// One line of a driver script: a command and its words. `rest` is everything after the first word, for commands
/// whose last argument is free text (`type`, `expect NAME TEXT`).
struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> words;
    std::string rest;

    /// The words after `skip` joined back as written (runs of blanks become one).
    std::string restAfter(std::size_t skip) const;
};

/// A parsed script: its commands and the options of its first line ("# options: --player completeTutorialStages=4").
struct Script {
    std::vector<Command> commands;
    std::vector<std::string> options;
};

/// Reads a script. Blank lines and lines starting with '#' are skipped; the first line may give options.
Script ParseScript(std::string_view text);

/// Splits an options line like a shell would, for plain words and "double quoted" ones.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace driver

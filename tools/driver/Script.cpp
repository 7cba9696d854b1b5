/*
 * Turns the text of a script into the commands that the driver plays in order. ParseScript goes
 * through the lines once, keeps what follows a command's name in `rest`, and cuts that same text
 * into `words` with SplitWords. A handler that takes free text after other arguments gets it back
 * through restAfter, which works on the words and not on `rest`.
 */
#include "Script.h"

#include <sstream>

namespace driver {

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone begins a word, so "" gives an empty word, and a"b c"d gives the single
            // word ab cd.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(current));
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(current));
    return words;
}

std::string Command::restAfter(std::size_t skip) const {
    std::string text;
    for (std::size_t i = skip; i < words.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    return text;
}

Script ParseScript(std::string_view text) {
    Script script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    constexpr std::string_view kOptions = "# options:";
    while (std::getline(lines, line)) {
        // Skipped lines count too, so that a failure is reported with its place in the script's
        // text.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        const std::string_view body = std::string_view(line).substr(start);
        // Further down, the same text is an ordinary comment.
        if (number == 1 && body.substr(0, kOptions.size()) == kOptions) {
            script.options = SplitWords(body.substr(kOptions.size()));
            continue;
        }
        if (body.front() == '#') continue;
        Command command;
        command.line = number;
        const auto end = body.find_first_of(" \t");
        command.name = std::string(body.substr(0, end));
        if (end != std::string_view::npos) {
            const auto restStart = body.find_first_not_of(" \t", end);
            if (restStart != std::string_view::npos) command.rest = std::string(body.substr(restStart));
        }
        command.words = SplitWords(command.rest);
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace driver

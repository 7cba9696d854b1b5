/*
 * Parses a join condition in two passes, first into tokens and then into a list of terms, each a
 * list of alternatives, and evaluates that list against a room's properties. Malformed text yields
 * an empty optional, not a partial filter. The parser guarantees what evaluation relies on: no
 * term is empty, and a string operand comes only with equality. Matching leaves the filter
 * unchanged, so one filter can be tested against many rooms.
 */
#include "server/relay/LobbyFilter.h"

#include <charconv>

namespace server::relay {
namespace {

enum class TokenKind { Word, String, Open, Close };
struct Token {
    TokenKind kind;
    std::string text;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A word ends only at a blank, a parenthesis or a quote, so operators need blanks: `C0 >= 5` gives
// three words, while `C0>=5` is one word that is no key.
std::optional<std::vector<Token>> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '(' || c == ')') {
            tokens.push_back({c == '(' ? TokenKind::Open : TokenKind::Close, {}});
            ++i;
        } else if (c == '\'') {
            std::string value;
            ++i;
            for (;;) {
                if (i >= text.size()) return std::nullopt;  // unterminated
                if (text[i] == '\'') {
                    // A doubled quote is one quote inside the string: `'it''s'` becomes it's. Both
                    // characters are skipped together, or the second would end the string.
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            tokens.push_back({TokenKind::String, std::move(value)});
        } else {
            const std::size_t start = i;
            while (i < text.size() && !IsBlank(text[i]) && text[i] != '(' && text[i] != ')' && text[i] != '\'') ++i;
            tokens.push_back({TokenKind::Word, std::string(text.substr(start, i - start))});
        }
    }
    return tokens;
}

// The digits are checked by hand, but the conversion starts at the sign, so -2147483648 fits;
// 2147483648 is out of range and gives none.
std::optional<std::int32_t> ParseInt(const std::string& word) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin == end) return std::nullopt;
    const char* digits = *begin == '-' ? begin + 1 : begin;
    if (digits == end) return std::nullopt;
    for (const char* p = digits; p != end; ++p)
        if (*p < '0' || *p > '9') return std::nullopt;
    std::int32_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool IsKey(const Token& token) {
    return token.kind == TokenKind::Word && token.text.size() == 2 && token.text[0] == 'C' && token.text[1] >= '0' &&
           token.text[1] <= '7';
}

}  // namespace

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text) {
    const auto tokens = Tokenize(text);
    if (!tokens) return std::nullopt;
    LobbyFilter filter;
    if (tokens->empty()) return filter;
    std::size_t at = 0;
    // Pointers from `peek` stay valid while `at` moves on, because the token vector no longer
    // changes.
    auto peek = [&]() -> const Token* { return at < tokens->size() ? &(*tokens)[at] : nullptr; };
    auto isWord = [&](std::string_view word) {
        const Token* t = peek();
        return t && t->kind == TokenKind::Word && t->text == word;
    };
    // Consumes key, operator and operand. A failure doesn't put them back, since the whole parse
    // is then given up.
    auto comparison = [&]() -> std::optional<Comparison> {
        const Token* key = peek();
        if (!key || !IsKey(*key)) return std::nullopt;
        Comparison result{key->text};
        ++at;
        const Token* op = peek();
        if (!op || op->kind != TokenKind::Word) return std::nullopt;
        if (op->text == "=")
            result.op = Op::Equal;
        else if (op->text == ">=")
            result.op = Op::AtLeast;
        else if (op->text == "<=")
            result.op = Op::AtMost;
        else
            return std::nullopt;
        ++at;
        const Token* operand = peek();
        if (!operand) return std::nullopt;
        ++at;
        if (operand->kind == TokenKind::String) {
            // `Holds` ignores the operator for strings, so an ordering must be refused here.
            if (result.op != Op::Equal) return std::nullopt;
            result.operand = operand->text;
            return result;
        }
        if (operand->kind != TokenKind::Word) return std::nullopt;
        const auto number = ParseInt(operand->text);
        if (!number) return std::nullopt;
        result.operand = *number;
        return result;
    };
    // Each round reads one term. `C0 = 1 AND (C1 >= 5 OR C1 <= 2)` yields two terms, of one and
    // two comparisons. Parentheses don't nest, an OR outside them is malformed, and so is a
    // trailing AND, because the next round finds no key.
    for (;;) {
        AnyOf term;
        if (const Token* t = peek(); t && t->kind == TokenKind::Open) {
            ++at;
            for (;;) {
                auto c = comparison();
                if (!c) return std::nullopt;
                term.push_back(std::move(*c));
                if (isWord("OR")) {
                    ++at;
                    continue;
                }
                const Token* close = peek();
                if (!close || close->kind != TokenKind::Close) return std::nullopt;
                ++at;
                break;
            }
        } else {
            auto c = comparison();
            if (!c) return std::nullopt;
            term.push_back(std::move(*c));
        }
        filter._terms.push_back(std::move(term));
        if (!peek()) return filter;
        if (!isWord("AND")) return std::nullopt;
        ++at;
    }
}

bool LobbyFilter::Holds(const Comparison& comparison, const protocol::Value& value) {
    if (const auto* text = std::get_if<std::string>(&comparison.operand)) {
        const auto* actual = value.get<std::string>();
        return actual && *actual == *text;
    }
    const auto* actual = value.get<std::int32_t>();
    if (!actual) return false;
    const std::int32_t operand = std::get<std::int32_t>(comparison.operand);
    switch (comparison.op) {
        case Op::Equal: return *actual == operand;
        case Op::AtLeast: return *actual >= operand;
        case Op::AtMost: return *actual <= operand;
    }
    return false;
}

// With C0 at 1, C1 at 7 and only C0 visible, `(C0 = 2 OR C1 = 7)` fails: the first value differs
// and the second is skipped as hidden. A filter without terms never enters the loop and passes.
bool LobbyFilter::matches(const protocol::Properties& properties, const std::set<std::string, std::less<>>& visibleKeys) const {
    for (const auto& term : _terms) {
        bool any = false;
        for (const auto& comparison : term) {
            if (!visibleKeys.contains(comparison.key)) continue;
            const auto found = properties.find(comparison.key);
            if (found != properties.end() && Holds(comparison, found->second)) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    return true;
}

}  // namespace server::relay

#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Every key the game can ask for, by its place on a US keyboard, whatever the layout prints on it.
// clang-format off
#define TL_KEYS(X) \
    X(A, "a") X(B, "b") X(C, "c") X(D, "d") X(E, "e") X(F, "f") X(G, "g") X(H, "h") X(I, "i") X(J, "j") X(K, "k") \
    X(L, "l") X(M, "m") X(N, "n") X(O, "o") X(P, "p") X(Q, "q") X(R, "r") X(S, "s") X(T, "t") X(U, "u") X(V, "v") \
    X(W, "w") X(X, "x") X(Y, "y") X(Z, "z") \
    X(Alpha0, "0") X(Alpha1, "1") X(Alpha2, "2") X(Alpha3, "3") X(Alpha4, "4") \
    X(Alpha5, "5") X(Alpha6, "6") X(Alpha7, "7") X(Alpha8, "8") X(Alpha9, "9") \
    X(Space, "space") X(Return, "return") X(Escape, "escape") X(Tab, "tab") X(Backspace, "backspace") \
    X(Delete, "delete") X(Up, "up") X(Down, "down") X(Left, "left") X(Right, "right") \
    X(Home, "home") X(End, "end") X(PageUp, "page up") X(PageDown, "page down") \
    X(LeftShift, "left shift") X(RightShift, "right shift") X(LeftControl, "left ctrl") X(RightControl, "right ctrl") \
    X(LeftAlt, "left alt") X(RightAlt, "right alt") \
    X(Minus, "-") X(Equals, "=") X(Comma, ",") X(Period, ".") X(Slash, "/") \
    X(F1, "f1") X(F2, "f2") X(F3, "f3") X(F4, "f4") X(F5, "f5") X(F6, "f6") \
    X(F7, "f7") X(F8, "f8") X(F9, "f9") X(F10, "f10") X(F11, "f11") X(F12, "f12")
// clang-format on

enum class Key {
#define TL_KEY_ENUM(name, text) name,
    TL_KEYS(TL_KEY_ENUM)
#undef TL_KEY_ENUM
        Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The name of a key as settings write it: "w", "space", "left shift", "f1".
std::string_view KeyName(Key key);
/// Reads a key name, ignoring case; nothing for an unknown name.
std::optional<Key> ParseKey(std::string_view name);

/// Mouse buttons by the numbers the game uses.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

}  // namespace engine

/*
 * Runs one build and turns its outcome into the exit status.
 */
#include "GameDataBuilder.h"

#include <cstdio>
#include <exception>

/// treadline-gamedb GAMEDATA_DIR OUT_DIR
int main(int argc, char** argv) {
    // The program name counts too, so two arguments give 3.
    if (argc != 3) {
        std::fprintf(stderr, "usage: treadline-gamedb GAMEDATA_DIR OUT_DIR\n");
        return 2;
    }
    try {
        gamedb::BuildGameDatabase(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "treadline-gamedb: %s\n", e.what());
        // Differs from the 2 for wrong usage.
        return 1;
    }
    return 0;
}

// A test helper: LEVEL N ends with errorlevel N, as the program a batch
// file ran before might, so that a test sees what a missing program leaves.

int main(int argc, char** argv) {
    int level = 0;
    for (const char* digit = argc > 1 ? argv[1] : ""; *digit >= '0' && *digit <= '9'; ++digit)
        level = level * 10 + (*digit - '0');
    return level;
}

// stonewake: the game's entry point (filled in with the engine core).
int main() { return 0; }

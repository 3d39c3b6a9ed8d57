// The entry point only: everything else lives in the game library.
int main() { return 0; }

/*
 * Runs the game; what runGame returns becomes the process's exit code.
 */
#include <app/Entry.h>

int main() {
    return runGame();
}

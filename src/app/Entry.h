#pragma once
#include <string>

// The program: colour tables, timing singletons, the shared picture object, the per-user folders, then the
// one CGameApp through its start-up, frame loop and shutdown. Returns the process's exit code.
int runGame();

// Creates one folder; true only when it was created (false also when it already exists).
bool createFolder(const std::string& path);

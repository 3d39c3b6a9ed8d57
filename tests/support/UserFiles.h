#pragma once
// A fresh per-user folder with the clinic folders the entry point makes, and helpers to write and read the
// player's files in it.
#include "support/Harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct UserFiles {
    testing_support::TempUserFolder user;

    explicit UserFiles(bool makeFolders = true) {
        if (!makeFolders) return;
        std::filesystem::create_directories(clinic());
        for (int i = 0; i < 6; ++i)
            std::filesystem::create_directories(clinic() + "/" + std::to_string(i));
    }
    std::string clinic() const { return user.path() + "/clinic"; }
    std::string path(const std::string& name) const { return clinic() + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
};

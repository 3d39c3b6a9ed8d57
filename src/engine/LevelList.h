#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The levels of a game in play order (index 0 is the main menu), read from levellist.xml.
class CLevelList {
public:
    // Appends the name of every top-level "level" element of the file. The file has no root element:
    // "level" elements inside another element are not seen, so a wrapped list reads as empty.
    void load(const std::string& path);
    void add(const std::string& name) { names.push_back(name); }
    // The name at that index; an index past the end gives an empty name (callers check the size first).
    std::string name(uint16_t index) const { return index < names.size() ? names[index] : std::string(); }
    size_t size() const { return names.size(); }

private:
    std::vector<std::string> names;
};

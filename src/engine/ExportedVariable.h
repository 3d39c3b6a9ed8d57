#pragma once
#include <cstdint>
#include <string>
#include <variant>

// A field of an entity that the variables file may set by name. Type 0 text, 1 integer, 2 float; the
// reference points into the entity that registered it (only prototypes register, so it never outlives it).
struct ExportedVariable {
    enum Type : int32_t { Text = 0, Integer = 1, Float = 2 };

    std::string name;
    int32_t type = Text;
    std::variant<std::string*, int32_t*, float*> field;
};

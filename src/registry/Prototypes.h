#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include <memory>

class CMapEntitiesFactory;
class CMapEntity;

// Every entity prototype of the game, registered once at start-up in a fixed order: each row is a class
// (named without its CMapEntity_ prefix) built with x 0, y 0 and its blocks-path flag.
void registerPrototypes(CMapEntitiesFactory& factory);

// All rows in registration order, whether their class is built yet or not.
std::span<const std::string_view> prototypeOrder();
bool prototypeBlocksPath(std::string_view row);
// Whether the row's class exists (and so is registered).
bool prototypeBuilt(std::string_view row);
size_t builtPrototypeCount();
// The row's prototype as the registry builds it; nullptr while its class does not exist.
std::unique_ptr<CMapEntity> buildPrototype(std::string_view row);

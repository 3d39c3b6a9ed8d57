#pragma once
#include <cstddef>
#include <span>
#include <string_view>

class CControllerList;
class CGameContext;

// Every controller template of the game, appended once at start-up in a fixed order: one template per
// entity name, cloned and bound to every entity of that name.
void registerControllerTemplates(CControllerList& templates, CGameContext* game);

// All template names in order, whether their class is built yet or not.
std::span<const std::string_view> controllerTemplateOrder();
// Whether the name's controller class exists (and so is appended).
bool controllerTemplateBuilt(std::string_view name);
size_t builtControllerTemplateCount();

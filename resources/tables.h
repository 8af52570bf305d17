// The tables of each resource file, joined by ProgramResources().
#pragma once

#include "platform/templates.h"

#include <span>

std::span<const DialogTemplate> DialogTable();
std::span<const MenuTemplate> MenuTable();
std::span<const StringEntry> StringTable();
std::span<const ImageResource> IconTable();
std::span<const ImageResource> CursorTable();

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SaveStore.h"

namespace tarvokan {

struct SaveKeyInfo {
    std::string key;
    engine::SaveType type;
    // For enumerations: the valid range of stored values.
    int minEnum = 0;
    int maxEnum = 0;
};

// Every key the game reads or writes, with its type; per-gym and per-dinosaur keys are spelled out.
const std::vector<SaveKeyInfo>& AllSaveKeys();
const SaveKeyInfo* FindSaveKey(std::string_view key);

}  // namespace tarvokan

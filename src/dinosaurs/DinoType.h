/*
 * Lists the dinosaur kinds and offers them both as an array to loop over and as text.
 */
#pragma once

#include <array>
#include <string_view>

namespace tarvokan {

// Also the prefixes of the dinosaurs' save keys ("TRexTwocurrentLevel").
enum class DinoType {
    Brachiosaurus,
    Iguanodon,
    Parasaurolophus,
    Pachycephalosaurus,
    Pteranodon,
    Stegosaurus,
    TRex,
    Triceratops,
    Velociraptor,
    TRexTwo,
};

constexpr std::array<DinoType, 10> kAllDinoTypes = {
    DinoType::Brachiosaurus, DinoType::Iguanodon,   DinoType::Parasaurolophus, DinoType::Pachycephalosaurus,
    DinoType::Pteranodon,    DinoType::Stegosaurus, DinoType::TRex,            DinoType::Triceratops,
    DinoType::Velociraptor,  DinoType::TRexTwo,
};

// The enum value is the index, so kNames must follow the enum's order: TRexTwo is 9 and takes the
// last of ten names. Renaming an entry also changes the save keys built from it.
constexpr std::string_view DinoTypeName(DinoType type) {
    constexpr std::array<std::string_view, 10> kNames = {
        "Brachiosaurus", "Iguanodon", "Parasaurolophus", "Pachycephalosaurus", "Pteranodon",
        "Stegosaurus",   "TRex",      "Triceratops",     "Velociraptor",       "TRexTwo",
    };
    return kNames[static_cast<std::size_t>(type)];
}

}  // namespace tarvokan

#pragma once

#include <array>
#include <string>

#include "core/Scene.h"
#include "gyms/GymInfo.h"
#include "scene/UiBuilder.h"
#include "ui/UIManager.h"

namespace tarvokan {

// Lays out the gym screen's views: the experience bar under the header (into the manager's expCanvas),
// the four gym buttons and the explanation card (into its gymCanvas), and sets the manager's fields.
// The gyms and their explanations come in gym type order.
void BuildGymScreen(Scene& scene, UiBuilder& ui, UIManager& manager, const std::array<GymInfo, 4>& gyms,
                    const std::array<std::string, 4>& explanations);

}  // namespace tarvokan

// Loads the game's content through the library alone: the asset folder it was built to find is the
// game's own, not this project's.
#include <cstdio>

#include "content/GameContent.h"

int main() {
    const auto loaded = tarvokan::LoadGameContent(tarvokan::DefaultAssetDirectory());
    if (const auto* error = std::get_if<tarvokan::ContentError>(&loaded)) {
        std::fprintf(stderr, "tarvokan_outer: %s\n", error->message.c_str());
        return 1;
    }
    const tarvokan::GameContent& content = std::get<tarvokan::GameContent>(loaded);
    std::printf("tarvokan_outer: %zu gyms, %zu dinosaurs\n", content.gyms.gyms.size(),
                content.dinosaurs.dinosaurs.size());
    return 0;
}

/*
 * Holds the particle settings as plain data, filled by ParseParticleContent from JSON text, or by
 * LoadParticleContent, which reads that text from a file first.
 */
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "content/GymContent.h"
#include "engine/ParticleSystem.h"
#include "engine/WorldParticles.h"

namespace tarvokan {

// The tunings of the scene's emitters, each under the name its file gives it.
struct ParticleContent {
    // The world settings come from the file's "world" object, under keys equal to the field names.
    engine::WorldParticleSettings punchingBagDust;
    engine::WorldParticleSettings crystalSparks;
    engine::WorldParticleSettings groundSlashDust;
    engine::WorldParticleSettings groundSlashSparks;
    engine::WorldParticleSettings fuserSparks;
    engine::WorldParticleSettings fuserGlow;
    // These two come from the "canvas" object, which sets only look, duration, emitRate and burst.
    engine::ParticleSettings guideSparkle;
    engine::ParticleSettings guideRain;
};

std::variant<ParticleContent, ContentError> LoadParticleContent(const std::filesystem::path& file);
std::variant<ParticleContent, ContentError> ParseParticleContent(std::string_view jsonText,
                                                                 const std::string& fileNameForErrors);

}  // namespace tarvokan

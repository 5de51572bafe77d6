/*
 * Reads the particle tunings from JSON, holding their numbers to the ranges below.
 * ParseParticleContent opens the "world" and "canvas" groups and passes each named entry to
 * ReadWorld or ReadCanvas, which fill one settings struct. All of them share one ContentReader: a
 * helper only answers false on failure, and the parser then takes the error from the reader. The
 * first failure ends the parse, so later entries are not looked at.
 */
#include "content/ParticleContent.h"

#include <array>

#include "content/ContentReader.h"
#include "content/ContentText.h"

namespace tarvokan {

namespace {

using content::ContentReader;
using content::Join;
using content::NumberRange;
using content::ParseObject;
using nlohmann::json;

constexpr std::array<const char*, 3> kWorldLooks = {"mote", "spark", "glow"};
constexpr std::array<const char*, 2> kCanvasLooks = {"sparkle", "rain"};

// Past these an emitter stops reading as an effect: a still or endless cloud, one the array cannot hold,
// or one spread over the whole room.
constexpr NumberRange kAlpha{0.0, 1.0};
constexpr NumberRange kDuration{0.05, 60.0};          // seconds
constexpr NumberRange kWorldEmitRate{0.0, 200.0};     // particles a second
// The upper limit follows the particle system's own capacity, so changing kMaxParticles also
// changes what a file may ask for.
constexpr NumberRange kWorldBurst{0.0, engine::WorldParticles::kMaxParticles};
constexpr NumberRange kSpawnRadius{0.0, 5.0};         // world units
constexpr NumberRange kVelocity{-20.0, 20.0};         // world units a second, each axis
constexpr NumberRange kSpeedSpread{0.0, 20.0};        // world units a second
constexpr NumberRange kLife{0.05, 10.0};              // seconds
constexpr NumberRange kSize{0.01, 5.0};               // world units
constexpr NumberRange kGravity{-50.0, 50.0};          // world units a second squared
constexpr NumberRange kCanvasEmitRate{0.0, 500.0};    // particles a second
constexpr NumberRange kCanvasBurst{0.0, engine::ParticleSystem::kMaxParticles};

// On false, `out` may already hold some of the entry's values; that does no harm because the
// parser then drops the whole ParticleContent.
bool ReadWorld(ContentReader& reader, const json& group, std::string_view name, engine::WorldParticleSettings& out) {
    const std::string path = Join("world", name);
    const json* entry = reader.Object(group, "world", name);
    if (entry == nullptr) return false;
    // Alpha and velocity are read into locals because the file's form differs from the struct's:
    // alpha has a key of its own beside "color", and the velocity is an array of three numbers.
    float alpha = 1.0f;
    std::array<float, 3> velocity{};
    if (!reader.Named(*entry, path, "look", kWorldLooks, out.look) || !reader.Color(*entry, path, "color", out.color) ||
        !reader.Float(*entry, path, "alpha", kAlpha, alpha) || !reader.Bool(*entry, path, "looping", out.looping) ||
        !reader.Float(*entry, path, "duration", kDuration, out.duration) ||
        !reader.Float(*entry, path, "emitRate", kWorldEmitRate, out.emitRate) ||
        !reader.Int(*entry, path, "burst", kWorldBurst, out.burst) ||
        !reader.Float(*entry, path, "spawnRadius", kSpawnRadius, out.spawnRadius) ||
        !reader.Floats(*entry, path, "baseVelocity", kVelocity, velocity) ||
        !reader.Float(*entry, path, "speedSpread", kSpeedSpread, out.speedSpread) ||
        !reader.Float(*entry, path, "life", kLife, out.life) || !reader.Float(*entry, path, "size", kSize, out.size) ||
        !reader.Float(*entry, path, "gravity", kGravity, out.gravity)) {
        return false;
    }
    // Set after the colour has been read, so the file's alpha is the one that stays, whatever the
    // colour read left there.
    out.color.a = alpha;
    // A "baseVelocity" of [1, 2, 3] becomes x 1, y 2, z 3.
    out.baseVelocity = glm::vec3{velocity[0], velocity[1], velocity[2]};
    return true;
}

// Canvas entries have four settings and share only the duration range with world entries. The null
// test has to stay first, since the reads after it dereference `entry`.
bool ReadCanvas(ContentReader& reader, const json& group, std::string_view name, engine::ParticleSettings& out) {
    const std::string path = Join("canvas", name);
    const json* entry = reader.Object(group, "canvas", name);
    return entry != nullptr && reader.Named(*entry, path, "look", kCanvasLooks, out.look) &&
           reader.Float(*entry, path, "duration", kDuration, out.duration) &&
           reader.Float(*entry, path, "emitRate", kCanvasEmitRate, out.emitRate) &&
           reader.Int(*entry, path, "burst", kCanvasBurst, out.burst);
}

}  // namespace

std::variant<ParticleContent, ContentError> ParseParticleContent(std::string_view jsonText,
                                                                 const std::string& fileNameForErrors) {
    json root;
    if (auto error = ParseObject(jsonText, fileNameForErrors, root)) return std::move(*error);
    ContentReader reader(fileNameForErrors);
    ParticleContent content;
    const json* world = reader.Object(root, "", "world");
    // "canvas" is looked up only once "world" was found, so a null `canvas` stands for either
    // group failing. That is why the check below tests it alone before dereferencing both
    // pointers, and why a failed "world" lookup is not followed by a second one.
    const json* canvas = world != nullptr ? reader.Object(root, "", "canvas") : nullptr;
    if (canvas == nullptr || !ReadWorld(reader, *world, "punchingBagDust", content.punchingBagDust) ||
        !ReadWorld(reader, *world, "crystalSparks", content.crystalSparks) ||
        !ReadWorld(reader, *world, "groundSlashDust", content.groundSlashDust) ||
        !ReadWorld(reader, *world, "groundSlashSparks", content.groundSlashSparks) ||
        !ReadWorld(reader, *world, "fuserSparks", content.fuserSparks) ||
        !ReadWorld(reader, *world, "fuserGlow", content.fuserGlow) ||
        !ReadCanvas(reader, *canvas, "guideSparkle", content.guideSparkle) ||
        !ReadCanvas(reader, *canvas, "guideRain", content.guideRain)) {
        return reader.TakeError();
    }
    return content;
}

// LoadContentFile reads the text and calls the parser with the file's path for its messages, so
// read and parse failures reach the caller as the same ContentError.
std::variant<ParticleContent, ContentError> LoadParticleContent(const std::filesystem::path& file) {
    return LoadContentFile(file, ParseParticleContent);
}

}  // namespace tarvokan

/*
 * Checks the particle content parser against the asset file the game ships: the file must load as
 * it stands, and small damaged copies of it must each give one exact error message. The bad inputs
 * are mostly made by swapping one piece of text in a fresh read of the shipped file, so changing a
 * value or its spacing there can mean updating the search strings here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "content/ParticleContent.h"

namespace tarvokan {
namespace {

std::string Shipped() {
    std::ifstream file(std::string(TARVOKAN_ASSET_DIR) + "/content/particles.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped file with the first `from` replaced by `to`.
std::string ShippedWith(const std::string& from, const std::string& to) {
    std::string text = Shipped();
    const std::size_t at = text.find(from);
    // Not an ASSERT, since those return void and this function returns a string. A missing `from`
    // fails the test here, and the guard below keeps replace() from throwing on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Returns the parser's message, or an empty string when the text parsed.
std::string ErrorOf(const std::string& text) {
    auto parsed = ParseParticleContent(text, "particles.json");
    if (const auto* error = std::get_if<ContentError>(&parsed)) return error->message;
    return "";
}

TEST(ParticleContentShipped, Loads) {
    auto loaded = LoadParticleContent(std::string(TARVOKAN_ASSET_DIR) + "/content/particles.json");
    // The streamed std::get runs only if the check fails, so it doesn't throw when the variant
    // holds the content.
    EXPECT_TRUE(std::holds_alternative<ParticleContent>(loaded)) << std::get<ContentError>(loaded).message;
}

TEST(ParticleContentErrors, NameTheFileTheEmitterAndTheField) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Only the first match is replaced, so the path in an expected message depends on the order of
    // the shipped file. The punctuation in a search string helps pick the spot: "burst": 4, hits
    // punchingBagDust, whose limit is 48, so 49 is refused, while "burst": 12} hits guideSparkle,
    // whose limit is 64, so 65 is used. The last case is the unedited file and expects no error.
    const Case cases[] = {
        {"[]", "particles.json: (top level): must be an object, found an array"},
        {R"({"canvas": {}})", "particles.json: world: missing"},
        {ShippedWith(R"("punchingBagDust")", R"("bagDust")"), "particles.json: world.punchingBagDust: missing"},
        {ShippedWith(R"("guideRain": {"look": "rain")", R"("guideRain": {"look": "snow")"),
         "particles.json: canvas.guideRain.look: unknown value \"snow\" (expected one of sparkle, rain)"},
        {ShippedWith(R"("look": "mote")", R"("look": "smoke")"),
         "particles.json: world.punchingBagDust.look: unknown value \"smoke\" (expected one of mote, spark, glow)"},
        {ShippedWith(R"("color": "#f4e3b5")", R"("color": "f4e3b5")"),
         "particles.json: world.punchingBagDust.color: must be a colour \"#rrggbb\", found \"f4e3b5\""},
        {ShippedWith(R"("alpha": 0.85)", R"("alpha": 1.5)"),
         "particles.json: world.punchingBagDust.alpha: must be 0 to 1, found 1.5"},
        {ShippedWith(R"("emitRate": 5,)", R"("emitRate": 1e30,)"),
         "particles.json: world.punchingBagDust.emitRate: must be 0 to 200, found 1e+30"},
        {ShippedWith(R"("burst": 4,)", R"("burst": 49,)"),
         "particles.json: world.punchingBagDust.burst: must be 0 to 48, found 49"},
        {ShippedWith(R"("burst": 4,)", R"("burst": 4.5,)"),
         "particles.json: world.punchingBagDust.burst: must be an integer, found 4.5"},
        {ShippedWith(R"("baseVelocity": [-0.25, 0.35, 0.0])", R"("baseVelocity": [-0.25, 0.35])"),
         "particles.json: world.punchingBagDust.baseVelocity: must hold exactly 3 numbers, found 2"},
        {ShippedWith(R"("life": 1.1,)", R"("life": 0,)"),
         "particles.json: world.punchingBagDust.life: must be 0.05 to 10, found 0"},
        {ShippedWith(R"("looping": true,)", R"("looping": 1,)"),
         "particles.json: world.punchingBagDust.looping: must be true or false, found 1"},
        {ShippedWith(R"("gravity": 0.0})", R"("gravity": -80})"),
         "particles.json: world.punchingBagDust.gravity: must be -50 to 50, found -80"},
        {ShippedWith(R"("burst": 12})", R"("burst": 65})"),
         "particles.json: canvas.guideSparkle.burst: must be 0 to 64, found 65"},
        {Shipped(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.expected) << c.text.substr(0, 200);
}

}  // namespace
}  // namespace tarvokan

#include "platform/IconWriter.h"


#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Painter.h"
#include "platform/PngFile.h"
#include "platform/RenderTarget.h"
#include "platform/TextRenderer.h"
#include "platform/WidgetDrawer.h"
#include "dinosaurs/DinoSelectUI.h"
#include "engine/Widget.h"

namespace tarvokan::app {

namespace {

constexpr float kSide = static_cast<float>(kIconSide);
constexpr float kMargin = 8.0f;         // pixels left clear around the tile
constexpr float kRim = 8.0f;            // pixels of the glow colour around the tile's face
constexpr float kCornerRadius = 48.0f;  // pixels, of the tile's outer edge

// The tile, its rim and the portrait over a shadow, as the menu's card of an owned dinosaur has them.
void BuildIcon(engine::Canvas& root, const GameContent& content) {
    // The roster's first entry is the starter, the dinosaur every game begins with.
    const DinoInfo& starter = content.dinosaurs.dinosaurs.front();
    const RarityColours& rarity =
        content.dinosaurs
            .rarityColours[static_cast<std::size_t>(std::clamp(starter.dinoRarity, 0, DinoContent::kMaxRarity))];
    const glm::vec3 middle(kSide / 2.0f, kSide / 2.0f, 0.0f);

    const auto addImage = [&root](const char* name, glm::vec3 position, glm::vec2 size, engine::Shape shape,
                                  engine::Color color, float cornerRadius) -> engine::Image& {
        engine::Image& image = root.AddChild<engine::Image>(name);
        image.localPosition = position;
        image.size = size;
        image.shape = shape;
        image.color = color;
        image.cornerRadius = cornerRadius;
        return image;
    };
    const float tile = kSide - 2.0f * kMargin;
    addImage("glow", middle, glm::vec2(tile), engine::Shape::RoundedRectangle, rarity.glow, kCornerRadius);
    addImage("background", middle, glm::vec2(tile - 2.0f * kRim), engine::Shape::RoundedRectangle, rarity.background,
             kCornerRadius - kRim);
    addImage("shade", middle + glm::vec3(0.0f, 0.3f * tile, 0.0f), glm::vec2(0.7f * tile, 0.14f * tile),
             engine::Shape::Circle, engine::Color::FromHex(0x10201a, 0.3f), 0.0f);

    engine::Image& portrait = addImage("portrait", middle, glm::vec2(tile - 2.0f * kRim - 16.0f),
                                       engine::Shape::Rectangle, engine::Color{1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
    for (const char* layer : {"outline", "part"}) {
        for (int i = 0; i < DinoSelectUI::kPortraitParts; ++i) {
            engine::Image& part = portrait.AddChild<engine::Image>(layer + std::to_string(i));
            part.SetActive(false);
        }
    }
    DinoSelectUI::ShowPortrait(portrait, starter);
}

// The icon's square of the canvas, as 0x00RRGGBB pixels, drawn over a background of one colour.
bool DrawOver(engine::Color background, const engine::Widget& root, Painter& painter, WidgetDrawer& drawer,
              SDL_Renderer* renderer, std::vector<std::uint32_t>& pixels, std::string& error) {
    painter.Clear(background);
    drawer.Draw(root);
    painter.Flush();
    pixels.assign(static_cast<std::size_t>(kIconSide * kIconSide), 0);
    const SDL_Rect area{0, 0, kIconSide, kIconSide};
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB888, pixels.data(),
                             kIconSide * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        error = std::string("cannot read the drawn icon: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

bool WriteIcon(const GameContent& content, const std::filesystem::path& file, std::string& error) {
    if (content.dinosaurs.dinosaurs.empty()) {
        error = "the roster has no dinosaur to draw";
        return false;
    }
    std::unique_ptr<RenderTarget> target = RenderTarget::CreateHeadless(error);
    if (!target) return false;
    // Declared after the target, so gone before it: the text atlases are textures of its renderer.
    Painter painter(target->Renderer());
    TextRenderer text(target->Renderer(), error);
    if (!text.Ok()) return false;
    WidgetDrawer drawer(painter, text);

    engine::ObjectRegistry registry;
    engine::Canvas root(registry, "icon");
    root.size = {engine::kCanvasWidth, engine::kCanvasHeight};
    root.pivot = {0.0f, 0.0f};
    BuildIcon(root, content);

    // The renderer draws on an opaque surface: drawn once over black and once over white, each pixel's
    // coverage is what the white showed through, and its colour what the black left, undone by that.
    std::vector<std::uint32_t> overBlack;
    std::vector<std::uint32_t> overWhite;
    if (!DrawOver(engine::Color::FromHex(0x000000), root, painter, drawer, target->Renderer(), overBlack, error) ||
        !DrawOver(engine::Color::FromHex(0xffffff), root, painter, drawer, target->Renderer(), overWhite, error)) {
        return false;
    }

    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kIconSide, kIconSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        error = std::string("cannot create the icon surface: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < kIconSide; ++y) {
        auto* row = static_cast<std::uint8_t*>(icon->pixels) + y * icon->pitch;
        for (int x = 0; x < kIconSide; ++x) {
            const std::size_t index = static_cast<std::size_t>(y * kIconSide + x);
            int black[3];
            int shown = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const int shift = 16 - 8 * channel;
                black[channel] = static_cast<int>((overBlack[index] >> shift) & 0xff);
                shown += static_cast<int>((overWhite[index] >> shift) & 0xff) - black[channel];
            }
            const int alpha = std::clamp(255 - (shown + 1) / 3, 0, 255);
            std::uint8_t* pixel = row + 4 * x;
            for (int channel = 0; channel < 3; ++channel) {
                pixel[channel] = static_cast<std::uint8_t>(
                    alpha == 0 ? 0 : std::min(255, (black[channel] * 255 + alpha / 2) / alpha));
            }
            pixel[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    const bool saved = WritePngFile(icon, file, error);
    SDL_FreeSurface(icon);
    return saved;
}

int WriteIconFile(const std::filesystem::path& file) {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (const auto* contentError = std::get_if<ContentError>(&loaded)) {
        std::fprintf(stderr, "tarvokan: %s\n", contentError->message.c_str());
        return 2;
    }
    std::string error;
    if (!WriteIcon(std::get<GameContent>(loaded), file, error)) {
        std::fprintf(stderr, "tarvokan: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace tarvokan::app

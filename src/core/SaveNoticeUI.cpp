/*
 * Compares the store's failure text with the last one shown and updates the strip only on a
 * change. Update decides between showing and hiding, and ShowCause builds the line and trims it to
 * fit.
 */
#include "core/SaveNoticeUI.h"

#include "core/Scene.h"

namespace tarvokan {

namespace {

constexpr std::string_view kEllipsis = "...";

// Whether a byte continues a UTF-8 sequence, so that a cut never splits a character.
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

}  // namespace

SaveNoticeUI::SaveNoticeUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void SaveNoticeUI::Update() {
    const std::string_view cause = scene_.store.SaveFailure();
    if (cause == shownCause_) return;
    shownCause_.assign(cause.data(), cause.size());
    if (cause.empty()) {
        if (strip != nullptr) strip->SetActive(false);
        return;
    }
    ShowCause(cause);
    if (strip != nullptr) strip->SetActive(true);
}

void SaveNoticeUI::ShowCause(std::string_view cause) {
    if (noticeTMP == nullptr) return;
    std::string& text = noticeTMP->text;
    text.assign(kNoticePrefix);
    text.append(cause);
    if (text.size() <= kMaxNoticeLength) return;
    // The cut starts at 72 - 3 = 69 bytes: with the 30-byte prefix, a 50-byte cause keeps its
    // first 39 bytes, fewer if byte 69 is inside a character.
    std::size_t cut = kMaxNoticeLength - kEllipsis.size();
    while (cut > kNoticePrefix.size() && IsContinuationByte(text[cut])) --cut;
    text.resize(cut);
    text.append(kEllipsis);
}

}  // namespace tarvokan

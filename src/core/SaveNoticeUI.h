#pragma once

#include <string>
#include <string_view>

#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The red strip under the header that tells the player their progress is not being saved, and why,
// for as long as the store reports a failure; it hides again once saving works. Checked once a frame;
// the text is rewritten only when the cause changes, so a steady frame costs a comparison.
class SaveNoticeUI final : public engine::Component {
public:
    static constexpr std::string_view kNoticePrefix = "Your progress can't be saved: ";
    // The strip holds one line: a longer cause is cut to this many bytes of text and ends in "...".
    static constexpr std::size_t kMaxNoticeLength = 72;

    SaveNoticeUI(engine::SceneObject& owner, Scene& scene);

    // The red strip, shown only while saving fails; the one line of text on it.
    engine::Widget* strip = nullptr;
    engine::Text* noticeTMP = nullptr;

    void Update();
    bool IsShowing() const { return strip != nullptr && strip->ActiveSelf(); }

private:
    void ShowCause(std::string_view cause);

    Scene& scene_;
    // The cause the strip was last set for; empty while it is hidden.
    std::string shownCause_;
};

}  // namespace tarvokan

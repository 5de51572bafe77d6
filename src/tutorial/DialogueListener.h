#pragma once

namespace tarvokan {

// What the dialogue presenter tells whoever started the dialogue (the tutorial): a line after the
// first begins, a line other than the last has been shown whole, the dialogue has ended.
class DialogueListener {
public:
    virtual ~DialogueListener() = default;
    virtual void BeginNextDialogueStep(int stepNum) = 0;
    virtual void DialogueStepComplete(int stepNum) = 0;
    virtual void DialogueComplete() = 0;
};

}  // namespace tarvokan

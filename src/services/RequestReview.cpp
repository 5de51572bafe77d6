/*
 * Queues one timed sequence on the owner that polls the review prompt between steps: request, wait
 * for the answer, launch, wait for the dismissal.
 */
#include "services/RequestReview.h"

#include "core/Scene.h"
#include "services/ReviewPrompt.h"

namespace tarvokan {

void RequestReview::CallForReview(float requestDelay) {
    scene_.sequences.Begin(Owner())
        .Wait(requestDelay)
        .Call([this] { scene_.reviewPrompt->RequestReviewFlow(); })
        .WaitUntil([this] { return scene_.reviewPrompt->IsRequestComplete(); })
        .Call([this] {
            // A failed request ends the sequence silently: the flow is never launched.
            if (scene_.reviewPrompt->RequestFailed()) return;
            // Makes the final wait hold until the flow completes; after a failed request it is
            // still false, so that wait passes.
            hasReviewInfo_ = true;
            scene_.reviewPrompt->LaunchReviewFlow();
        })
        .WaitUntil([this] { return !hasReviewInfo_ || scene_.reviewPrompt->IsFlowComplete(); })
        .Call([this] { hasReviewInfo_ = false; })
        .Start();
}

}  // namespace tarvokan

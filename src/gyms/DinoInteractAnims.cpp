/*
 * Passes a call on to the dinosaur manager's shared animator as a trigger, doing nothing while
 * either is null.
 */
#include "gyms/DinoInteractAnims.h"

#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "engine/Animator.h"

namespace tarvokan {

void DinoInteractAnims::PunchingBag() {
    if (scene_.dinoManager != nullptr && scene_.dinoManager->fakeAnim != nullptr) {
        scene_.dinoManager->fakeAnim->SetTrigger("interact");
    }
}

}  // namespace tarvokan

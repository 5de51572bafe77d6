/*
 * Each method hands one fixed magnitude, roughness, fade-in and fade-out to the shared shaker;
 * nothing is kept here.
 */
#include "ui/CameraShake.h"

#include "core/Scene.h"

namespace tarvokan {

void CameraShake::ShakeThatCam() { scene_.cameraShaker.ShakeOnce(4.0f, 2.0f, 0.1f, 1.0f); }

void CameraShake::ShakeThatCamHand() { scene_.cameraShaker.ShakeOnce(2.0f, 4.0f, 0.1f, 0.5f); }

void CameraShake::ShakeThatCamSugarRush() { scene_.cameraShaker.ShakeOnce(10.0f, 50.0f, 0.1f, 0.5f); }

}  // namespace tarvokan

/*
 * Finds the audio source on its own object at start; without one, clicks stay silent.
 */
#include "app/services/SoundController.h"

#include "engine/GameObject.h"
#include "platform/AudioSource.h"

namespace app {

void SoundController::OnStart() {
  audioSource = gameObject().GetComponent<platform::AudioSource>();
}

void SoundController::PlayClickSound() {
  if (audioSource) audioSource->PlayOneShot(clickSound);
}

}  // namespace app

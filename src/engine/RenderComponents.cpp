/*
 * Hands four component types to ComponentRegistry, one add call for each; a further type needs its
 * own line here.
 */
#include "engine/RenderComponents.h"

#include "engine/AudioSource.h"
#include "engine/ComponentRegistry.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/TextMesh.h"

void registerRenderComponents() {
  ComponentRegistry::add<MeshRenderer>();
  ComponentRegistry::add<ParticleSystem>();
  ComponentRegistry::add<TextMesh>();
  ComponentRegistry::add<AudioSource>();
}

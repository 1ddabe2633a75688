#pragma once

// Registers the engine's drawable and audible component types: "MeshRenderer", "ParticleSystem",
// "TextMesh" and "AudioSource".
void registerRenderComponents();

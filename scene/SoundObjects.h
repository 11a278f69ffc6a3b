#pragma once
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

/// The game's sound objects: the sounds manager with one source per effect, and the music track with its
/// player. Returns the sounds' object.
engine::SceneObject& buildSounds(engine::Scene& scene);

#pragma once

#include "platform/owned.hpp"

#include <obs.h>

namespace quelvar {

// Holds OBS's graphics context, which may be entered again by the thread that has it.
class GraphicsContext {
public:
	GraphicsContext() { obs_enter_graphics(); }
	GraphicsContext(const GraphicsContext &) = delete;
	GraphicsContext &operator=(const GraphicsContext &) = delete;
	~GraphicsContext() { obs_leave_graphics(); }
};

inline void destroyTexture(gs_texture_t *texture)
{
	const GraphicsContext graphics;
	gs_texture_destroy(texture);
}

using Texture = platform::Owned<gs_texture_t, destroyTexture>;

} // namespace quelvar

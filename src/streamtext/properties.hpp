/*
 * Declares the function that builds the source's property view.
 */
#pragma once

#include <obs.h>

namespace quelvar {

obs_properties_t *streaming_text_get_properties(void *data);

} // namespace quelvar

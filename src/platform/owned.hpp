#pragma once

#include <memory>

namespace quelvar::platform {

template <auto release>
struct ReleaseWith {
	template <typename T>
	void operator()(T *object) const
	{
		release(object);
	}
};

// A C object that is given back through its library's own function.
template <typename T, auto release>
using Owned = std::unique_ptr<T, ReleaseWith<release>>;

} // namespace quelvar::platform

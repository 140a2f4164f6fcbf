#pragma once

#include <windows.h>

#include <objbase.h>

namespace quelvar::platform {

// Keeps COM initialised on this thread. A thread that is already in another kind of apartment stays there.
class ComScope {
public:
	explicit ComScope(DWORD model) : result(CoInitializeEx(nullptr, model)) {}
	ComScope(const ComScope &) = delete;
	ComScope &operator=(const ComScope &) = delete;
	~ComScope()
	{
		if (SUCCEEDED(result))
			CoUninitialize();
	}

private:
	HRESULT result;
};

} // namespace quelvar::platform

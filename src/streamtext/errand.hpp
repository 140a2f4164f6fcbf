#pragma once

#include "common/workers.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quelvar {

// Work that leaves OBS's graphics thread, whose result a later tick collects, so that no frame waits for it.
// The work holds values only: the source may be destroyed meanwhile, and then the result is dropped. All
// members are for the graphics thread.
template <typename Result>
class Errand {
public:
	// Asked between steps; true once the result is no longer wanted, or OBS is closing.
	using Cancelled = std::function<bool()>;

	Errand() = default;
	Errand(const Errand &) = delete;
	Errand &operator=(const Errand &) = delete;
	~Errand() { cancel(); }

	// In place of one that is still under way, which is told to give up.
	void start(std::function<Result(const Cancelled &)> work)
	{
		cancel();
		state = std::make_shared<State>();
		runDetached([state = state, work = std::move(work)] {
			const Cancelled cancelled = [&state] { return state->cancelled || stopRequested(); };
			Result result = work(cancelled);
			const std::lock_guard lock(state->mutex);
			state->result = std::move(result);
		});
	}

	void cancel()
	{
		if (state)
			state->cancelled = true;
		state.reset();
	}

	// Started, and not collected yet.
	bool underWay() const { return state != nullptr; }

	// The result, once, as soon as there is one.
	std::optional<Result> collect()
	{
		if (!state)
			return std::nullopt;
		std::optional<Result> result;
		{
			const std::lock_guard lock(state->mutex);
			result.swap(state->result);
		}
		if (result)
			state.reset();
		return result;
	}

private:
	struct State {
		std::atomic<bool> cancelled = false;
		std::mutex mutex;
		std::optional<Result> result;
	};

	std::shared_ptr<State> state;
};

} // namespace quelvar

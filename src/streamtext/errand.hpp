#pragma once

#include "common/workers.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quelvar {

// Work that leaves OBS's graphics thread, whose result a later tick collects, so that no frame waits for it.
// The work holds values only: the source may be destroyed meanwhile, and then the result is dropped. All
// members are for the graphics thread.
//
// At most one worker is under way, and at most one more is giving up: work that comes while both are busy
// waits until the one that gives up has ended, and only the latest of it is kept. So a burst of changes
// holds at most two canvases a source.
template <typename Result>
class Errand {
public:
	// Asked often; true once the result is no longer wanted, or OBS is closing.
	using Cancelled = std::function<bool()>;
	using Work = std::function<Result(const Cancelled &)>;

	Errand() = default;
	Errand(const Errand &) = delete;
	Errand &operator=(const Errand &) = delete;
	~Errand() { cancel(); }

	// In place of one that is still under way, which is told to give up.
	void start(Work work)
	{
		cancel();
		waiting = std::move(work);
		advance();
	}

	void cancel()
	{
		waiting = nullptr;
		if (current) {
			current->cancelled = true;
			leaving.push_back(std::move(current));
		}
	}

	// Started, and not collected yet.
	bool underWay() const { return current != nullptr || waiting != nullptr; }

	// The result, once, as soon as there is one. Also starts work that was waiting.
	std::optional<Result> collect()
	{
		advance();
		if (!current)
			return std::nullopt;
		std::optional<Result> result;
		{
			const std::lock_guard lock(current->mutex);
			result.swap(current->result);
		}
		if (result)
			current.reset();
		advance();
		return result;
	}

	// Workers of this errand that have not ended yet.
	size_t workers() const
	{
		std::erase_if(leaving, [](const auto &state) { return state->ended.load(); });
		return leaving.size() + (current && !current->ended ? 1 : 0);
	}

private:
	struct State {
		std::atomic<bool> cancelled = false;
		std::atomic<bool> ended = false;
		std::mutex mutex;
		std::optional<Result> result;
	};

	void advance()
	{
		if (!waiting || current || workers() > 1)
			return;
		current = std::make_shared<State>();
		runDetached([state = current, work = std::move(waiting)] {
			const Cancelled cancelled = [&state] { return state->cancelled || stopRequested(); };
			Result result = work(cancelled);
			{
				const std::lock_guard lock(state->mutex);
				state->result = std::move(result);
			}
			state->ended = true;
		});
		waiting = nullptr;
	}

	std::shared_ptr<State> current;
	Work waiting;
	// Cancelled, and still running.
	mutable std::vector<std::shared_ptr<State>> leaving;
};

} // namespace quelvar

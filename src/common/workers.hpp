#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

namespace quelvar {

// A window's background work, and the one way back from it to the GUI thread.
//
// The work holds values and shared state, never the window. What it reports is dropped once the registry is
// closed, so the closures that receive it may hold the window. All members are for the GUI thread.
class Workers {
public:
	explicit Workers(std::chrono::milliseconds waitLimit);
	Workers(const Workers &) = delete;
	Workers &operator=(const Workers &) = delete;
	~Workers();

	// Runs the work on a thread of its own, then gives its result to `done` on the GUI thread.
	template <typename Work, typename Done>
	void run(Work work, Done done)
	{
		registerThread(QThread::create(
			[work = std::move(work), report = relay(std::move(done))]() mutable { report(work()); }));
	}

	// A callable for any thread that queues the handler, with copies of its arguments, on the GUI thread.
	// It stays safe to call after the registry is gone.
	template <typename Handler>
	auto relay(Handler handler) const
	{
		return [mailbox = mailbox, handler = std::move(handler)](auto... arguments) {
			post(mailbox, [handler, arguments...] { handler(arguments...); });
		};
	}

	// Drops every report from now on, also those already queued, and asks the workers to stop.
	void close();
	bool isClosed() const;

	// Closes, then waits up to the limit for each worker. One that takes longer goes on by itself.
	void finish();

private:
	struct Mailbox;

	static void post(const std::shared_ptr<Mailbox> &mailbox, std::function<void()> report);
	void registerThread(QThread *thread);

	std::chrono::milliseconds waitLimit;
	QObject receiver;
	std::shared_ptr<Mailbox> mailbox;
	QList<QPointer<QThread>> threads;
};

// Whether the calling worker should give up because its window, or OBS, is closing. Long loops ask between
// steps; the HTTP and archive helpers do so by themselves. On the GUI thread only a StopCondition makes it true.
bool stopRequested();

// For long work that stays on the GUI thread and lets events run, any of which may close OBS. While this lives,
// the condition answers stopRequested() on the calling thread.
class StopCondition {
public:
	explicit StopCondition(std::function<bool()> condition);
	StopCondition(const StopCondition &) = delete;
	StopCondition &operator=(const StopCondition &) = delete;
	~StopCondition();

private:
	std::function<bool()> shouldStop;
	const std::function<bool()> *outer;
};

// Work that nobody waits for and that reports nothing. It may be started on any thread.
void runDetached(std::function<void()> work);

// For when OBS exits: asks every worker in the process to stop, and waits up to the limit in all.
void stopAllWorkers(std::chrono::milliseconds waitLimit);

} // namespace quelvar

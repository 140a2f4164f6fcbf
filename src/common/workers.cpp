#include "common/workers.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <mutex>
#include <utility>

namespace quelvar {
namespace {

using Threads = QList<QPointer<QThread>>;

thread_local const std::function<bool()> *stopCondition = nullptr;

// Work may also be started on OBS's graphics thread.
std::mutex allThreadsMutex;

Threads &allThreads()
{
	static Threads threads;
	return threads;
}

void remember(Threads &threads, QThread *thread)
{
	threads.removeIf([](const QPointer<QThread> &each) { return each.isNull(); });
	threads.append(thread);
}

// The thread has no parent, so nothing deletes it while it runs. The GUI thread deletes it afterwards: the
// thread that started it may have no event loop.
void start(QThread *thread)
{
	{
		const std::lock_guard lock(allThreadsMutex);
		remember(allThreads(), thread);
	}
	if (const QCoreApplication *application = QCoreApplication::instance())
		thread->moveToThread(application->thread());
	QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
	thread->start();
}

void interrupt(const Threads &threads)
{
	for (const QPointer<QThread> &thread : threads) {
		if (thread)
			thread->requestInterruption();
	}
}

} // namespace

struct Workers::Mailbox {
	std::mutex mutex;
	QObject *receiver = nullptr; // Null once closed. Only the GUI thread writes it.
};

Workers::Workers(std::chrono::milliseconds waitLimit) : waitLimit(waitLimit), mailbox(std::make_shared<Mailbox>())
{
	mailbox->receiver = &receiver;
}

Workers::~Workers()
{
	finish();
}

void Workers::close()
{
	{
		const std::lock_guard lock(mailbox->mutex);
		mailbox->receiver = nullptr;
	}
	interrupt(threads);
}

bool Workers::isClosed() const
{
	return mailbox->receiver == nullptr;
}

void Workers::finish()
{
	close();
	for (const QPointer<QThread> &thread : std::exchange(threads, {})) {
		if (thread)
			thread->wait(QDeadlineTimer(waitLimit));
	}
}

void Workers::post(const std::shared_ptr<Mailbox> &mailbox, std::function<void()> report)
{
	const auto deliver = [mailbox, report = std::move(report)] {
		if (mailbox->receiver)
			report();
	};
	const std::lock_guard lock(mailbox->mutex);
	if (mailbox->receiver)
		QMetaObject::invokeMethod(mailbox->receiver, deliver, Qt::QueuedConnection);
}

void Workers::registerThread(QThread *thread)
{
	if (isClosed()) {
		delete thread;
		return;
	}
	remember(threads, thread);
	start(thread);
}

bool stopRequested()
{
	return stopCondition ? (*stopCondition)() : QThread::currentThread()->isInterruptionRequested();
}

StopCondition::StopCondition(std::function<bool()> condition)
	: shouldStop(std::move(condition)), outer(std::exchange(stopCondition, &shouldStop))
{}

StopCondition::~StopCondition()
{
	stopCondition = outer;
}

void runDetached(std::function<void()> work)
{
	start(QThread::create(std::move(work)));
}

void stopAllWorkers(std::chrono::milliseconds waitLimit)
{
	Threads threads;
	{
		const std::lock_guard lock(allThreadsMutex);
		threads = allThreads();
	}
	interrupt(threads);
	const QDeadlineTimer deadline(waitLimit);
	for (const QPointer<QThread> &thread : threads) {
		if (thread)
			thread->wait(deadline);
	}
}

} // namespace quelvar

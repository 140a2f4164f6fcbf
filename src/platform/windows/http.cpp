#include "platform/http.hpp"

#include "platform/owned.hpp"
#include "platform/url.hpp"
#include "platform/windows/wide.hpp"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <functional>
#include <future>

namespace quelvar::platform {
namespace {

using Clock = std::chrono::steady_clock;
using Internet = Owned<void, WinHttpCloseHandle>;
using Outcome = std::optional<HttpFailure>;

constexpr DWORD bufferSize = 262144;
constexpr std::chrono::milliseconds pollInterval(50);
constexpr Outcome aborted = HttpFailure{HttpStep::Aborted};
constexpr Outcome pastDeadline = HttpFailure{HttpStep::Deadline, ERROR_WINHTTP_TIMEOUT};

HttpFailure lastFailure(HttpStep step)
{
	return {step, GetLastError()};
}

struct Address {
	std::wstring host;
	INTERNET_PORT port;
	std::wstring target;
	bool secure;
};

std::optional<Address> splitUrl(const std::string &url)
{
	const std::wstring wide = toWide(escapeRequestTarget(url));
	std::array<wchar_t, 256> host{};
	std::array<wchar_t, 4096> target{};

	URL_COMPONENTS parts{};
	parts.dwStructSize = sizeof(parts);
	parts.lpszHostName = host.data();
	parts.dwHostNameLength = static_cast<DWORD>(host.size());
	parts.lpszUrlPath = target.data();
	parts.dwUrlPathLength = static_cast<DWORD>(target.size());
	if (!WinHttpCrackUrl(wide.c_str(), 0, 0, &parts))
		return std::nullopt;
	return Address{host.data(), parts.nPort, target.data(), parts.nScheme == INTERNET_SCHEME_HTTPS};
}

// Time-outs go on the request: it copies the session's when it is opened and ignores later changes.
bool configure(HINTERNET handle, const HttpRequest &request, bool secure)
{
	DWORD redirects = request.onlySecureRedirects && !secure
				  ? WINHTTP_OPTION_REDIRECT_POLICY_NEVER
				  : WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
	if (!WinHttpSetOption(handle, WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof(redirects)))
		return false;

	// A call that is left behind at the deadline then ends soon after it.
	const auto limit = [&request](std::chrono::milliseconds timeout) {
		const bool shorter = request.deadline.count() > 0 && request.deadline < timeout;
		return static_cast<int>((shorter ? request.deadline : timeout).count());
	};
	const int connect = limit(request.connectTimeout);
	const int send = limit(request.sendTimeout);
	int receive = limit(request.receiveTimeout);
	if (!WinHttpSetTimeouts(handle, connect, connect, send, receive) ||
	    !WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &receive, sizeof(receive)))
		return false;

	return std::ranges::all_of(request.headers, [handle](const std::string &header) {
		const std::wstring wide = toWide(header);
		return WinHttpAddRequestHeaders(handle, wide.c_str(), static_cast<DWORD>(wide.size()),
						WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE) != FALSE;
	});
}

// All that a call into WinHTTP touches. A call that is abandoned keeps it alive until it returns.
struct Link {
	Internet session;
	Internet connection;
	Internet request;
	std::vector<char> buffer = std::vector<char>(bufferSize);
	DWORD count = 0; // Of the bytes in the buffer.
};

BOOL writeBuffer(Link &link)
{
	DWORD written = 0;
	for (DWORD at = 0; at < link.count; at += written) {
		if (!WinHttpWriteData(link.request.get(), &link.buffer[at], link.count - at, &written))
			return FALSE;
	}
	return TRUE;
}

BOOL readBuffer(Link &link)
{
	if (!WinHttpQueryDataAvailable(link.request.get(), &link.count))
		return FALSE;
	return link.count == 0 ||
	       WinHttpReadData(link.request.get(), link.buffer.data(), std::min(link.count, bufferSize), &link.count);
}

// The header as a number, or -1. It is read as text because WinHTTP's numeric form has only 32 bits.
int64_t numericHeader(HINTERNET handle, DWORD header)
{
	std::array<wchar_t, 32> text{};
	DWORD size = sizeof(text);
	if (!WinHttpQueryHeaders(handle, header, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
				 WINHTTP_NO_HEADER_INDEX))
		return -1;
	return std::wcstoll(text.data(), nullptr, 10);
}

class Exchange {
public:
	Exchange(std::shared_ptr<Link> link, HttpTransfer &transfer, std::chrono::milliseconds deadline)
		: link(std::move(link)), transfer(transfer),
		  deadline(deadline.count() > 0 ? Clock::now() + deadline : Clock::time_point::max())
	{}

	Outcome run(uint32_t bodyLength)
	{
		const auto send = [bodyLength](Link &each) {
			return WinHttpSendRequest(each.request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
						  WINHTTP_NO_REQUEST_DATA, 0, bodyLength, 0);
		};
		const auto receive = [](Link &each) { return WinHttpReceiveResponse(each.request.get(), nullptr); };

		if (const Outcome failure = perform(HttpStep::Send, send))
			return failure;
		if (const Outcome failure = sendBody(bodyLength))
			return failure;
		if (const Outcome failure = perform(HttpStep::Receive, receive))
			return failure;

		const auto status = static_cast<int>(numericHeader(link->request.get(), WINHTTP_QUERY_STATUS_CODE));
		const int64_t length = numericHeader(link->request.get(), WINHTTP_QUERY_CONTENT_LENGTH);
		return transfer.onResponse(status, length) ? receiveBody(length) : aborted;
	}

private:
	// A synchronous call cannot be interrupted, and a silent server makes it last until its time-out. It
	// therefore runs in the system's thread pool, where it can be left behind.
	Outcome perform(HttpStep step, std::function<BOOL(Link &)> call)
	{
		if (Clock::now() >= deadline)
			return pastDeadline;
		using Task = std::packaged_task<Outcome()>;
		auto task = std::make_unique<Task>([link = link, step, call = std::move(call)] {
			return call(*link) ? Outcome() : lastFailure(step);
		});
		std::future<Outcome> outcome = task->get_future();
		const auto runTask = [](PTP_CALLBACK_INSTANCE instance, void *data) {
			CallbackMayRunLong(instance);
			(*std::unique_ptr<Task>(static_cast<Task *>(data)))();
		};
		if (!TrySubmitThreadpoolCallback(runTask, task.get(), nullptr))
			return lastFailure(step);
		static_cast<void>(task.release());

		while (!transfer.isCancelled()) {
			if (outcome.wait_until(std::min(Clock::now() + pollInterval, deadline)) ==
			    std::future_status::ready) {
				// WinHTTP's own time-outs are no longer than the deadline, and may end the call first.
				const Outcome result = outcome.get();
				return result && Clock::now() >= deadline ? pastDeadline : result;
			}
			if (Clock::now() >= deadline)
				return pastDeadline;
		}
		return aborted;
	}

	Outcome sendBody(DWORD length)
	{
		for (; length > 0; length -= link->count) {
			link->count = static_cast<DWORD>(
				transfer.readBody({link->buffer.data(), std::min(length, bufferSize)}));
			if (link->count == 0)
				return aborted;
			if (const Outcome failure = perform(HttpStep::WriteBody, writeBuffer))
				return failure;
			transfer.onSent(link->count);
		}
		return std::nullopt;
	}

	Outcome receiveBody(int64_t expected)
	{
		for (int64_t received = 0;; received += link->count) {
			if (const Outcome failure = perform(HttpStep::ReadBody, readBuffer))
				return failure;
			// A connection that is cut off looks like a normal end.
			if (link->count == 0 && received < expected)
				return HttpFailure{HttpStep::ReadBody, ERROR_WINHTTP_CONNECTION_ERROR};
			if (link->count == 0)
				return std::nullopt;
			if (!transfer.onData({link->buffer.data(), link->count}))
				return aborted;
		}
	}

	const std::shared_ptr<Link> link;
	HttpTransfer &transfer;
	const Clock::time_point deadline;
};

} // namespace

std::optional<HttpFailure> exchangeHttp(const HttpRequest &request, HttpTransfer &transfer)
{
	const std::optional<Address> address = splitUrl(request.url);
	if (!address)
		return lastFailure(HttpStep::ParseUrl);

	const auto link = std::make_shared<Link>();
	link->session.reset(WinHttpOpen(toWide(request.agent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
					WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
	if (!link->session)
		return lastFailure(HttpStep::OpenSession);

	link->connection.reset(WinHttpConnect(link->session.get(), address->host.c_str(), address->port, 0));
	if (!link->connection)
		return lastFailure(HttpStep::Connect);

	const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
			    (address->secure ? WINHTTP_FLAG_SECURE : 0);
	link->request.reset(WinHttpOpenRequest(link->connection.get(), toWide(request.method).c_str(),
					       address->target.c_str(), nullptr, WINHTTP_NO_REFERER,
					       WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
	if (!link->request || !configure(link->request.get(), request, address->secure))
		return lastFailure(HttpStep::OpenRequest);

	return Exchange(link, transfer, request.deadline).run(request.bodyLength);
}

} // namespace quelvar::platform

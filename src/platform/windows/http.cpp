#include "platform/http.hpp"

#include "platform/owned.hpp"
#include "platform/url.hpp"
#include "platform/windows/wide.hpp"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <array>
#include <cwchar>

namespace quelvar::platform {
namespace {

using Internet = Owned<void, WinHttpCloseHandle>;
using Outcome = std::optional<HttpFailure>;

constexpr size_t sendBufferSize = 262144;
constexpr size_t receiveBufferSize = 65536;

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
bool configure(HINTERNET handle, const HttpRequest &request)
{
	const int connect = static_cast<int>(request.connectTimeout.count());
	const int send = static_cast<int>(request.sendTimeout.count());
	int receive = static_cast<int>(request.receiveTimeout.count());
	if (!WinHttpSetTimeouts(handle, connect, connect, send, receive) ||
	    !WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &receive, sizeof(receive)))
		return false;

	return std::ranges::all_of(request.headers, [handle](const std::string &header) {
		const std::wstring wide = toWide(header);
		return WinHttpAddRequestHeaders(handle, wide.c_str(), static_cast<DWORD>(wide.size()),
						WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE) != FALSE;
	});
}

bool writeAll(HINTERNET handle, std::span<const char> block)
{
	for (DWORD written = 0; !block.empty(); block = block.subspan(written)) {
		if (!WinHttpWriteData(handle, block.data(), static_cast<DWORD>(block.size()), &written))
			return false;
	}
	return true;
}

Outcome sendBody(HINTERNET handle, size_t length, HttpTransfer &transfer)
{
	std::vector<char> buffer(std::min(length, sendBufferSize));
	while (length > 0) {
		const size_t count = transfer.readBody({buffer.data(), std::min(length, buffer.size())});
		if (count == 0 || transfer.isCancelled())
			return HttpFailure{HttpStep::Aborted};
		if (!writeAll(handle, {buffer.data(), count}))
			return lastFailure(HttpStep::WriteBody);
		length -= count;
	}
	return std::nullopt;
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

Outcome receiveBody(HINTERNET handle, int64_t expected, HttpTransfer &transfer)
{
	std::vector<char> buffer(receiveBufferSize);
	int64_t received = 0;
	while (!transfer.isCancelled()) {
		DWORD available = 0;
		DWORD count = 0;
		if (!WinHttpQueryDataAvailable(handle, &available))
			return lastFailure(HttpStep::ReadBody);
		available = std::min(available, static_cast<DWORD>(buffer.size()));
		if (available > 0 && !WinHttpReadData(handle, buffer.data(), available, &count))
			return lastFailure(HttpStep::ReadBody);

		// A connection that is cut off looks like a normal end.
		if (count == 0 && received < expected)
			return HttpFailure{HttpStep::ReadBody, ERROR_WINHTTP_CONNECTION_ERROR};
		if (count == 0)
			return std::nullopt;
		if (!transfer.onData({buffer.data(), count}))
			break;
		received += count;
	}
	return HttpFailure{HttpStep::Aborted};
}

Outcome run(HINTERNET handle, const HttpRequest &request, HttpTransfer &transfer)
{
	if (!WinHttpSendRequest(handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
				request.bodyLength, 0))
		return lastFailure(HttpStep::Send);
	if (const Outcome failure = sendBody(handle, request.bodyLength, transfer))
		return failure;
	if (!WinHttpReceiveResponse(handle, nullptr))
		return lastFailure(HttpStep::Receive);

	const auto status = static_cast<int>(numericHeader(handle, WINHTTP_QUERY_STATUS_CODE));
	const int64_t length = numericHeader(handle, WINHTTP_QUERY_CONTENT_LENGTH);
	if (!transfer.onResponse(status, length))
		return HttpFailure{HttpStep::Aborted};
	return receiveBody(handle, length, transfer);
}

} // namespace

std::optional<HttpFailure> exchangeHttp(const HttpRequest &request, HttpTransfer &transfer)
{
	const std::optional<Address> address = splitUrl(request.url);
	if (!address)
		return lastFailure(HttpStep::ParseUrl);

	const Internet session(WinHttpOpen(toWide(request.agent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
					   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
	if (!session)
		return lastFailure(HttpStep::OpenSession);

	const Internet connection(WinHttpConnect(session.get(), address->host.c_str(), address->port, 0));
	if (!connection)
		return lastFailure(HttpStep::Connect);

	const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
			    (address->secure ? WINHTTP_FLAG_SECURE : 0);
	const Internet handle(WinHttpOpenRequest(connection.get(), toWide(request.method).c_str(),
						 address->target.c_str(), nullptr, WINHTTP_NO_REFERER,
						 WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
	if (!handle || !configure(handle.get(), request))
		return lastFailure(HttpStep::OpenRequest);

	return run(handle.get(), request, transfer);
}

} // namespace quelvar::platform

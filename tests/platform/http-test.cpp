/*
 * Runs whole HTTP exchanges against a test server whose address comes from the environment. The
 * query of each target tells that server what to send and where to delay, stall or break off.
 * Exchange is both the request and the receiver of its callbacks, so a test sets its fields, runs
 * failedStep once and then compares what was recorded. Time-outs are set per test, so that the
 * intended one is the first to strike.
 */
#include "platform/http.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace quelvar::platform {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

// Good for one exchange, since the counters and the received text are not reset. With the defaults
// of cancelAfter and cancelAt it does not cancel.
struct Exchange : HttpTransfer {
	HttpRequest request;
	std::string unsent;
	size_t cancelAfter = SIZE_MAX;
	std::chrono::steady_clock::time_point cancelAt = std::chrono::steady_clock::time_point::max();

	size_t read = 0;
	size_t sent = 0;
	int status = 0;
	int64_t contentLength = 0;
	std::string received;

	explicit Exchange(const std::string &target)
	{
		const char *server = std::getenv("QUELVAR_STAND_IN");
		// A target that starts with a slash goes to the test server and others are used as they
		// stand. The check for null matters because a string cannot be built from a null pointer.
		request.url = target.starts_with('/') ? (server ? server : "") + target : target;
		request.agent = "Agent/1.0";
	}

	void post(const std::string &contentType, const std::string &body)
	{
		request.method = "POST";
		request.headers = {"Content-Type: " + contentType};
		// The announced length is kept apart from the body, so that a test can announce more than
		// it has.
		request.bodyLength = static_cast<uint32_t>(body.size());
		unsent = body;
	}

	// Gives nullopt when the exchange went through, whatever the status: a 404 is an answer, not a
	// failure.
	std::optional<HttpStep> failedStep()
	{
		const std::optional<HttpFailure> failure = exchangeHttp(request, *this);
		return failure ? std::optional(failure->step) : std::nullopt;
	}

	// Hands out at most one buffer at a time and returns 0 once nothing is left.
	size_t readBody(std::span<char> buffer) override
	{
		const size_t count = unsent.copy(buffer.data(), buffer.size());
		unsent.erase(0, count);
		read += count;
		return count;
	}

	void onSent(size_t count) override
	{
		sent += count;
		// Progress must not run ahead of the data: bytes can be reported as sent only after they
		// were read here.
		EXPECT_LE(sent, read) << "more sent than was read";
	}

	bool onResponse(int code, int64_t length) override
	{
		status = code;
		contentLength = length;
		return true;
	}

	bool onData(std::span<const char> data) override
	{
		received.append(data.begin(), data.end());
		return true;
	}

	bool isCancelled() const override
	{
		return received.size() >= cancelAfter || std::chrono::steady_clock::now() >= cancelAt;
	}
};

TEST(Http, ReportsStatusLengthAndBody)
{
	// A response that announces no length reports -1, and a redirect reports the status and length
	// of its final target.
	const struct {
		const char *target;
		int status;
		int64_t contentLength;
		size_t size;
	} cases[] = {
		{"/probe/bytes?count=1000000", 200, 1000000, 1000000},
		{"/probe/bytes?count=0", 200, 0, 0},
		{"/probe/bytes?count=30&status=404", 404, 30, 30},
		{"/probe/bytes?count=100000&omit_length=1", 200, -1, 100000},
		{"/probe/redirect?to=%2Fprobe%2Fbytes%3Fcount%3D7", 200, 7, 7},
	};
	for (const auto &each : cases) {
		SCOPED_TRACE(each.target);
		Exchange exchange(each.target);
		EXPECT_EQ(exchange.failedStep(), std::nullopt);
		EXPECT_EQ(exchange.status, each.status);
		EXPECT_EQ(exchange.contentLength, each.contentLength);
		ASSERT_EQ(exchange.received.size(), each.size);
		// The body runs through the alphabet over and over, byte 26 being an "a" again, so a lost
		// piece shifts the letters after it.
		EXPECT_TRUE(std::ranges::all_of(
			exchange.received, [index = 0](char letter) mutable { return letter == 'a' + index++ % 26; }));
	}
}

TEST(Http, NamesTheStepThatFailed)
{
	// The step tells how far an exchange came. A body cut off at 0 still fails in ReadBody, as the
	// headers had arrived, while a server that delays its answer fails in Receive.
	const std::pair<const char *, HttpStep> cases[] = {
		{"not a url", HttpStep::ParseUrl},
		{"file:///etc/passwd", HttpStep::ParseUrl},
		{"http://127.0.0.1:1/", HttpStep::Send},
		{"/probe/bytes?count=1000&cut_off_at=400", HttpStep::ReadBody},
		{"/probe/bytes?count=1000&cut_off_at=0", HttpStep::ReadBody},
		{"/probe/bytes?count=1000&delay=100", HttpStep::Receive},
		{"/probe/bytes?count=1000&stall_at=400", HttpStep::ReadBody},
	};
	for (const auto &[target, step] : cases) {
		Exchange exchange(target);
		// Short enough to end the delayed and stalled rows well within the 15 seconds allowed.
		exchange.request.receiveTimeout = 2s;
		const auto start = std::chrono::steady_clock::now();
		EXPECT_EQ(exchange.failedStep(), step) << target;
		EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << target;
	}
}

// Each byte of a trickle resets the stall time-outs; a deadline bounds the exchange however the server behaves.
TEST(Http, EndsAtItsDeadline)
{
	for (const char *target : {"/probe/bytes?count=1000&trickle=1", "/probe/bytes?count=5&delay=60",
				   "/probe/bytes?count=1000&stall_at=1"}) {
		Exchange exchange(target);
		// Longer than the five seconds allowed below, so only the deadline can end these in time.
		exchange.request.receiveTimeout = 60s;
		exchange.request.deadline = 2s;
		const auto start = std::chrono::steady_clock::now();
		EXPECT_EQ(exchange.failedStep(), HttpStep::Deadline) << target;
		const auto took = std::chrono::steady_clock::now() - start;
		EXPECT_GE(took, 2s) << target;
		EXPECT_LT(took, 5s) << target;
	}

	// A deadline must not disturb an exchange that finishes before it.
	Exchange quick("/probe/bytes?count=5&trickle=0");
	quick.request.deadline = 2s;
	EXPECT_EQ(quick.failedStep(), std::nullopt);
	EXPECT_EQ(quick.received, "abcde");
}

TEST(Http, EncodesEverythingExactlyOnce)
{
	// The same path, once raw and once already encoded, must arrive alike. Encoding the second
	// again would turn %E5 into %25E5. In the query %26 stays, the space becomes %20, and the
	// fragment is not sent.
	for (const char *path : {"/probe/回声", "/probe/%E5%9B%9E%E5%A3%B0"}) {
		Exchange exchange(path + std::string("?a=x%26y%3D%25&b=中 文#fragment"));
		EXPECT_EQ(exchange.failedStep(), std::nullopt);
		EXPECT_THAT(exchange.received,
			    StartsWith("GET /probe/%E5%9B%9E%E5%A3%B0?a=x%26y%3D%25&b=%E4%B8%AD%20%E6%96%87\n"));
	}
}

TEST(Http, AHeaderReplacesTheAgent)
{
	Exchange plain("/probe/回声");
	EXPECT_EQ(plain.failedStep(), std::nullopt);
	EXPECT_THAT(plain.received, HasSubstr("User-Agent: Agent/1.0\n"));

	Exchange browser("/probe/回声");
	browser.request.headers = {"User-Agent: Browser/5.0", "Referer: http://example.com/"};
	EXPECT_EQ(browser.failedStep(), std::nullopt);
	EXPECT_THAT(browser.received, HasSubstr("User-Agent: Browser/5.0\n"));
	EXPECT_THAT(browser.received, HasSubstr("Referer: http://example.com/\n"));
	// The agent must be replaced, not sent along with the new one.
	EXPECT_THAT(browser.received, Not(HasSubstr("Agent/1.0")));
}

TEST(Http, StreamsABodyLargerThanItsBuffer)
{
	Exchange exchange("/probe/form");
	// About a million bytes, so readBody has to be called repeatedly and the pieces must join
	// without a gap.
	exchange.post("multipart/form-data; boundary=B",
		      "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"备份.zip\"\r\n\r\n" +
			      std::string(1000000, 'a') + "\r\n--B--\r\n");
	EXPECT_EQ(exchange.failedStep(), std::nullopt);
	EXPECT_EQ(exchange.received, "file:备份.zip:1000000:3693461436");
	// The sizes passed to onSent are increments, and together they must make up the announced
	// length.
	EXPECT_EQ(exchange.sent, exchange.request.bodyLength);
}

// Code is fetched only over https, or from this machine; a redirect must not lead it anywhere else.
TEST(Http, FollowsARedirectFromPlainHttpOnlyWhenAskedTo)
{
	const std::string redirect = "/probe/redirect?to=%2Fprobe%2Fbytes%3Fcount%3D7";
	Exchange media(redirect);
	EXPECT_EQ(media.failedStep(), std::nullopt);
	EXPECT_EQ(media.status, 200);
	EXPECT_EQ(media.received, "abcdefg");

	Exchange code(redirect);
	code.request.onlySecureRedirects = true;
	// A redirect that is not followed is no failure: the caller gets the 302 and its body, and has
	// to look at the status itself.
	EXPECT_EQ(code.failedStep(), std::nullopt);
	EXPECT_EQ(code.status, 302);
	EXPECT_EQ(code.received, "moved");
}

TEST(Http, StopsWhenTheTransferSaysSo)
{
	Exchange download("/probe/bytes?count=20000000");
	// Cancels as soon as one byte has arrived, so most of the 20 million must remain unfetched.
	download.cancelAfter = 1;
	EXPECT_EQ(download.failedStep(), HttpStep::Aborted);
	EXPECT_LT(download.received.size(), 20000000U);

	Exchange stalled("/probe/bytes?count=1000&stall_at=400");
	// No data comes after byte 400, so isCancelled has to be asked while waiting too. If it were
	// asked only on new data, the exchange would last until the 60 second time-out.
	stalled.cancelAt = std::chrono::steady_clock::now() + 500ms;
	stalled.request.receiveTimeout = 60s;
	EXPECT_EQ(stalled.failedStep(), HttpStep::Aborted);
	EXPECT_LT(std::chrono::steady_clock::now() - stalled.cancelAt, 30s);

	Exchange upload("/probe/discard");
	upload.post("text/plain", "shorter than announced");
	// The body has 22 bytes. When readBody then returns 0 with 978 still owed, the exchange must
	// end as aborted instead of waiting for more.
	upload.request.bodyLength = 1000;
	EXPECT_EQ(upload.failedStep(), HttpStep::Aborted);
	EXPECT_LE(upload.sent, 22U);
}

} // namespace
} // namespace quelvar::platform

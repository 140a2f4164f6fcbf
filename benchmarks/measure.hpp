#pragma once

#include "support/test-files.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace quelvar::test {

// One row of the table that scripts/bench prints. A missed target is shown there; it does not fail the run.
struct Figure {
	enum Bound { AtMost, AtLeast, None };

	QString what;
	double value = 0;
	QString unit; // "x" for a ratio.
	Bound bound = None;
	double target = 0;
	QString detail = {}; // The measurements behind the value.
};

inline void report(const Figure &figure)
{
	const char *bounds[] = {"<=", ">=", ""};
	std::printf("figure\t%s\t%g\t%s\t%s\t%g\t%s\n", qUtf8Printable(figure.what), figure.value,
		    qUtf8Printable(figure.unit), bounds[figure.bound], figure.target, qUtf8Printable(figure.detail));
}

template <typename Work>
double secondsFor(Work work)
{
	const auto start = std::chrono::steady_clock::now();
	work();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
	std::ranges::sort(values);
	return values[values.size() / 2];
}

struct Comparison {
	double ours;
	double theirs;

	double ratio() const { return ours / theirs; }
	QString inMilliseconds() const
	{
		return QString::asprintf("%.4g ms against %.4g ms", ours * 1e3, theirs * 1e3);
	}
};

// The medians of two measurements that take turns, so that both meet the same machine.
template <typename Ours, typename Theirs>
Comparison compare(int rounds, Ours measureOurs, Theirs measureTheirs)
{
	std::vector<double> ours;
	std::vector<double> theirs;
	for (int round = 0; round < rounds; ++round) {
		ours.push_back(measureOurs());
		theirs.push_back(measureTheirs());
	}
	return {median(ours), median(theirs)};
}

// How far the work raises the process's resident memory at its peak.
template <typename Work>
double peakMebibytesFor(Work work)
{
	const auto peak = [] {
		const QByteArray status = contentsOf("/proc/self/status");
		return std::strtod(status.constData() + status.indexOf("VmHWM:") + 6, nullptr) / 1024;
	};
	putFile("/proc/self/clear_refs", "5");
	const double before = peak();
	work();
	return peak() - before;
}

} // namespace quelvar::test

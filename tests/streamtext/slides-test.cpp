/*
 * Checks how a text is cut: a slideshow gets its trimmed lines without the blank ones, other text
 * loses only its closing line breaks, and blank input gives one empty slide.
 */
#include "streamtext/slides.hpp"

#include <gmock/gmock.h>

namespace quelvar::test {
namespace {

using testing::ElementsAre;

TEST(Slides, AreTheTrimmedLinesOfASlideshow)
{
	EXPECT_THAT(splitIntoSlides("  a \r\n\n\t b c\t", true), ElementsAre("a", "b c"));
	EXPECT_THAT(splitIntoSlides(" \r\n\t\n", true), ElementsAre(""));
}

TEST(Slides, AreOneTextWithItsInnerLineBreaksOtherwise)
{
	EXPECT_THAT(splitIntoSlides(" 流\n\n光 \r\n\n", false), ElementsAre(" 流\n\n光 "));
	EXPECT_THAT(splitIntoSlides("\n", false), ElementsAre(""));
}

} // namespace
} // namespace quelvar::test

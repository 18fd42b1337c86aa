/*
 * Checks the program's own version record, the parsing of published version text and the
 * comparison against it. It also checks how site and download addresses are built for a language
 * code. ParseVersionText yields four numbers or nothing. CompareWithPublished gives NoInfo
 * whenever either side has no numbers.
 */
#include "core/settings/version_info.h"

#include <gtest/gtest.h>

namespace curvella {
namespace {

TEST(VersionInfo, ProgramCarriesItsBuildVersionAndDate) {
  const TVersionInfo& info = TVersionInfo::Program();
  ASSERT_TRUE(info.Valid());
  // The version text is the four numbers joined with dots. The date is a ten-character text with
  // '-' after the first four characters.
  EXPECT_EQ(info.FileVersion(), info.ProductVersion());
  const auto& n = info.FileVersionNumbers()->n;
  EXPECT_EQ(info.FileVersion(), std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." +
                                    std::to_string(n[3]));
  ASSERT_EQ(info.FileDate().size(), 10u);
  EXPECT_EQ(info.FileDate()[4], '-');
}

TEST(VersionInfo, WithoutAVersionNothingIsCompared) {
  const TVersionInfo none("", "");
  EXPECT_FALSE(none.Valid());
  EXPECT_EQ(none.FileVersion(), "");
  // An empty record has no numbers, so even a well-formed published version compares as NoInfo.
  EXPECT_EQ(CompareWithPublished(none.FileVersionNumbers(), ParseVersionText("9.9.9.9")), TUpdateOutcome::NoInfo);
}

TEST(VersionInfo, PublishedTextIsFourNumbersOrNothing) {
  struct Case {
    const char* text;
    std::optional<std::array<int, 4>> want;
  } cases[] = {
      {"5.0.0.42", std::array{5, 0, 0, 42}},
      {"5.0.0.42\r\n", std::array{5, 0, 0, 42}},  // a line end is not a build 0
      {"  1.2.3.4\n", std::array{1, 2, 3, 4}},
      {"65535.0.0.0", std::array{65535, 0, 0, 0}},
      {"", std::nullopt},
      {"5.0.0", std::nullopt},
      {"5.0.0.42.1", std::nullopt},
      {"5.0..42", std::nullopt},
      {"5.0.0.42x", std::nullopt},
      {"-5.0.0.42", std::nullopt},
      {"+5.0.0.42", std::nullopt},
      {"5.0.0.65536", std::nullopt},
      {"5.0 .0.42", std::nullopt},
      {"<html><body>Not found</body></html>", std::nullopt},
  };
  // Surrounding whitespace and line ends are trimmed. Everything else must be four dot-separated
  // unsigned numbers from 0 to 65535, so 65536, a sign, an inner space, an empty field or trailing
  // text all fail.
  for (const Case& c : cases) {
    const auto got = ParseVersionText(c.text);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
    if (got) EXPECT_EQ(got->n, *c.want) << c.text;
  }
}

TEST(VersionInfo, FirstDifferingNumberDecides) {
  const auto own = ParseVersionText("5.0.0.41");
  EXPECT_EQ(CompareWithPublished(own, ParseVersionText("5.0.0.42")), TUpdateOutcome::Newer);
  EXPECT_EQ(CompareWithPublished(own, ParseVersionText("5.0.0.41")), TUpdateOutcome::NotNewer);
  EXPECT_EQ(CompareWithPublished(own, ParseVersionText("4.9.9.99")), TUpdateOutcome::NotNewer);
  EXPECT_EQ(CompareWithPublished(own, ParseVersionText("5.1.0.0")), TUpdateOutcome::Newer);
  EXPECT_EQ(CompareWithPublished(own, ParseVersionText("garbage")), TUpdateOutcome::NoInfo);
}

TEST(VersionInfo, RussianAddressesGoThroughRu) {
  // A trailing slash is dropped. Language code 1049 inserts /ru before any page path, and 1033
  // adds nothing.
  EXPECT_EQ(SiteAddress("https://example.org/", 1033), "https://example.org");
  EXPECT_EQ(SiteAddress("https://example.org", 1049), "https://example.org/ru");
  EXPECT_EQ(DownloadPageAddress("https://example.org", 1049), "https://example.org/ru/index.php?page=dload");
  EXPECT_EQ(DownloadPageAddress("https://example.org", 1033), "https://example.org/index.php?page=dload");
}

}  // namespace
}  // namespace curvella

/*
 * Turns promotion text from a server into records and into a title fit to show, and checks each
 * stage apart. ReadPromo is tried on single objects and tells a record, an absent record and
 * malformed text from one another. JsonHelper reads a whole array of the same records, and
 * PromoFetcher::CutTitle shortens a title by bytes without breaking a character. The tests share
 * no state and need no world.
 */
#include <gtest/gtest.h>

#include "game/ads/json_helper.h"
#include "game/ads/promo.h"
#include "game/ads/promo_fetcher.h"

namespace hw {
namespace {

TEST(PromoRecord, ReadsFieldsByNameIgnoringOthers) {
  Promo p;
  ASSERT_EQ(ReadPromo(R"({"extra":[1,2],"promo_link":"https://g.example/x","id":7,"promo_title":"Sky Race",
                          "promo_thumbnail":"https://g.example/t.png","active_game":"a","created_at":"c",
                          "updated_at":"u"})",
                      &p),
            PromoRead::Record);
  EXPECT_EQ(p.id, 7);
  EXPECT_EQ(p.promo_title, "Sky Race");
  EXPECT_EQ(p.promo_thumbnail, "https://g.example/t.png");
  EXPECT_EQ(p.promo_link, "https://g.example/x");
  EXPECT_EQ(p.active_game, "a");
  EXPECT_EQ(p.created_at, "c");
  EXPECT_EQ(p.updated_at, "u");
}

TEST(PromoRecord, TextsThatAreNotARecord) {
  struct Case {
    const char* text;
    PromoRead result;
  };
  // Types are strict: a number is no title and a quoted number is no id. The id must fit 32 bits,
  // so 4294967296 (two to the 32nd) is refused while -2147483648, the smallest such value, is
  // read.
  const Case cases[] = {
      {"{}", PromoRead::Record},                       // every field empty
      {R"({"promo_title":null})", PromoRead::Record},  // null reads as empty
      {"null", PromoRead::NoRecord},
      {"not json", PromoRead::Malformed},
      {"", PromoRead::Malformed},
      {"[{\"promo_title\":\"x\"}]", PromoRead::Malformed},
      {"\"a string\"", PromoRead::Malformed},
      {"42", PromoRead::Malformed},
      {R"({"promo_title":5})", PromoRead::Malformed},
      {R"({"id":"7"})", PromoRead::Malformed},
      {R"({"id":1.5})", PromoRead::Malformed},
      {R"({"id":4294967296})", PromoRead::Malformed},
      {R"({"id":-2147483648})", PromoRead::Record},
      {R"({"promo_link":{"a":1}})", PromoRead::Malformed},
      {R"({"promo_title":"x"} trailing)", PromoRead::Malformed},
  };
  for (const auto& c : cases) {
    Promo p;
    // A title set beforehand shows that a read which gives no record leaves the caller's Promo as
    // it was.
    p.promo_title = "kept";
    const PromoRead r = ReadPromo(c.text, &p);
    EXPECT_EQ(r, c.result) << c.text;
    if (r != PromoRead::Record) EXPECT_EQ(p.promo_title, "kept") << c.text;
  }
}

TEST(JsonHelper, ReadsAnArrayOfRecordsThroughTheWrapper) {
  auto records = JsonHelper::FromJson(R"([{"id":1,"promo_title":"a"},{"id":2},null])");
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 3u);
  EXPECT_EQ((*records)[0].promo_title, "a");
  EXPECT_EQ((*records)[1].id, 2);
  // A null element keeps its place in the array as a record with default fields, so later indexes
  // do not shift.
  EXPECT_EQ((*records)[2].id, 0);
  EXPECT_TRUE(JsonHelper::FromJson("[]")->empty());
  // One bad element refuses the whole array. The last two texts close a bracket or brace they
  // never opened, and must not become valid through whatever is put around them.
  for (const char* bad : {"{\"id\":1}", "[{\"id\":\"x\"}]", "nope", "[1,2]", "]", "1},\"x\":{"}) {
    EXPECT_FALSE(JsonHelper::FromJson(bad).has_value()) << bad;
  }
}

TEST(PromoRecord, ALongTitleIsCutAtACharacterWithAnEllipsis) {
  struct Case {
    std::string title;
    std::string shown;
  };
  const std::string ellipsis = "\u2026";
  const std::string ascii(60000, 'a');
  // Two-byte letters: the cut may not fall inside one.
  std::string turkish;
  for (int i = 0; i < 100; ++i) turkish += "\u015f";
  // The limit counts the title's bytes without the ellipsis, and a title of exactly the limit
  // stays whole. In the last case, with a limit of 120, the letters start at odd offsets and one
  // covers bytes 119 and 120, so the cut moves back to 119: the x and 59 letters.
  const Case cases[] = {
      {"Sky Race", "Sky Race"},
      {std::string(PromoFetcher::kTitleBytes, 'b'), std::string(PromoFetcher::kTitleBytes, 'b')},
      {ascii, std::string(PromoFetcher::kTitleBytes, 'a') + ellipsis},
      {"x" + turkish,
       "x" + turkish.substr(0, PromoFetcher::kTitleBytes - 2) + ellipsis},  // byte 120 is inside a letter
  };
  for (const Case& c : cases) {
    const std::string shown = PromoFetcher::CutTitle(c.title);
    EXPECT_EQ(shown, c.shown) << c.title.size();
    EXPECT_LE(shown.size(), PromoFetcher::kTitleBytes + ellipsis.size());
  }
}

}  // namespace
}  // namespace hw

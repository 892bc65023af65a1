/*
 * Feeds literal JSON texts to ReadPromo and JsonHelper::FromJson, with no network or world.
 * ReadPromo separates a record, a plain null and malformed text, and fills its output only for a
 * record. FromJson takes a whole array and gives no value if an element cannot be read.
 */
#include <gtest/gtest.h>

#include "game/ads/json_helper.h"
#include "game/ads/promo.h"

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
  // Values are not converted: "7" and 1.5 are refused as ids. An id must fit 32 signed bits, so
  // 4294967296 (2^32) is malformed while -2147483648, the lowest value, is read.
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
    // A marker that shows whether a refused text left the caller's record untouched.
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
  // A null element keeps its place as a default record, so indexes still match the array.
  EXPECT_EQ((*records)[2].id, 0);
  EXPECT_TRUE(JsonHelper::FromJson("[]")->empty());
  // The last two hold stray closing brackets, which must not pass by completing the text wrapped
  // around them.
  for (const char* bad : {"{\"id\":1}", "[{\"id\":\"x\"}]", "nope", "[1,2]", "]", "1},\"x\":{"}) {
    EXPECT_FALSE(JsonHelper::FromJson(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace hw

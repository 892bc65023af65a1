/*
 * Checks what UI graphics hand to the renderer, from a single image's mesh up to the batched draw
 * list, and how text labels follow the language and the player's text size. Each test builds a
 * fresh UiWorld with a canvas, hangs graphics on it, then asks for a mesh, a draw list or a layout
 * and compares numbers, so no pixels are read. The current language and the text size factor live
 * outside that world, so the label tests put them back when they finish.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/l10n/language_info.h"
#include "engine/l10n/localization.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace hw {
namespace {

// Adds up half the cross product of two edges for each index triple. Taking the absolute value
// makes winding irrelevant, and overlapping triangles count twice. An empty mesh gives 0, and a
// 100 by 50 quad gives 2500 + 2500 = 5000.
float MeshArea(const UiMesh& m) {
  float area = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(ImageFill, CoveredAreaFollowsTheFillAmount) {
  test::UiWorld w;
  Canvas* c = w.MakeCanvas("Canvas");
  RectTransformUI* r = w.MakeRect("I", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50});
  auto* img = r->gameObject()->AddComponent<UIImage>();
  img->type = ImageType::Filled;
  UiMesh m;
  // A radial fill sweeps an angle, so its area is a fixed share only at the quarters.
  struct Case {
    FillMethod method;
    float amount;
  } cases[] = {{FillMethod::Horizontal, 0}, {FillMethod::Horizontal, 0.3f}, {FillMethod::Horizontal, 1},
               {FillMethod::Vertical, 0.125f}, {FillMethod::Vertical, 0.9f}, {FillMethod::Radial360, 0},
               {FillMethod::Radial360, 0.25f}, {FillMethod::Radial360, 0.5f}, {FillMethod::Radial360, 0.75f},
               {FillMethod::Radial360, 1}};
  for (auto [method, amount] : cases) {
      img->fillMethod = method;
      img->fillAmount = amount;
      // The mesh is reused between cases, so quads left from the previous one must not count
      // towards this area.
      m.Clear();
      img->PopulateMesh(m);
      // The rectangle is 100 by 50, so a fill of 0.3 should cover 1500.
      EXPECT_NEAR(MeshArea(m), 5000 * amount, 1.0f) << static_cast<int>(method) << " " << amount;
    }
  // Horizontal from the right keeps the right edge.
  img->fillMethod = FillMethod::Horizontal;
  img->fillOrigin = 1;
  img->fillAmount = 0.25f;
  m.Clear();
  img->PopulateMesh(m);
  // A quarter of the width is 25, so the strip runs from 75 to 100 and its first vertex lies on
  // the left edge of that strip.
  EXPECT_FLOAT_EQ(m.vertices[0].position.x, 75);
  img->type = ImageType::Simple;  // fill only applies to filled images
  m.Clear();
  img->PopulateMesh(m);
  // fillAmount is still 0.25 here, so the full area proves that it is ignored.
  EXPECT_NEAR(MeshArea(m), 5000, 1e-3f);
}

TEST(ImageFill, PreserveAspectFitsTheSprite) {
  test::UiWorld w;
  Canvas* c = w.MakeCanvas("Canvas");
  RectTransformUI* r = w.MakeRect("I", c->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* img = r->gameObject()->AddComponent<UIImage>();
  img->sprite = Sprite::Circle(32);
  img->preserveAspect = true;
  UiRect d = img->DrawRect();
  EXPECT_FLOAT_EQ(d.width, 100);
  EXPECT_FLOAT_EQ(d.height, 100);
  // The square sprite is limited by the height of 100. Around the centred pivot the rectangle
  // spans -100 to 100, and the fitted picture spans -50 to 50.
  EXPECT_FLOAT_EQ(d.x, -50);
}

TEST(MeshEffects, OutlineDrawsFourCopiesUnderTheGraphic) {
  test::UiWorld w;
  Canvas* c = w.MakeCanvas("Canvas");
  RectTransformUI* r = w.MakeRect("I", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  auto* img = r->gameObject()->AddComponent<UIImage>();
  img->color = Color::Red();
  auto* o = r->gameObject()->AddComponent<Outline>();
  o->effectDistance = {2, 2};
  UiMesh m;
  img->BuildMesh(m);
  // Four copies and the original, at six indices a quad, make 30 indices. The original therefore
  // starts at index 24, and a wrong count must stop the test before that lookup.
  ASSERT_EQ(m.QuadCount(), 5);
  // The original quad comes last (drawn on top) and keeps its colour.
  EXPECT_EQ(m.vertices[m.indices[24]].color, Color::Red());
  EXPECT_EQ(m.vertices[m.indices[0]].color.r, 0.0f);
  EXPECT_FLOAT_EQ(m.vertices[m.indices[0]].position.x, 2.0f);
}

TEST(Batching, GroupAlphaAndTintReachTheVerticesAndFadedOutSkips) {
  test::UiWorld w;
  Canvas* c = w.MakeCanvas("Canvas");
  auto* g = c->gameObject()->AddComponent<CanvasGroup>();
  g->alpha = 0.5f;
  RectTransformUI* r = w.MakeRect("I", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {10, 10});
  auto* img = r->gameObject()->AddComponent<UIImage>();
  img->color = {1, 1, 1, 0.8f};
  UiBatcher b;
  UiDrawList list;
  b.Build(list);
  ASSERT_EQ(list.batches.size(), 1u);
  // The group's 0.5 multiplies the image's own 0.8.
  EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(list.vertices[0].position.x, 10);
  EXPECT_FLOAT_EQ(list.vertices[0].position.y, 20);
  g->alpha = 0;
  // The same list is passed again, so an empty result also shows that Build drops what the list
  // held before.
  b.Build(list);
  EXPECT_TRUE(list.batches.empty());
}

TEST(Batching, ASuspendedWorldDrawsOnlyTheCanvasesMarkedForIt) {
  test::UiWorld w;
  Canvas* game = w.MakeCanvas("Game", 10);
  Canvas* card = w.MakeCanvas("Card", 20);
  card->drawnWhileSuspended = true;
  // The two quads differ only in x, 10 for the game and 100 for the card, so the position tells
  // which one survived.
  for (Canvas* c : {game, card})
    w.MakeRect("I", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {c == card ? 100.0f : 10.0f, 0}, {10, 10})
        ->gameObject()
        ->AddComponent<UIImage>();
  UiBatcher b;
  UiDrawList list;
  b.Build(list);
  EXPECT_EQ(list.vertices.size(), 8u);  // both quads
  b.Build(list, /*suspendedOnly=*/true);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].position.x, 100);
}

// A name's place here is its word id: 0 is PLAY and 1 is SHOP.
constexpr std::array<std::string_view, 2> kNames = {"PLAY", "SHOP"};

TEST(TextLabel, BoundWordFollowsTheLanguageAndUnchangedTextIsNotLaidOutAgain) {
  auto& loc = l10n::Localization::Global();
  loc.SetIdentifierNames(kNames);
  ASSERT_TRUE(loc.LoadTableText("id\ten\tru\nPLAY\tPLAY\tИГРАТЬ\nSHOP\tSHOP\tМАГАЗИН\n", "test"));
  loc.SetCurrentLanguage(l10n::kEnglish);
  test::UiWorld w;
  Canvas* c = w.MakeCanvas("Canvas");
  RectTransformUI* r = w.MakeRect("T", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 40});
  // The label is added while its object is inactive, so the word id is already set when activation
  // fills in the text.
  r->gameObject()->SetActive(false);
  auto* t = r->gameObject()->AddComponent<Text>();
  t->wordId = 0;
  r->gameObject()->SetActive(true);
  EXPECT_EQ(t->text, "PLAY");
  loc.SetCurrentLanguage(l10n::kRussian);
  EXPECT_EQ(t->text, "ИГРАТЬ");
  t->Layout();
  t->Layout();
  EXPECT_EQ(t->LayoutCount(), 1);
  UiSystem::Current().SetScreenSize(1600, 1200);
  c->scaleFactor = 2;  // a new pixel size lays out again
  t->Layout();
  EXPECT_EQ(t->LayoutCount(), 2);
  t->SetWordId(-1);  // unbound: a language change leaves it alone
  loc.SetCurrentLanguage(l10n::kEnglish);
  EXPECT_EQ(t->text, "ИГРАТЬ");
  t->SetWordId(1);
  EXPECT_EQ(t->text, "SHOP");
  r->gameObject()->SetActive(false);
  loc.SetCurrentLanguage(l10n::kRussian);
  EXPECT_EQ(t->text, "SHOP") << "a disabled label is not subscribed";
  // The language changed while the label was off, so activation has to look the word up again.
  r->gameObject()->SetActive(true);
  EXPECT_EQ(t->text, "МАГАЗИН");
  loc.SetCurrentLanguage(l10n::kEnglish);
}

// The player's text size: labels grow by the factor where their rectangle has
// room, and step down towards the designed size where it has not.
TEST(TextLabel, TheTextSizeFactorGrowsLabelsThatStillFit) {
  test::UiWorld w;
  Canvas* c = w.MakeCanvas("Canvas");
  struct Case {
    const char* text;
    Vec2 size;
    bool wrap;
    float factor;
    float laid;  // the factor the label is laid out at
  };
  const Case cases[] = {
      {"OK", {300, 80}, true, 1.5f, 1.5f},  // plenty of room
      {"OK", {300, 80}, false, 1.25f, 1.25f},
      {"OK", {300, 10}, false, 1.5f, 1.0f},       // already taller than its rectangle: no taller
      {"SETTINGS", {0, 80}, false, 1.5f, 1.25f},  // 1.3 times its designed width: 1.5 is too wide
      {"SETTINGS", {0, 80}, true, 1.5f, 1.25f},   // wrapping: 1.5 would break it in two
      {"ONE TWO", {0, 80}, true, 1.5f, 1.25f},
      {"OK", {300, 80}, true, 1.0f, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // The factor is static and still holds the previous case's value. It must be 1 while the
    // designed size is measured.
    Text::SetSizeFactor(1.0f);
    RectTransformUI* r = w.MakeRect("T", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, k.size);
    auto* t = r->gameObject()->AddComponent<Text>();
    t->fontSize = 18;
    t->wrap = k.wrap && k.size.x > 0;  // measured on one line first when the width follows the text
    t->text = k.text;
    // A copy, so the designed measurements remain for comparison after the label is laid out at
    // another factor.
    text::TextLayout designed = t->Layout();
    Vec2 size = k.size;
    if (size.x == 0) {
      // Leaves room for 1.25 but not 1.5: a text 100 wide gets a rectangle of 130, where 125 fits
      // and 150 does not.
      size.x = 1.3f * designed.width;
      r->sizeDelta = size;
      t->wrap = k.wrap;
      designed = t->Layout();
    }
    // Taken after the set-up layouts, so only those caused by the new factor are counted.
    const int before = t->LayoutCount();
    Text::SetSizeFactor(k.factor);
    const text::TextLayout& l = t->Layout();
    // Setting 1 again changes nothing and costs no layout. Any other factor costs exactly one,
    // even when the label steps down from 1.5 to 1.25 or back to 1.
    const int laidOut = k.factor != 1.0f ? 1 : 0;
    EXPECT_EQ(t->LayoutCount(), before + laidOut) << "a new factor lays out again";
    EXPECT_FLOAT_EQ(t->LaidSizeFactor(), k.laid);
    // A text whose designed width already exceeds the rectangle may keep that width but not pass
    // it.
    EXPECT_LE(l.width, std::max(size.x, designed.width) + 0.5f) << "no wider than it fits";
    if (k.laid > 1.0f) EXPECT_GT(l.height, designed.height);
    t->Layout();
    EXPECT_EQ(t->LayoutCount(), before + laidOut) << "and only once";
  }
  Text::SetSizeFactor(0.5f);  // never below the designed size
  EXPECT_EQ(Text::SizeFactor(), 1.0f);
  // A failed EXPECT does not end the test, so this restores the factor whatever the check above
  // found.
  Text::SetSizeFactor(1.0f);
}

}  // namespace
}  // namespace hw

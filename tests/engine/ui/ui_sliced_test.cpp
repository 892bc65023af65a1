// Nine-slice images: borders keep their pixel size and texture share, the rest stretches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"
#include "ui_fixture.h"

namespace hw {
namespace {

float QuadArea(const UiMesh& m, int q) {
  const UiVertex* v = &m.vertices[static_cast<size_t>(q) * 4];
  return (v[2].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y);
}

float TotalArea(const UiMesh& m) {
  float a = 0;
  for (int q = 0; q < m.QuadCount(); ++q) a += QuadArea(m, q);
  return a;
}

struct SlicedImage {
  test::UiWorld w;
  UIImage* img = nullptr;
  explicit SlicedImage(Vec2 size, SpriteRef sprite = Sprite::RoundedRect(64, 64, 16)) {
    Canvas* c = w.MakeCanvas("Canvas");
    // Bottom-left pivot at the origin: local coordinates run 0..size.
    RectTransformUI* r = w.MakeRect("I", c->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, size);
    img = r->gameObject()->AddComponent<UIImage>();
    img->sprite = std::move(sprite);
    img->type = ImageType::Sliced;
  }
  UiMesh Mesh() {
    UiMesh m;
    img->PopulateMesh(m);
    return m;
  }
};

TEST(SlicedImage, RoundedSpriteCarriesItsRadiusAsBorder) {
  SpriteRef s = Sprite::RoundedRect(64, 48, 12);
  EXPECT_FLOAT_EQ(s->border.left, 12);
  EXPECT_FLOAT_EQ(s->border.bottom, 12);
  EXPECT_FLOAT_EQ(s->border.right, 12);
  EXPECT_FLOAT_EQ(s->border.top, 12);
  // The radius is capped at half the shorter side, and so is the border.
  EXPECT_FLOAT_EQ(Sprite::RoundedRect(20, 40, 30)->border.left, 10);
  EXPECT_TRUE(Sprite::Circle(32)->border.IsZero());
  EXPECT_TRUE(Sprite::White()->border.IsZero());
}

// Every vertex's texture coordinate, from its position: inside a border the
// texture advances one texel per pixel, in the middle it stretches.
TEST(SlicedImage, BordersKeepTheirPixelsAndTheMiddleStretches) {
  struct Case {
    Vec2 size;
  } cases[] = {{{300, 100}}, {{64, 64}}, {{33, 500}}};
  for (auto [size] : cases) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    SlicedImage s(size);
    UiMesh m = s.Mesh();
    ASSERT_EQ(m.QuadCount(), 9);
    EXPECT_NEAR(TotalArea(m), size.x * size.y, 1e-2f);
    for (const UiVertex& v : m.vertices) {
      float x = v.position.x, y = v.position.y;
      if (x <= 16) {
        EXPECT_NEAR(v.uv.x, x / 64, 1e-5f) << x;
      } else if (x >= size.x - 16) {
        EXPECT_NEAR(v.uv.x, 1 - (size.x - x) / 64, 1e-5f) << x;
      }
      // v = 0 is the texture's top row.
      if (y <= 16) {
        EXPECT_NEAR(v.uv.y, 1 - y / 64, 1e-5f) << y;
      } else if (y >= size.y - 16) {
        EXPECT_NEAR(v.uv.y, (size.y - y) / 64, 1e-5f) << y;
      }
    }
    // The centre quad samples exactly the sprite's middle.
    const UiVertex* c = &m.vertices[4 * 4];
    EXPECT_FLOAT_EQ(c[0].position.x, 16);
    EXPECT_FLOAT_EQ(c[2].position.x, size.x - 16);
    EXPECT_FLOAT_EQ(c[0].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(c[2].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(c[0].uv.y, 0.75f);
    EXPECT_FLOAT_EQ(c[2].uv.y, 0.25f);
  }
}

TEST(SlicedImage, RectSmallerThanTheBordersShrinksThemAndDropsTheMiddle) {
  SlicedImage s({20, 100});
  UiMesh m = s.Mesh();
  // The middle column has no width left: six quads, no slivers, nothing outside the rectangle.
  ASSERT_EQ(m.QuadCount(), 6);
  EXPECT_NEAR(TotalArea(m), 2000, 1e-2f);
  for (int q = 0; q < m.QuadCount(); ++q) EXPECT_GT(QuadArea(m, q), 0);
  for (const UiVertex& v : m.vertices) {
    EXPECT_GE(v.position.x, 0);
    EXPECT_LE(v.position.x, 20);
    // Both borders shrink by the same share and still show the whole corner.
    if (v.position.x == 10) {
      EXPECT_TRUE(v.uv.x == 0.25f || v.uv.x == 0.75f) << v.uv.x;
    }
  }
}

TEST(SlicedImage, HollowCentreAndBorderlessOrOversizedSprites) {
  {
    SlicedImage s({300, 100});
    s.img->fillCenter = false;
    UiMesh m = s.Mesh();
    EXPECT_EQ(m.QuadCount(), 8);
    EXPECT_NEAR(TotalArea(m), 300 * 100 - 268 * 68, 1e-2f);
  }
  {
    // No border: drawn as one stretched quad over the whole sprite.
    SlicedImage s({300, 100}, Sprite::Circle(32));
    UiMesh m = s.Mesh();
    ASSERT_EQ(m.QuadCount(), 1);
    EXPECT_FLOAT_EQ(m.vertices[2].uv.x, 1);
  }
  {
    // A border wider than the sprite is cut to what the sprite has.
    SpriteRef sp = Sprite::FromTexture(Texture::FromPixels(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)), "eight");
    sp->border = {6, 0, 6, 0};
    SlicedImage s({100, 50}, sp);
    UiMesh m = s.Mesh();
    for (const UiVertex& v : m.vertices) {
      EXPECT_GE(v.uv.x, 0);
      EXPECT_LE(v.uv.x, 1);
    }
    EXPECT_NEAR(TotalArea(m), 5000, 1e-2f);
  }
  {
    // Simple images stretch the same sprite as before.
    SlicedImage s({300, 100});
    s.img->type = ImageType::Simple;
    EXPECT_EQ(s.Mesh().QuadCount(), 1);
  }
}

}  // namespace
}  // namespace hw

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/image/image.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs the tests of this file in parallel processes.
    dir_ = fs::path(HW_TEST_BINARY_DIR) /
           (std::string("image_test_files_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ImageFiles, PngRoundTripKeepsEveryPixelAndRowOrder) {
  Image img(3, 2);
  img.SetPixel(0, 0, {1, 0, 0, 1});
  img.SetPixel(2, 0, {0, 1, 0, 0.5f});
  img.SetPixel(1, 1, {0, 0, 1, 0});
  std::string err;
  ASSERT_TRUE(WritePng(Path("a.png"), img, &err)) << err;
  EXPECT_FALSE(fs::exists(Path("a.png.tmp")));
  Image back;
  ASSERT_TRUE(ReadPng(Path("a.png"), &back, &err)) << err;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, img.pixels);
  EXPECT_EQ(back.GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(back.GetPixel(5, 5), Color::Clear());
}

TEST_F(ImageFiles, BrokenOrMissingFilesGiveAnErrorAndLeaveTheImageAlone) {
  {
    std::ofstream f(Path("junk.png"), std::ios::binary);
    f << "not a png at all";
  }
  // A real PNG cut short in the middle of its data.
  Image big(64, 64);
  for (size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(WritePng(Path("full.png"), big));
  auto size = fs::file_size(Path("full.png"));
  fs::copy_file(Path("full.png"), Path("cut.png"));
  fs::resize_file(Path("cut.png"), size / 2);

  for (const char* name : {"junk.png", "cut.png", "missing.png"}) {
    SCOPED_TRACE(name);
    Image keep(1, 1);
    keep.SetPixel(0, 0, Color::Red());
    std::string err;
    EXPECT_FALSE(ReadPng(Path(name), &keep, &err));
    EXPECT_NE(err.find(name), std::string::npos) << err;
    EXPECT_EQ(keep.width, 1);
    EXPECT_EQ(keep.GetPixel(0, 0), Color::Red());
  }
}

TEST_F(ImageFiles, FailedWriteKeepsTheOldFile) {
  Image good(2, 2);
  good.SetPixel(0, 0, Color::Red());
  ASSERT_TRUE(WritePng(Path("keep.png"), good));
  Image wrong;
  wrong.width = 4;
  wrong.height = 4;  // buffer left empty: refused
  std::string err;
  EXPECT_FALSE(WritePng(Path("keep.png"), wrong, &err));
  EXPECT_FALSE(err.empty());
  Image back;
  ASSERT_TRUE(ReadPng(Path("keep.png"), &back));
  EXPECT_EQ(back.pixels, good.pixels);
  EXPECT_FALSE(WritePng(Path("no/such/dir/x.png"), good, &err));
}

}  // namespace
}  // namespace hw

// The scene reader, the template reader and the build list, fed one document
// three ways: as a scene file, as a template a scene uses, and as build.json.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/register_types.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  fs::path content;
  std::unique_ptr<hw::World> world;

  Setup() {
    hw::Log::SetStderrEnabled(false);
    // A content folder of its own: the real templates, plus the document under test.
    content = fs::temp_directory_path() / ("hw-fuzz-scene-" + std::to_string(::getpid()));
    fs::remove_all(content);
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "templates");
    std::error_code ec;
    const fs::path real = hw::Paths::ContentDir();
    for (const auto& e : fs::directory_iterator(real / "templates", ec))
      fs::copy_file(e.path(), content / "templates" / e.path().filename(), ec);
    hw::Paths::SetContentDir(content.string());
    world = std::make_unique<hw::World>();
    hw::RegisterAllTypes();
  }
  ~Setup() {
    world.reset();
    std::error_code ec;
    fs::remove_all(content, ec);
  }
  void Write(const char* relative, std::string_view bytes) const {
    std::ofstream(content / relative, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

Setup& Get() {
  static Setup s;
  return s;
}

void BuildAndDiscard(const hw::Json& doc, const std::string& label) {
  hw::World& world = *Get().world;
  hw::Scene* scene = world.CreateScene("Fuzz");
  hw::BuildResult r = hw::SceneLoader::Build(doc, label, scene);
  if (r.ok) world.DiscardBuilt(r.roots);
  hw::fuzz::FuzzCheck(r.ok || !r.error.empty(), "a refused scene says why");
  hw::fuzz::FuzzCheck(scene->GetRootGameObjects().empty(), "nothing of a scene stays after it is discarded");
  world.UnloadSceneNow(scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& s = Get();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // As a scene file.
  hw::Json doc;
  std::string error;
  if (hw::SceneLoader::ParseJson(text, "Fuzz.json", doc, error)) BuildAndDiscard(doc, "Fuzz.json");
  else hw::fuzz::FuzzCheck(error.rfind("Fuzz.json: ", 0) == 0, "a parse error names the file");

  // As a template, used by a scene.
  hw::SceneLoader::ClearTemplateCache();
  s.Write("templates/Fuzz.json", text);
  BuildAndDiscard(hw::Json::parse(R"({"objects":[{"template":"Fuzz","name":"F"}]})"), "user.json");

  // As the build list.
  s.Write("scenes/build.json", text);
  hw::SceneManager::LoadBuildList(&error);
  for (const std::string& name : hw::SceneManager::BuildList())
    hw::fuzz::FuzzCheck(hw::Paths::IsSafeRelative(name), "build-list names stay inside the content folder");
  return 0;
}

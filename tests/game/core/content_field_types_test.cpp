// Every field of every component type the shipped content uses, given a value
// of each wrong type, ends in a clear error naming the file and the field (or
// is taken, where the field accepts that form) and never in an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/scene_loader.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// The first "fields" block of each component type in a document.
void CollectFields(const Json& j, std::map<std::string, std::set<std::string>>& out) {
  if (j.is_object()) {
    if (j.contains("type") && j["type"].is_string() && j.contains("fields") && j["fields"].is_object())
      for (auto it = j["fields"].begin(); it != j["fields"].end(); ++it)
        out[j["type"].get<std::string>()].insert(it.key());
    for (auto it = j.begin(); it != j.end(); ++it) CollectFields(it.value(), out);
  } else if (j.is_array()) {
    for (const Json& e : j) CollectFields(e, out);
  }
}

class ContentFieldTypes : public test::WorldTest {};

TEST_F(ContentFieldTypes, AWrongTypeInAnyShippedFieldIsAClearError) {
  RegisterAllTypes();
  std::map<std::string, std::set<std::string>> fields;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& e : fs::directory_iterator(fs::path(Paths::ContentDir()) / folder)) {
      if (e.path().extension() != ".json") continue;
      Json doc;
      std::string error;
      ASSERT_TRUE(SceneLoader::ReadJsonFile(e.path().string(), doc, error)) << error;
      CollectFields(doc, fields);
    }
  }
  ASSERT_GT(fields.size(), 20u) << "the shipped content names its component types";
  const Json wrong[] = {Json(5),           Json(-1e30),    Json("x"),  Json(nullptr),
                        Json::array(),     Json::object(), Json(true), Json::array({1, "a", nullptr}),
                        Json({{"ref", 5}})};
  Log::SetStderrEnabled(false);
  int refused = 0, tried = 0;
  for (const auto& [type, names] : fields) {
    for (const std::string& field : names) {
      for (const Json& value : wrong) {
        SCOPED_TRACE(type + "." + field + " = " + value.dump());
        Json doc = {{"objects",
                     Json::array({{{"name", "Probe"},
                                   {"components", Json::array({{{"type", type}, {"fields", {{field, value}}}}})}}})}};
        Scene* s = world->CreateScene("Types");
        BuildResult r;
        EXPECT_NO_THROW(r = SceneLoader::Build(doc, "Types.json", s));
        ++tried;
        if (r.ok) {
          world->DiscardBuilt(r.roots);
        } else {
          ++refused;
          EXPECT_NE(r.error.find("Types.json"), std::string::npos) << r.error;
          EXPECT_NE(r.error.find(type + "." + field), std::string::npos) << r.error;
        }
        world->UnloadSceneNow(s);
      }
    }
  }
  Log::SetStderrEnabled(true);
  EXPECT_GT(refused, tried / 2) << "most wrong types are refused";
}

}  // namespace
}  // namespace hw

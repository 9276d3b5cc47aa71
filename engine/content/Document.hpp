#pragma once
// Scene and layout documents: JSON lists of objects with their hierarchy, transforms and components.
//
//   {"objects": [
//     {"name": "Slime", "id": 1, "tag": "Player", "layer": 0, "active": true,
//      "position": [0, 1.5], "rotation": 15, "scale": [1, 1],
//      "components": [{"type": "puddle.SpriteRenderer", "id": 2, "enabled": true, "fields": {...}}],
//      "children": [...]},
//     {"layout": "SlimeLayout", "name": "Slime2", "position": [2, 0],
//      "overrides": [{"path": "Body", "component": "puddle.SpriteRenderer", "fields": {...}},
//                    {"path": "Body/Eyes", "active": false, "position": [0, 0.2], "scale": 0.9},
//                    {"path": "Body", "addComponents": [{"type": "Game.Wobble", "fields": {...}}]}]}
//   ]}
//
// References in fields are document ids (numbers) or paths from a root ("Slime/Body").
// Everything is built inactive, every field is read, and only then do the objects wake up, so
// Awake sees a complete document. Any error leaves nothing behind and names document, object and field.
// A layout that includes itself (directly, round a loop, or a scene naming itself) and layouts
// nested deeper than kMaxLayoutDepth are errors that name the chain of addresses.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

class Catalog;

class DocumentBuilder {
 public:
  static constexpr size_t kMaxLayoutDepth = 16;

  // `address` is the document's own catalog address (empty for a document built from code).
  DocumentBuilder(std::string documentName, Catalog* catalog, std::string address = {});
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;
  ~DocumentBuilder();

  // Builds every object of `document` (inactive) under `parent`, or as roots of `scene`.
  // Throws ContentException (after removing what it built) when anything is wrong.
  void Build(const Json& document, Scene* scene, SceneObject* parent);
  // Wakes the built roots that the document wants active.
  void Activate();
  // Removes everything built.
  void Abort();

  const std::vector<Ref<SceneObject>>& Roots() const { return roots_; }

 private:
  struct PendingRead {
    Ref<Object> target;
    const TypeInfo* type;
    const Json* fields;
    std::string objectPath;
    std::string component;
  };
  // Document roots stay inactive until Activate(); `desiredActive` receives the flag they will get.
  SceneObject* BuildObject(const Json& node, Scene* scene, SceneObject* parent, const std::string& parentPath,
                           bool isDocumentRoot, bool& desiredActive);
  SceneObject* BuildLayoutInstance(const Json& node, Scene* scene, SceneObject* parent, const std::string& parentPath,
                                   bool isDocumentRoot, bool& desiredActive);
  void AddComponents(const Json& components, SceneObject* object, const std::string& path);
  void ApplyTransform(const Json& node, SceneObject& object);
  Object* ResolveReference(const Json& ref);
  void ReadPending();

  std::string documentName_;
  Catalog* catalog_;
  ReadContext ctx_;
  std::unordered_map<long long, Ref<Object>> ids_;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<bool> rootActive_;
  std::vector<PendingRead> pending_;
  std::vector<std::unique_ptr<DocumentBuilder>> nested_;
  std::vector<std::string> chain_;  // addresses from the outermost document down to this one
  std::vector<Json> ownedOverrides_;
};

// The scene tree with every component's bound fields, for automation dumps and debugging.
Json DumpScenes();
Json DumpObject(const SceneObject& object);

}  // namespace puddle

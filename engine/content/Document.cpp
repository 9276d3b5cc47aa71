/*
 * Turns a parsed scene or layout document into scene objects, and dumps live scenes back to JSON.
 * Building takes two passes: the first creates objects, transforms and components under roots that
 * start inactive and queues the component fields; the second reads that queue, once the ids and
 * roots that references may name are known. A layout instance gets a nested builder with its own
 * ids, roots and queue, and the outer builder then puts the instance's changes on top. Errors
 * gather in the builder's context and are thrown after each pass, and a failed build destroys the
 * roots it recorded. Activate belongs after a successful Build.
 */
#include "engine/content/Document.hpp"

#include <algorithm>

#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace puddle {

namespace {
// Joins the addresses outermost first, so the chain S, A, S reads "S -> A -> S".
std::string ChainText(const std::vector<std::string>& chain) {
  std::string text;
  for (const auto& address : chain) text += (text.empty() ? "" : " -> ") + address;
  return text;
}
}  // namespace

// The callbacks capture this, so the builder must not move while they can be called; the deleted
// copy operations see to that. Without a catalog loadAsset stays unset, which the asset reference
// codec reports as an error. An empty address stays out of the chain, so such a document does not
// count towards the layout depth.
DocumentBuilder::DocumentBuilder(std::string documentName, Catalog* catalog, std::string address)
    : documentName_(std::move(documentName)), catalog_(catalog) {
  if (!address.empty()) chain_.push_back(std::move(address));
  ctx_.document = documentName_;
  ctx_.resolveReference = [this](const Json& ref) { return ResolveReference(ref); };
  if (catalog_) ctx_.loadAsset = [this](const std::string& assetAddress) { return catalog_->LoadAssetObject(assetAddress); };
}

DocumentBuilder::~DocumentBuilder() = default;

// The document must stay alive until Build returns, because the queued reads point into it. The
// catch also covers exceptions thrown by the JSON library, not just the collected errors.
void DocumentBuilder::Build(const Json& document, Scene* scene, SceneObject* parent) {
  try {
    if (!document.is_object()) {
      ctx_.Error("a document must be a JSON object");
      ctx_.ThrowIfErrors();
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
      ctx_.Error("the document has no \"objects\" list");
      ctx_.ThrowIfErrors();
    }
    for (const Json& node : *objects) {
      bool active = true;
      // A null root means an error was already recorded, so skipping it still ends in the throw
      // after the loop.
      SceneObject* root = BuildObject(node, scene, parent, parent ? parent->Path() : "", true, active);
      if (!root) continue;
      roots_.push_back(root->AsRef());
      rootActive_.push_back(active);
    }
    ctx_.ThrowIfErrors();
    // Must follow the loop: a field may refer to an id or a root that comes later in the document.
    ReadPending();
    ctx_.ThrowIfErrors();
  } catch (...) {
    Abort();
    throw;
  }
}

// roots_ and rootActive_ run in parallel, index by index, so they must be filled and cleared
// together.
void DocumentBuilder::Activate() {
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (SceneObject* r = roots_[i].Get()) r->SetActive(rootActive_[i]);
  }
}

// Clearing both lists makes a second call do nothing. The outer builder also calls this on a
// nested one that built without errors but has the wrong number of roots.
void DocumentBuilder::Abort() {
  for (auto& r : roots_) {
    if (SceneObject* o = r.Get()) Engine::Current().DestroyNow(o);
  }
  roots_.clear();
  rootActive_.clear();
}

// Creates the object, then its components, then its children, depth first. A bad tag, layer or id
// only records an error and the walk goes on, so one load can report several problems.
SceneObject* DocumentBuilder::BuildObject(const Json& node, Scene* scene, SceneObject* parent, const std::string& parentPath,
                                          bool isDocumentRoot, bool& desiredActive) {
  if (!node.is_object()) {
    ctx_.objectPath = parentPath;
    ctx_.component.clear();
    ctx_.field.clear();
    ctx_.Error("an object must be a JSON object");
    return nullptr;
  }
  if (node.contains("layout")) return BuildLayoutInstance(node, scene, parent, parentPath, isDocumentRoot, desiredActive);

  std::string name = node.value("name", std::string("Object"));
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx_.objectPath = path;
  ctx_.component.clear();
  ctx_.field.clear();

  // Roots start inactive so that nothing wakes before the whole document is read.
  bool active = !node.contains("active") || (node["active"].is_boolean() && node["active"].get<bool>());
  if (node.contains("active") && !node["active"].is_boolean()) ctx_.Error("\"active\" must be true or false");
  desiredActive = active;
  Ref<SceneObject> objRef;
  // Both calls create the object inactive. A child whose flag is false simply stays that way,
  // while a document root hands its flag back through desiredActive.
  if (parent) objRef = SceneObject::CreateInactive(name, parent->AsRef());
  else objRef = SceneObject::CreateRoot(name, *scene, false);
  SceneObject* obj = objRef.Get();
  if (!isDocumentRoot && active) obj->SetActive(true);  // still asleep: the document root holds it

  if (node.contains("tag")) {
    if (node["tag"].is_string()) obj->SetTag(node["tag"].get<std::string>());
    else ctx_.Error("\"tag\" must be a string");
  }
  if (node.contains("layer")) {
    // 1.5 is not an integer and 3000000000 does not fit an int; both end in the error below.
    auto layer = node["layer"].is_number_integer() ? JsonNumberAs<int>(node["layer"]) : std::nullopt;
    if (layer) obj->SetLayer(*layer);
    else ctx_.Error("\"layer\" must be an integer in range");
  }
  ApplyTransform(node, *obj);
  if (node.contains("id")) {
    if (node["id"].is_number_integer()) {
      long long id = node["id"].get<long long>();
      // Objects and components share one id table, so an object and a component cannot both be 1.
      // A repeat overwrites the entry, but the recorded error makes Build throw before references
      // are looked up.
      if (ids_.count(id)) ctx_.Error("id " + std::to_string(id) + " is used twice");
      ids_[id] = Ref<Object>(obj);
    } else {
      ctx_.Error("\"id\" must be an integer");
    }
  }

  if (node.contains("components")) AddComponents(node["components"], obj, path);

  if (node.contains("children")) {
    const Json& children = node["children"];
    if (!children.is_array()) {
      ctx_.objectPath = path;
      ctx_.Error("\"children\" must be a list");
    } else {
      for (const Json& child : children) {
        // The result is dropped: a child sets its own state while it is built, and only roots wait
        // for Activate.
        bool childActive = true;
        BuildObject(child, scene, obj, path, false, childActive);
      }
    }
  }
  return obj;
}

// The nested build reads the layout's own fields first; the instance's name, transform and
// overrides come after it, so they win. Null is returned only with an error recorded.
SceneObject* DocumentBuilder::BuildLayoutInstance(const Json& node, Scene* scene, SceneObject* parent,
                                                  const std::string& parentPath, bool isDocumentRoot, bool& desiredActive) {
  ctx_.objectPath = parentPath;
  ctx_.component.clear();
  ctx_.field.clear();
  if (!node["layout"].is_string()) {
    ctx_.Error("\"layout\" must be a layout address");
    return nullptr;
  }
  std::string address = node["layout"].get<std::string>();
  if (!catalog_) {
    ctx_.Error("layout '" + address + "' cannot be loaded without a catalog");
    return nullptr;
  }
  // Each level of layouts is a level of calls: a loop would never end, a long chain overflows.
  std::vector<std::string> chain = chain_;
  chain.push_back(address);
  // Searches chain_, which does not hold the new address yet. If S includes A and A includes S,
  // the builder of A has the chain S, A and reports "S -> A -> S".
  if (std::find(chain_.begin(), chain_.end(), address) != chain_.end()) {
    ctx_.Error("layout '" + address + "' includes itself: " + ChainText(chain));
    return nullptr;
  }
  // Sixteen addresses pass and a seventeenth fails. The outermost document counts if it has an
  // address, which leaves room for fifteen layouts below it.
  if (chain.size() > kMaxLayoutDepth) {
    ctx_.Error("layouts nest deeper than " + std::to_string(kMaxLayoutDepth) + ": " + ChainText(chain));
    return nullptr;
  }
  const Json* layout = nullptr;
  try {
    layout = &catalog_->DocumentOf(address);
  } catch (const std::exception& e) {
    ctx_.Error(e.what());
    return nullptr;
  }
  auto nested = std::make_unique<DocumentBuilder>(address, catalog_);
  nested->chain_ = std::move(chain);
  try {
    // Under a parent it stays asleep because the parent is; as a root it is built inactive.
    nested->Build(*layout, scene, parent);
  } catch (const std::exception& e) {
    // The nested Build has already aborted itself, so only its message is passed on.
    ctx_.Error(std::string("layout '") + address + "': " + e.what());
    return nullptr;
  }
  // No root fails as well as two, since the instance's name, transform and overrides need one
  // target. The nested build succeeded here, so its objects must be removed explicitly.
  if (nested->Roots().size() != 1) {
    ctx_.Error("layout '" + address + "' must have exactly one root object");
    nested->Abort();
    return nullptr;
  }
  SceneObject* root = nested->Roots().front().Get();
  // The instance's own flag wins over the layout root's.
  desiredActive = nested->rootActive_.front();
  if (node.contains("active") && node["active"].is_boolean()) desiredActive = node["active"].get<bool>();
  // Below a document root it may take its flag now (the root keeps it asleep); a root waits.
  if (!isDocumentRoot) root->SetActive(desiredActive);
  // Renaming comes after the nested build, so paths inside the layout still start with the
  // layout's own root name. If a top-level instance renames Slime to Slime2, the layout's fields
  // say "Slime/Body" and the outer document's say "Slime2/Body".
  if (node.contains("name") && node["name"].is_string()) root->SetName(node["name"].get<std::string>());
  std::string path = parentPath.empty() ? root->Name() : parentPath + "/" + root->Name();
  ctx_.objectPath = path;
  // Transform given in the instance replaces the layout's root transform.
  ApplyTransform(node, *root);
  if (node.contains("id") && node["id"].is_number_integer()) ids_[node["id"].get<long long>()] = Ref<Object>(root);

  if (node.contains("overrides")) {
    const Json& overrides = node["overrides"];
    if (!overrides.is_array()) ctx_.Error("\"overrides\" must be a list");
    else {
      for (const Json& o : overrides) {
        std::string sub = o.value("path", std::string());
        // The path leaves out the root's name: "Body", not "Slime/Body". An empty or absent path
        // means the root itself.
        SceneObject* target = sub.empty() ? root : root->Find(sub);
        ctx_.objectPath = sub.empty() ? path : path + "/" + sub;
        ctx_.component.clear();
        if (!target) {
          ctx_.Error("override names no object of layout '" + address + "'");
          continue;
        }
        if (o.contains("active") && o["active"].is_boolean()) target->SetActive(o["active"].get<bool>());
        // A transform given in an override replaces that object's transform in the layout.
        ApplyTransform(o, *target);
        // Components the instance has on top of its layout's.
        if (o.contains("addComponents")) {
          AddComponents(o["addComponents"], target, ctx_.objectPath);
          ctx_.component.clear();
        }
        if (!o.contains("component")) continue;
        std::string typeName = o["component"].is_string() ? o["component"].get<std::string>() : "";
        ctx_.component = typeName;
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        Component* comp = nullptr;
        if (type) {
          for (const auto& c : target->Components()) {
            const Component& candidate = *c;
            // Only the exact runtime type matches, so a component of a derived class is not found
            // under its base's name. Of two components with the same type, the first is taken.
            if (std::type_index(typeid(candidate)) == type->type) {
              comp = c.get();
              break;
            }
          }
        }
        if (!comp) {
          ctx_.Error("override names a component the object does not have");
          continue;
        }
        // Read in this builder's second pass, so references in these fields are looked up among
        // this document's ids and roots, not the layout's.
        if (o.contains("fields")) pending_.push_back({Ref<Object>(comp), type, &o["fields"], ctx_.objectPath, typeName});
      }
    }
  }
  nested_.push_back(std::move(nested));
  return root;
}

// Serves an object's own list and the addComponents of an override. A bad entry is reported and
// passed over, so the rest are still checked.
void DocumentBuilder::AddComponents(const Json& comps, SceneObject* obj, const std::string& path) {
  ctx_.objectPath = path;
  if (!comps.is_array()) {
    ctx_.Error("\"components\" must be a list");
    return;
  }
  for (const Json& c : comps) {
    ctx_.objectPath = path;
    ctx_.field.clear();
    ctx_.component.clear();
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx_.Error("a component needs a \"type\" name");
      continue;
    }
    std::string typeName = c["type"].get<std::string>();
    ctx_.component = typeName;
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component || !type->makeComponent) {
      ctx_.Error("unknown component type");
      continue;
    }
    std::unique_ptr<Component> made = type->makeComponent();
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean()) made->SetEnabled(c["enabled"].get<bool>());
      else ctx_.Error("\"enabled\" must be true or false");
    }
    Component* comp = obj->AddComponentInstance(std::move(made));
    if (c.contains("id")) {
      if (c["id"].is_number_integer()) {
        long long id = c["id"].get<long long>();
        if (ids_.count(id)) ctx_.Error("id " + std::to_string(id) + " is used twice");
        ids_[id] = Ref<Object>(comp);
      } else {
        ctx_.Error("\"id\" must be an integer");
      }
    }
    // Queues a pointer to the JSON, not a copy.
    if (c.contains("fields")) pending_.push_back({Ref<Object>(comp), type, &c["fields"], path, typeName});
  }
}

// Keys that are absent change nothing, so an override with only a position keeps the layout's
// rotation and scale. A key that is present replaces the whole vector: position [0, 0.2] also sets
// z to 0.
void DocumentBuilder::ApplyTransform(const Json& node, SceneObject& object) {
  ReadContext& ctx = ctx_;
  if (node.contains("position")) {
    Vector3 p;
    ctx.field = "position";
    FieldCodec<Vector3>::Read(node["position"], p, ctx);
    object.SetLocalPosition(p);
  }
  if (node.contains("rotation")) {
    ctx.field = "rotation";
    const Json& r = node["rotation"];
    // A single number turns the object about z: 15 becomes (0, 0, 15).
    if (r.is_number()) object.SetLocalEulerAngles({0, 0, r.get<float>()});
    else {
      Vector3 e;
      FieldCodec<Vector3>::Read(r, e, ctx);
      object.SetLocalEulerAngles(e);
    }
  }
  if (node.contains("scale")) {
    ctx.field = "scale";
    const Json& s = node["scale"];
    if (s.is_number()) object.SetLocalScale({s.get<float>(), s.get<float>(), 1});
    else {
      Vector3 v{1, 1, 1};
      FieldCodec<Vector3>::Read(s, v, ctx);
      // The codec gives a missing third value 0, which would flatten the object; [2, 3] has to
      // become (2, 3, 1).
      if (s.is_array() && s.size() == 2) v.z = 1;
      object.SetLocalScale(v);
    }
  }
  ctx.field.clear();
}

// Returns null for an unknown id or path and records no error itself. Ids inside a nested layout
// are held by its own builder and are not found here.
Object* DocumentBuilder::ResolveReference(const Json& ref) {
  if (ref.is_number_integer()) {
    auto it = ids_.find(ref.get<long long>());
    return it == ids_.end() ? nullptr : it->second.Get();
  }
  if (ref.is_string()) {
    std::string path = ref.get<std::string>();
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& r : roots_) {
      SceneObject* root = r.Get();
      // Root names may repeat, so a path that fails under one root is tried under the next; a bare
      // name returns the first match.
      if (!root || root->Name() != head) continue;
      if (slash == std::string::npos) return root;
      if (SceneObject* found = root->Find(std::string_view(path).substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

// The context names are set anew for each entry, since they still hold whatever the first pass
// touched last.
void DocumentBuilder::ReadPending() {
  for (const PendingRead& p : pending_) {
    Object* target = p.target.Get();
    if (!target) continue;
    ctx_.objectPath = p.objectPath;
    ctx_.component = p.component;
    ctx_.field.clear();
    ReadFields(*p.type, p.type->erase(target), *p.fields, ctx_);
  }
  pending_.clear();
}

namespace {
// An asset is written as its address and an object as its path. A component becomes an object and
// type pair, a form that ResolveReference does not take, so a dump is for reading rather than
// loading.
WriteContext DumpContext() {
  WriteContext ctx;
  ctx.writeReference = [](const Object* o) -> Json {
    if (!o) return nullptr;
    if (auto* a = dynamic_cast<const Asset*>(o)) return a->Address();
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->Path();
    if (auto* c = dynamic_cast<const Component*>(o)) {
      return Json{{"object", c->Owner().Path()}, {"type", TypeRegistry::Instance().NameOf(*c)}};
    }
    return nullptr;
  };
  return ctx;
}
}  // namespace

Json DumpObject(const SceneObject& object) {
  WriteContext ctx = DumpContext();
  Json o = Json::object();
  o["name"] = object.Name();
  o["active"] = object.ActiveSelf();
  // Differs from the flag above when an ancestor is inactive: a child can have active true and
  // still be false here.
  o["activeInHierarchy"] = object.ActiveInHierarchy();
  if (object.Tag() != "Untagged") o["tag"] = object.Tag();
  if (object.Layer() != 0) o["layer"] = object.Layer();
  Vector3 p = object.LocalPosition(), r = object.LocalEulerAngles(), s = object.LocalScale();
  o["position"] = Json::array({p.x, p.y, p.z});
  o["rotation"] = Json::array({r.x, r.y, r.z});
  o["scale"] = Json::array({s.x, s.y, s.z});
  Json comps = Json::array();
  for (const auto& c : object.Components()) {
    Json cj = Json::object();
    cj["type"] = TypeRegistry::Instance().NameOf(*c);
    cj["enabled"] = c->Enabled();
    // A component without type information is still listed, but has no "fields" key.
    if (const TypeInfo* info = TypeRegistry::Instance().FindFor(*c)) {
      cj["fields"] = WriteFields(*info, info->erase(c.get()), ctx);
    }
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  Json children = Json::array();
  for (const auto& child : object.Children()) children.push_back(DumpObject(*child));
  o["children"] = std::move(children);
  return o;
}

Json DumpScenes() {
  Engine& engine = Engine::Current();
  Json scenes = Json::array();
  auto dumpScene = [&](Scene* s) {
    Json sj = Json::object();
    sj["name"] = s->Name();
    sj["active"] = engine.ActiveScene() == s;
    Json objs = Json::array();
    for (SceneObject* r : s->GetRootObjects()) objs.push_back(DumpObject(*r));
    sj["objects"] = std::move(objs);
    scenes.push_back(std::move(sj));
  };
  for (Scene* s : engine.Scenes()) dumpScene(s);
  // The persistent scene is dumped last, and only if it can be found by name.
  if (engine.FindScene("DontDestroyOnLoad")) dumpScene(&engine.PersistentScene());
  return Json{{"frame", Time::FrameCount()}, {"scenes", std::move(scenes)}};
}

}  // namespace puddle

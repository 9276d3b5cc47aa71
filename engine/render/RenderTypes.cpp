/*
 * Connects rendering to the rest of the engine: it binds component fields to document names, loads
 * atlases and single pictures for the catalog, and installs the screenshot hook. Loading has two
 * halves. A prepare function reads and decodes files and may run on a worker, and a finish
 * function builds the texture and sprites from what was prepared. The Register and Install
 * functions make all this known and have to run before documents or addresses that need it are
 * used.
 */
#include "engine/render/RenderTypes.hpp"

#include <fstream>
#include <sstream>

#include "engine/automation/AutomationHooks.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/FileBytes.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderCodecs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace puddle {

// The strings are the names used outside C++, apart from the member names. Renaming a member is
// harmless to documents, but changing a string stops it matching those already written.
void Camera::Bind(Binder<Camera>& b) {
  b.Field("orthographicSize", &Camera::orthographicSize);
  b.Field("backgroundColor", &Camera::backgroundColor);
  b.Field("clearFlags", &Camera::clearFlags);
  b.Field("depth", &Camera::depth);
  b.Field("rect", &Camera::rect);
  b.Field("cullingMask", &Camera::cullingMask);
  b.Field("nearClipPlane", &Camera::nearClipPlane);
  b.Field("farClipPlane", &Camera::farClipPlane);
}

void SpriteRenderer::Bind(Binder<SpriteRenderer>& b) {
  SortedRenderer::BindBase(b);
  b.Field("sprite", &SpriteRenderer::sprite);
  b.Field("color", &SpriteRenderer::color);
  b.Field("flipX", &SpriteRenderer::flipX);
  b.Field("flipY", &SpriteRenderer::flipY);
  b.Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

void SpriteMask::Bind(Binder<SpriteMask>& b) {
  b.Field("sprite", &SpriteMask::sprite);
  b.Field("alphaCutoff", &SpriteMask::alphaCutoff);
}

void ParticleBurst::Bind(Binder<ParticleBurst>& b) {
  b.Field("time", &ParticleBurst::time);
  b.Field("count", &ParticleBurst::count);
  b.Field("cycles", &ParticleBurst::cycles);
  b.Field("interval", &ParticleBurst::interval);
}

void ParticleSystem::MainModule::Bind(Binder<MainModule>& b) {
  b.Field("duration", &MainModule::duration);
  b.Field("loop", &MainModule::loop);
  b.Field("startDelay", &MainModule::startDelay);
  b.Field("startLifetime", &MainModule::startLifetime);
  b.Field("startSpeed", &MainModule::startSpeed);
  b.Field("startSize", &MainModule::startSize);
  b.Field("startRotation", &MainModule::startRotation);
  b.Field("startColor", &MainModule::startColor);
  b.Field("gravityModifier", &MainModule::gravityModifier);
  b.Field("simulationSpace", &MainModule::simulationSpace);
  b.Field("playOnAwake", &MainModule::playOnAwake);
  b.Field("maxParticles", &MainModule::maxParticles);
  b.Field("stopAction", &MainModule::stopAction);
}

void ParticleSystem::EmissionModule::Bind(Binder<EmissionModule>& b) {
  b.Field("enabled", &EmissionModule::enabled);
  b.Field("rateOverTime", &EmissionModule::rateOverTime);
  b.Field("bursts", &EmissionModule::bursts);
}

void ParticleSystem::ShapeModule::Bind(Binder<ShapeModule>& b) {
  b.Field("enabled", &ShapeModule::enabled);
  b.Field("shape", &ShapeModule::shape);
  b.Field("radius", &ShapeModule::radius);
  b.Field("angle", &ShapeModule::angle);
  b.Field("arc", &ShapeModule::arc);
}

void ParticleSystem::ColorOverLifetimeModule::Bind(Binder<ColorOverLifetimeModule>& b) {
  b.Field("enabled", &ColorOverLifetimeModule::enabled);
  b.Field("color", &ColorOverLifetimeModule::color);
}

void ParticleSystem::SizeOverLifetimeModule::Bind(Binder<SizeOverLifetimeModule>& b) {
  b.Field("enabled", &SizeOverLifetimeModule::enabled);
  b.Field("start", &SizeOverLifetimeModule::start);
  b.Field("end", &SizeOverLifetimeModule::end);
}

// Each module is bound as one field and brings its own Bind, so its settings nest under names such
// as "main" or "emission". The methods listed last can be called by name.
void ParticleSystem::Bind(Binder<ParticleSystem>& b) {
  SortedRenderer::BindBase(b);
  b.Field("main", &ParticleSystem::main);
  b.Field("emission", &ParticleSystem::emission);
  b.Field("shape", &ParticleSystem::shape);
  b.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  b.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  b.Field("sprite", &ParticleSystem::sprite);
  b.Field("randomSeed", &ParticleSystem::randomSeed);
  b.Method("Play", &ParticleSystem::Play);
  b.Method("Clear", &ParticleSystem::Clear);
  b.Method("Emit", &ParticleSystem::Emit);
}

void RegisterRenderTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.RegisterComponent<Camera>("puddle.Camera");
  r.RegisterComponent<SpriteRenderer>("puddle.SpriteRenderer");
  r.RegisterComponent<SpriteMask>("puddle.SpriteMask");
  r.RegisterComponent<ParticleSystem>("puddle.ParticleSystem");
}

namespace {

// Failing to open and failing to parse both come out as a ContentException that starts with or
// contains the path, so the message tells which atlas is at fault.
Json ReadAtlasJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ContentException("Cannot read '" + file.string() + "'.");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return ParseJsonText(ss.str());
  } catch (const std::exception& e) {
    throw ContentException(file.string() + ": " + e.what());
  }
}

// Cuts the whole double suffix, where path.stem() would leave "ui.atlas" for "ui.atlas.json"; here
// the result is "ui". Only the length is checked, not the ending, so the caller must pass an atlas
// file.
std::string AtlasStem(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  const std::string suffix = ".atlas.json";
  return name.size() > suffix.size() ? name.substr(0, name.size() - suffix.size()) : name;
}

// Reads and decodes a picture straight into the drawing form (a big atlas is never held twice).
// Thread-safe: preparations call it on workers.
RasterTexture DecodeTextureFile(const std::filesystem::path& path, const std::string& address) {
  if (!std::filesystem::is_regular_file(path))
    throw CatalogException(address, "Texture '" + address + "' is missing: no file '" + path.string() + "'.");
  try {
    auto bytes = ReadFileBytes(path);
    // Thrown as an ImageException so that the handler below gives it the same form as a decoding
    // failure: a CatalogException carrying the address.
    if (!bytes) throw ImageException("Picture file '" + path.string() + "' cannot be opened.");
    return RasterTexture::FromStraight(DecodeBitmap(*bytes, path.string()));
  } catch (const ImageException& e) {
    throw CatalogException(address, "Texture '" + address + "': " + e.what());
  }
}

// A loaded texture reads its file again when it is used after its texels were given back.
std::unique_ptr<Texture> MakeTexture(RasterTexture drawn, const std::filesystem::path& file, const std::string& address) {
  auto texture = std::make_unique<Texture>(std::move(drawn));
  texture->SetAddress(address);
  // The path and address are captured by value because the texture keeps this function long after
  // the call has returned.
  texture->SetTexelSource([file, address] { return DecodeTextureFile(file, address); });
  return texture;
}

// What the prepare half hands to the finish half. The parsed document travels along, so the file
// is not read a second time.
struct PreparedAtlas {
  Json doc;
  float pixelsPerUnit = 100;
  RasterTexture drawn;
};

// Does the slow work and checks the overall shape of the document, but creates no assets. The
// entries of the sprite list are left to FinishAtlas, so a bad sprite is reported only there.
Catalog::Prepared PrepareAtlas(const CatalogEntry& entry) {
  auto atlas = std::make_shared<PreparedAtlas>();
  atlas->doc = ReadAtlasJson(entry.path);
  const Json& doc = atlas->doc;
  const std::string where = entry.path.string();
  if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() || !doc.contains("sprites") ||
      !doc["sprites"].is_array())
    throw CatalogException(entry.address, where + ": an atlas needs \"texture\" and a list of \"sprites\".");
  atlas->pixelsPerUnit = doc.value("pixelsPerUnit", 100.0f);
  // Written as a negated comparison so that a NaN is refused as well, which a test for <= 0 would
  // let through.
  if (!(atlas->pixelsPerUnit > 0)) throw CatalogException(entry.address, where + ": \"pixelsPerUnit\" must be positive.");
  try {
    atlas->drawn =
        DecodeTextureFile(entry.path.parent_path() / doc["texture"].get<std::string>(), AtlasStem(entry.path) + ".atlas");
  } catch (const CatalogException& e) {
    // Name what was asked for: the sprite, not only the atlas behind it.
    throw CatalogException(entry.address, "Sprite '" + entry.address + "': " + e.what());
  }
  return atlas;
}

// Moves the decoded pixels out of the prepared atlas, so one preparation can be finished only
// once. The result holds the texture first and then the sprites in document order. One bad sprite
// throws and the whole atlas fails, with nothing returned.
std::vector<std::unique_ptr<Asset>> FinishAtlas(const CatalogEntry& entry, const Catalog::Prepared& prepared, Catalog&) {
  auto& atlas = *static_cast<PreparedAtlas*>(prepared.get());
  const Json& doc = atlas.doc;
  const std::string where = entry.path.string();
  const float ppu = atlas.pixelsPerUnit;
  std::vector<std::unique_ptr<Asset>> out;
  std::unique_ptr<Texture> texture = MakeTexture(
      std::move(atlas.drawn), entry.path.parent_path() / doc["texture"].get<std::string>(), AtlasStem(entry.path) + ".atlas");
  if (doc.value("filter", std::string("bilinear")) == "point") texture->SetFilterMode(FilterMode::Point);
  // Taken before the owner moves into the list. Moving a unique_ptr leaves the texture at its
  // address, so the reference stays good for the sprites below.
  Ref<Texture> textureRef(texture.get());
  out.push_back(std::move(texture));
  for (const Json& s : doc["sprites"]) {
    // Declared outside the try block so that the handler can name the sprite; it is empty there
    // when the entry has no name.
    std::string name = s.value("name", std::string());
    try {
      if (name.empty()) throw ContentException("a sprite without a name");
      // A missing key makes at() throw, and a value that is no whole number, such as 12.5, throws
      // the message below. Either way the handler adds the file and the sprite.
      auto pixel = [&](const char* key) {
        auto number = JsonNumberAs<int>(s.at(key));
        if (!number) throw ContentException(std::string("\"") + key + "\" must be a whole number of pixels");
        return *number;
      };
      IntRect rect{pixel("x"), pixel("y"), pixel("w"), pixel("h")};
      Vector2 pivot{0.5f, 0.5f};
      if (s.contains("pivot")) pivot = {s["pivot"].at(0).get<float>(), s["pivot"].at(1).get<float>()};
      // A sprite's own pixelsPerUnit wins over the atlas's: in an atlas of 100, a sprite 64 pixels
      // wide that says 50 measures 1.28 units instead of 0.64.
      auto sprite = std::make_unique<Sprite>(textureRef, rect, pivot, s.value("pixelsPerUnit", ppu));
      sprite->SetAddress(name);
      if (s.contains("border")) {
        const Json& b = s["border"];
        // The shape is tested before indexing, so a border that is no array or has other than four
        // entries gives the same message as a fractional side.
        auto side = [&](size_t i) {
          auto number = b.is_array() && b.size() == 4 ? JsonNumberAs<int>(b[i]) : std::nullopt;
          if (!number) throw ContentException("\"border\" must be four whole numbers of pixels: left, top, right, bottom");
          return *number;
        };
        sprite->SetBorder({side(0), side(1), side(2), side(3)});
      }
      const std::string edges = s.value("edges", std::string("stretched"));
      if (edges != "stretched" && edges != "tiled")
        throw ContentException("\"edges\" must be \"stretched\" or \"tiled\", not \"" + edges + "\"");
      sprite->SetTilesEdges(edges == "tiled");
      out.push_back(std::move(sprite));
    } catch (const std::exception& e) {
      throw CatalogException(entry.address, "Sprite '" + entry.address + "': " + where + ": sprite '" + name + "': " + e.what());
    }
  }
  return out;
}

// A lone picture gives a texture "<Stem>.texture" and a sprite "<Stem>", whichever was asked for.
std::string PictureStem(const CatalogEntry& entry) { return entry.path.stem().string(); }

// There is no document to carry along, so the prepared value is the decoded picture itself.
// FinishPngSprite casts it back to this exact type, and the two must change together.
Catalog::Prepared PreparePngSprite(const CatalogEntry& entry) {
  return std::make_shared<RasterTexture>(DecodeTextureFile(entry.path, PictureStem(entry) + ".texture"));
}

// Builds a texture and one sprite that covers all of it, with a centred pivot and 100 pixels per
// unit: a picture of 200 by 50 pixels measures 2 by 0.5 units.
std::vector<std::unique_ptr<Asset>> FinishPngSprite(const CatalogEntry& entry, const Catalog::Prepared& prepared, Catalog&) {
  std::vector<std::unique_ptr<Asset>> out;
  std::unique_ptr<Texture> texture =
      MakeTexture(std::move(*static_cast<RasterTexture*>(prepared.get())), entry.path, PictureStem(entry) + ".texture");
  // The size and the reference are read from the texture while this function still holds it; after
  // the move into the list the pointer is null.
  IntRect rect{0, 0, texture->Width(), texture->Height()};
  auto sprite = std::make_unique<Sprite>(Ref<Texture>(texture.get()), rect, Vector2{0.5f, 0.5f}, 100.0f);
  sprite->SetAddress(PictureStem(entry));
  out.push_back(std::move(texture));
  out.push_back(std::move(sprite));
  return out;
}

}  // namespace

// Lists the addresses an atlas offers without decoding its picture: "ui.atlas.json" with sprites
// "play" and "stop" gives "ui.atlas", "play" and "stop". Entries without a text name are passed
// over here, but an unreadable file still throws.
std::vector<std::string> AtlasAddresses(const std::filesystem::path& atlasFile) {
  Json doc = ReadAtlasJson(atlasFile);
  std::vector<std::string> out{AtlasStem(atlasFile) + ".atlas"};
  if (doc.is_object() && doc.contains("sprites") && doc["sprites"].is_array())
    for (const Json& s : doc["sprites"])
      if (s.is_object() && s.contains("name") && s["name"].is_string()) out.push_back(s["name"].get<std::string>());
  return out;
}

void RegisterRenderCatalogKinds(Catalog& catalog) {
  catalog.RegisterPreparedKind(".atlas.json", PrepareAtlas, FinishAtlas, AtlasAddresses);
  catalog.RegisterPreparedKind(".png", PreparePngSprite, FinishPngSprite, [](const std::filesystem::path& file) {
    // An atlas's picture is reached through its atlas, not as a sprite of its own.
    std::string stem = file.stem().string();
    // An empty list means the picture offers no addresses. The match is by stem: "ui.png" beside
    // "ui.atlas.json" offers none, while a lone "hero.png" offers "hero" and "hero.texture".
    if (std::filesystem::exists(file.parent_path() / (stem + ".atlas.json"))) return std::vector<std::string>{};
    return std::vector<std::string>{stem, stem + ".texture"};
  });
}

void InstallRenderAutomationHooks() {
  // Exceptions stop here and become false with a message in error, so the caller of the hook needs
  // no handler for them. On success error is left as it was.
  AutomationHooks::Screenshot() = [](const std::string& path, std::string& error) {
    try {
      RenderSystem::Instance().Screenshot(path);
      return true;
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  };
}

}  // namespace puddle

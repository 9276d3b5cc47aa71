/*
 * Manages the pixel memory behind textures and the lifetime of assets made by code. A texture with
 * a texel source is listed in a table under the address of its raster, so that code holding just
 * the raster can reach the owner: EnsureTexels brings the texels back and restarts the idle count,
 * while BakedTexels advances that count and finally frees them. Released texels return either on
 * the spot, through the source, or ahead of time through the PrepareReload job; both routes end in
 * RestoreTexels.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cmath>

#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/core/Memory.hpp"

namespace puddle {

namespace {
// Clamping comes before the narrowing cast, so 1.2 becomes 255 instead of wrapping. Rounding is to
// nearest: 0.5 gives 127.5 and is stored as 128.
uint32_t ColorToRgba32(const Color& c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return PackRgba(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
}  // namespace

// The bitmap member is built before the body can reject the size, so negative sizes are clamped to
// 0 here.
Texture::Texture(int width, int height) : image_(std::max(width, 0), std::max(height, 0)) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw ArgumentOutOfRangeException("size", "A texture must be between 1 and 16384 pixels wide and high.");
  // Fills raster_, which Width() and Height() read; the bounds checks depend on it too.
  Apply();
}

Texture::Texture(Bitmap image) : image_(std::move(image)) {
  if (image_.Empty()) throw ArgumentException("A texture needs a picture of at least one pixel.");
  Apply();
}

// With readable_ false, writes throw and Apply() does nothing, because image_ holds no picture to
// convert.
Texture::Texture(RasterTexture drawn) : readable_(false), raster_(std::move(drawn)) {
  if (raster_.width <= 0 || raster_.height <= 0) throw ArgumentException("A texture needs a picture of at least one pixel.");
}

namespace {

// Textures whose texels can go, by their drawing copy (main thread).
std::unordered_map<const RasterTexture*, Texture*>& Releasable() {
  // The key is the address of the texture's own raster_ member, so an entry holds only while that
  // texture is alive and stays in place.
  static std::unordered_map<const RasterTexture*, Texture*> textures;
  return textures;
}

// A second of frames at 60 Hz: a background that stays that long under still layers goes.
constexpr int kBakedFramesBeforeRelease = 60;

}  // namespace

Texture::~Texture() {
  // Without this, a later lookup could reach a destroyed texture. Textures without a source are
  // not in the table.
  if (source_) Releasable().erase(&raster_);
}

void EnsureTexels(const RasterTexture& texels) {
  auto it = Releasable().find(&texels);
  if (it == Releasable().end()) return;
  // A real draw breaks the run of baked frames, so the count starts again from zero.
  it->second->bakedFrames_ = 0;
  it->second->EnsureTexels();
}

void BakedTexels(const RasterTexture& texels) {
  auto it = Releasable().find(&texels);
  if (it == Releasable().end()) return;
  Texture& texture = *it->second;
  // Calls 1 to 59 return here and the 60th releases. The count is not reset by that, so further
  // calls try again, but ReleaseTexels then returns 0 and the system call is skipped.
  if (++texture.bakedFrames_ < kBakedFramesBeforeRelease) return;
  if (texture.ReleaseTexels() > 0) ReturnFreedMemoryToSystem();
}

Ref<Texture> Texture::Create(int width, int height) { return RuntimeAssets::Add(std::make_unique<Texture>(width, height)); }

void Texture::CheckPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height())
    throw ArgumentOutOfRangeException("x, y", "Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                                  std::to_string(Width()) + "x" + std::to_string(Height()) + " texture.");
}

void Texture::CheckWritable() const {
  if (!readable_)
    throw InvalidOperationException("Texture '" + Address() +
                                    "' is loaded content and read-only; draw into a texture made by code.");
}

Color Texture::GetPixel(int x, int y) const {
  CheckPixel(x, y);
  if (!readable_) {
    EnsureTexels();
    // Only the premultiplied copy is left: undo the multiplication (exact for alpha and opaque texels).
    uint32_t p = raster_.texels[static_cast<size_t>(y) * static_cast<size_t>(raster_.width) + static_cast<size_t>(x)];
    // Stored red 64 with alpha 128 gives 0.251 / 0.502 = 0.5. Zero alpha has no colour left to
    // recover and would divide by zero, hence the early return; the min() catches quotients
    // slightly above 1.
    float a = PixelAlphaOf(p) / 255.0f;
    if (a <= 0.0f) return {0, 0, 0, 0};
    return {std::min(1.0f, PixelRedOf(p) / 255.0f / a), std::min(1.0f, PixelGreenOf(p) / 255.0f / a),
            std::min(1.0f, PixelBlueOf(p) / 255.0f / a), a};
  }
  // Reads the editable pixels, so a SetPixel is seen here even before Apply().
  uint32_t p = image_.At(x, y);
  return {PixelR(p) / 255.0f, PixelG(p) / 255.0f, PixelB(p) / 255.0f, PixelA(p) / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
  CheckWritable();
  CheckPixel(x, y);
  image_.At(x, y) = ColorToRgba32(color);
}

void Texture::SetPixels(std::span<const Color> colors) {
  CheckWritable();
  if (colors.size() != image_.pixels.size())
    throw ArgumentException("SetPixels needs " + std::to_string(image_.pixels.size()) + " colours, got " +
                            std::to_string(colors.size()) + ".");
  // The size check above is what keeps this from writing past the end of the bitmap.
  std::transform(colors.begin(), colors.end(), image_.pixels.begin(), ColorToRgba32);
}

void Texture::SetPixels32(std::span<const uint32_t> rgba) {
  CheckWritable();
  if (rgba.size() != image_.pixels.size())
    throw ArgumentException("SetPixels32 needs " + std::to_string(image_.pixels.size()) + " pixels, got " +
                            std::to_string(rgba.size()) + ".");
  std::copy(rgba.begin(), rgba.end(), image_.pixels.begin());
}

// Converts the whole picture on each call, so write many pixels first and apply once.
void Texture::Apply() {
  if (readable_) raster_ = RasterTexture::FromStraight(image_);
}

// The reference stays valid with the texture, but a later ReleaseTexels() empties its texels, so
// do not keep it across frames.
const RasterTexture& Texture::Raster() const {
  EnsureTexels();
  return raster_;
}

// Passing an empty source takes the texture out of the table, and from then on ReleaseTexels()
// refuses to free it.
void Texture::SetTexelSource(TexelSource source) {
  if (readable_) throw InvalidOperationException("Only a read-only texture can give its texels back.");
  source_ = std::move(source);
  if (source_) Releasable()[&raster_] = this;
  else Releasable().erase(&raster_);
}

size_t Texture::ReleaseTexels() {
  if (!source_ || raster_.texels.empty()) return 0;
  const size_t bytes = raster_.texels.capacity() * sizeof(uint32_t);
  // Swapping with an empty temporary frees the storage, which clear() would keep. Width and height
  // stay in raster_, so size queries and the check in RestoreTexels still work.
  std::vector<uint32_t>().swap(raster_.texels);
  return bytes;
}

void Texture::RestoreTexels(RasterTexture decoded) {
  // A draw may have read the texels before the prepared ones arrive; the resident copy wins.
  if (TexelsResident()) return;
  // The size must match because sprite rectangles were checked against it when they were made.
  if (decoded.width != raster_.width || decoded.height != raster_.height ||
      decoded.texels.size() != static_cast<size_t>(raster_.width) * static_cast<size_t>(raster_.height))
    throw InvalidOperationException("Texture '" + Address() + "' changed size on disk since it was loaded (" +
                                    std::to_string(raster_.width) + "x" + std::to_string(raster_.height) + ", now " +
                                    std::to_string(decoded.width) + "x" + std::to_string(decoded.height) + ").");
  // The same texels as before: the stamp stays, so whatever was kept about them still holds.
  raster_.texels = std::move(decoded.texels);
}

Asset::ReloadJob Texture::PrepareReload() {
  if (!source_ || TexelsResident()) return {};
  // The job carries a copy of the source and a Ref, so decoding does not touch the texture itself.
  return [source = source_, self = Ref<Texture>(this)]() -> ReloadStep {
    auto decoded = std::make_shared<RasterTexture>();
    try {
      *decoded = source();
    } catch (const std::exception&) {
      return {};  // left to the next draw, which reports it
    }
    // This second step looks the texture up again, since it may have been destroyed while the job
    // was decoding. The shared pointer lets the step be copied without copying texels.
    return [self, decoded] {
      Texture* texture = self.Get();
      if (texture == nullptr) return;
      try {
        texture->RestoreTexels(std::move(*decoded));
      } catch (const std::exception&) {
        // Changed on disk: the next draw reads it again and reports what is wrong.
      }
    };
  };
}

void Texture::EnsureTexels() const {
  // A texture without a source has nothing to read from, so it is left as it is.
  if (!raster_.texels.empty() || !source_) return;
  Texture& self = const_cast<Texture&>(*this);
  try {
    self.RestoreTexels(source_());
    return;
  } catch (const std::exception& e) {
    Log::Error("Texture '" + Address() + "' could not be read again and is drawn transparent: " + e.what());
  }
  // Drawing must always find width × height texels.
  self.raster_.texels.assign(static_cast<size_t>(raster_.width) * static_cast<size_t>(raster_.height), 0u);
  // These texels differ from the loaded ones, so unlike a restore this must mark the raster as
  // changed. As the texels are no longer empty, the source is not tried again until the next
  // release.
  self.raster_.Touch();
}

Sprite::Sprite(Ref<Texture> texture, IntRect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
  Texture* t = texture.Get();
  if (t == nullptr) throw ArgumentNullException("A sprite needs a texture.");
  if (rect.Empty() || rect.x < 0 || rect.y < 0 || rect.XMax() > t->Width() || rect.YMax() > t->Height())
    throw ArgumentOutOfRangeException("rect", "Sprite rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                                                  ", " + std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                                                  ") is outside its " + std::to_string(t->Width()) + "x" +
                                                  std::to_string(t->Height()) + " texture.");
  // Written as a negated comparison so that NaN is rejected too.
  if (!(pixelsPerUnit > 0)) throw ArgumentOutOfRangeException("pixelsPerUnit", "Pixels per unit must be positive.");
}

Ref<Sprite> Sprite::Create(Ref<Texture> texture, IntRect rect, Vector2 pivot, float pixelsPerUnit) {
  return RuntimeAssets::Add(std::make_unique<Sprite>(texture, rect, pivot, pixelsPerUnit));
}

// A 200x100 sprite at 100 pixels per unit with pivot (0.5, 0.5) has size 2x1 and bounds starting
// at (-1, -0.5).
Rect Sprite::LocalBounds() const {
  Vector2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The negative y scale turns texel rows, which run down, into y up. For a 200x100 sprite at 100
// per unit with a centred pivot, texel (0, 0) maps to (-1, 0.5) and (200, 100) to (1, -0.5).
Matrix3x2 Sprite::TexelToLocal() const {
  const float k = 1.0f / pixelsPerUnit_;
  const float w = static_cast<float>(rect_.width), h = static_cast<float>(rect_.height);
  return {k, 0, 0, -k, -pivot_.x * w * k, (h - pivot_.y * h) * k};
}

void Sprite::SetBorder(const SpriteBorder& border) {
  // Opposite sides may add up to exactly the full width or height, which leaves an empty middle.
  if (border.left < 0 || border.top < 0 || border.right < 0 || border.bottom < 0 || border.left + border.right > rect_.width ||
      border.top + border.bottom > rect_.height)
    throw ArgumentOutOfRangeException(
        "border", "Sprite border (" + std::to_string(border.left) + ", " + std::to_string(border.top) + ", " +
                      std::to_string(border.right) + ", " + std::to_string(border.bottom) + ") does not fit its " +
                      std::to_string(rect_.width) + "x" + std::to_string(rect_.height) + " rectangle.");
  border_ = border;
}

Asset::ReloadJob Sprite::PrepareReload() {
  Texture* texture = texture_.Get();
  return texture ? texture->PrepareReload() : ReloadJob{};
}

std::vector<std::unique_ptr<Asset>>& RuntimeAssets::Store() {
  static std::vector<std::unique_ptr<Asset>> store;
  return store;
}

void RuntimeAssets::Destroy(ObjectId id) {
  auto& store = Store();
  auto it = std::find_if(store.begin(), store.end(), [id](const auto& a) { return a->Id() == id; });
  if (it == store.end()) return;
  // The asset leaves the store before its destructor runs at the end of the function, so that
  // destructor meets a consistent store. Clear() does the same for the whole list.
  std::unique_ptr<Asset> doomed = std::move(*it);
  store.erase(it);
}

void RuntimeAssets::Clear() {
  auto doomed = std::move(Store());
  Store().clear();
}

}  // namespace puddle

/*
 * Draws a frame's queue of commands with SDL's renderer, gathering neighbouring quads that share
 * texture and clip into one batch. Draw walks the commands in order; AddQuad collects vertices,
 * and Flush sends them whenever the target, texture, clip or sampling is about to change, which
 * keeps the drawing order intact. Textures are uploaded on first use, renewed when their stamp
 * changes and dropped after long disuse. Masked drawings take a detour: they go to a layer
 * texture, are multiplied by the mask texture's alpha and are then laid over the frame. The
 * current target, clip and batch are remembered between calls, so the helpers rely on each other
 * to keep that record true.
 */
#include "engine/platform/sdl/SdlGpuRenderer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

namespace puddle {

namespace {

// Uses the same factors for colour and alpha, as premultiplied pixels need: over_ gives source +
// destination * (1 - source alpha) in all four channels. The two keep modes add nothing of the
// source and just scale what is already there by the mask's alpha or its complement.
SDL_BlendMode Compose(SDL_BlendFactor source, SDL_BlendFactor destination) {
  return SDL_ComposeCustomBlendMode(source, destination, SDL_BLENDOPERATION_ADD, source, destination, SDL_BLENDOPERATION_ADD);
}

// The tint stays premultiplied; multiplied with premultiplied texels it gives a premultiplied
// result, which is what over_ expects.
SDL_Color VertexColour(uint32_t premultiplied) {
  return {PixelRedOf(premultiplied), PixelGreenOf(premultiplied), PixelBlueOf(premultiplied), PixelAlphaOf(premultiplied)};
}

SDL_Rect ToSdl(const IntRect& r) { return {r.x, r.y, r.width, r.height}; }

// Textures not drawn for this many frames leave the GPU (scenes come and go).
constexpr long long kUnusedFrames = 600;

}  // namespace

SdlGpuRenderer::SdlGpuRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      over_(Compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)),
      keepInside_(Compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA)),
      keepOutside_(Compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)) {
  SDL_RendererInfo info;
  if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0)
    throw WindowException(std::string("No renderer to draw with: ") + SDL_GetError());
  if (!SDL_RenderTargetSupported(renderer_))
    throw WindowException(std::string("The renderer '") + info.name + "' cannot draw into textures.");
  // A renderer that reports 0 gives no limit, so 16384 is assumed.
  maxTextureWidth_ = info.max_texture_width > 0 ? info.max_texture_width : 16384;
  maxTextureHeight_ = info.max_texture_height > 0 ? info.max_texture_height : 16384;
  // Premultiplied blending must be there, or nothing would look right.
  if (SDL_SetRenderDrawBlendMode(renderer_, over_) != 0 || SDL_SetRenderDrawBlendMode(renderer_, keepInside_) != 0)
    throw WindowException(std::string("The renderer '") + info.name + "' lacks the blend modes of premultiplied alpha.");
}

// The renderer is not destroyed here, as it came from outside. It must outlive this object,
// because the textures belong to it.
SdlGpuRenderer::~SdlGpuRenderer() {
  for (auto& [key, slot] : textures_) SDL_DestroyTexture(slot.texture);
  for (auto& [key, slot] : maskTextures_) SDL_DestroyTexture(slot.texture);
  if (mask_) SDL_DestroyTexture(mask_);
  if (layer_) SDL_DestroyTexture(layer_);
}

// Brings a slot's texture up to date with the given texels, which may be the source's own or a
// mask shape of the same size. The SDL texture is kept while the size stays the same and made anew
// otherwise. On failure the result is null and the stamp stays as it was, so the next use tries
// again.
SDL_Texture* SdlGpuRenderer::Upload(Uploaded& slot, const RasterTexture& source, const std::vector<uint32_t>& texels) {
  if (source.width > maxTextureWidth_ || source.height > maxTextureHeight_) {
    if (!warnedTooLarge_)
      Log::Warning("A " + std::to_string(source.width) + "x" + std::to_string(source.height) +
                   " texture is larger than the GPU takes; it is not drawn.");
    warnedTooLarge_ = true;
    return nullptr;
  }
  if (slot.texture == nullptr || slot.width != source.width || slot.height != source.height) {
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    // The rasterizer's words are SDL's ARGB8888: the texels go up as they are.
    slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, source.width, source.height);
    if (slot.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(slot.texture, over_);
    SDL_SetTextureScaleMode(slot.texture, slot.scale);
    slot.width = source.width;
    slot.height = source.height;
  }
  // The pitch is in bytes: four for each texel, with no padding between rows.
  SDL_UpdateTexture(slot.texture, nullptr, texels.data(), source.width * 4);
  // Recording the stamp is what stops the next use from uploading again.
  slot.stamp = source.stamp;
  ++uploads_;
  return slot.texture;
}

// The slot is keyed by the texture's address and its stamp tells whether the texels have changed
// since the upload. A null result means that the quad has to be skipped.
SDL_Texture* SdlGpuRenderer::TextureFor(const RasterTexture& texels, SDL_ScaleMode scale) {
  Uploaded& slot = textures_[&texels];
  slot.lastUsed = frames_;
  if (slot.texture == nullptr || slot.stamp != texels.stamp) {
    EnsureTexels(texels);
    Flush();  // drawings queued before still show the old texels
    if (Upload(slot, texels, texels.texels) == nullptr) return nullptr;
  }
  if (slot.scale != scale) {
    Flush();  // the sampling belongs to the texture, and queued drawings use it as it is when sent
    SDL_SetTextureScaleMode(slot.texture, scale);
    slot.scale = scale;
  }
  return slot.texture;
}

SDL_Texture* SdlGpuRenderer::MaskTextureFor(const RasterTexture& texels, uint8_t alphaCutoff) {
  // The cutoff is part of the key, since the same texture gives a different shape for each cutoff.
  Uploaded& slot = maskTextures_[{&texels, alphaCutoff}];
  slot.lastUsed = frames_;
  if (slot.texture == nullptr || slot.stamp != texels.stamp) {
    // The mask's shape: opaque white where a texel's alpha passes the cutoff, as the rasterizer
    // decides it, sampled at pixel centres.
    EnsureTexels(texels);
    std::vector<uint32_t> shape(texels.texels.size());
    // The top byte is the alpha and must be greater than the cutoff: with a cutoff of 127, alpha
    // 127 gives 0 and alpha 128 gives opaque white.
    for (size_t i = 0; i < shape.size(); ++i) shape[i] = (texels.texels[i] >> 24) > alphaCutoff ? 0xffffffffu : 0u;
    slot.scale = SDL_ScaleModeNearest;
    if (Upload(slot, texels, shape) == nullptr) return nullptr;
  }
  return slot.texture;
}

void SdlGpuRenderer::ForgetUnused() {
  auto sweep = [this](auto& table) {
    for (auto it = table.begin(); it != table.end();) {
      // A texture last used in frame 100 is still kept in frame 700. Draw sweeps on multiples of
      // 60, so it goes in frame 720.
      if (frames_ - it->second.lastUsed > kUnusedFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = table.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(textures_);
  sweep(maskTextures_);
}

// Everything dropped here is made again on demand by the next Draw: the textures by their uploads,
// the mask and the layer when a command first needs them.
void SdlGpuRenderer::ForgetTextures() {
  for (auto& [key, slot] : textures_) SDL_DestroyTexture(slot.texture);
  for (auto& [key, slot] : maskTextures_) SDL_DestroyTexture(slot.texture);
  textures_.clear();
  maskTextures_.clear();
  if (mask_) SDL_DestroyTexture(mask_);
  if (layer_) SDL_DestroyTexture(layer_);
  mask_ = layer_ = nullptr;
}

// Drops the mask and the layer when the frame size changes, without making new ones. They are
// created when first needed, so frames without masks do not pay for them.
void SdlGpuRenderer::EnsureTargets(int width, int height) {
  if (width == targetWidth_ && height == targetHeight_) return;
  if (mask_) SDL_DestroyTexture(mask_);
  if (layer_) SDL_DestroyTexture(layer_);
  mask_ = layer_ = nullptr;
  targetWidth_ = width;
  targetHeight_ = height;
}

void SdlGpuRenderer::UseTarget(SDL_Texture* target) {
  if (target == currentTarget_) return;
  // Queued quads were meant for the old target, so they must be sent before the switch.
  Flush();
  SDL_SetRenderTarget(renderer_, target);
  currentTarget_ = target;
  // The remembered clip was set for the old target; the new one starts without a clip, and the
  // record has to say so.
  clipSet_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Sets the clip at once without sending queued quads, so callers flush beforehand. Null means no
// clip, and a clip already in force is not set again.
void SdlGpuRenderer::UseClip(const IntRect* clip) {
  if (clip == nullptr) {
    if (clipSet_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    return;
  }
  if (clipSet_ && clip_ == *clip) return;
  SDL_Rect r = ToSdl(*clip);
  SDL_RenderSetClipRect(renderer_, &r);
  clip_ = *clip;
  clipSet_ = true;
}

// Overwrites the rectangle instead of blending. Filling with 0 therefore really clears to
// transparent, whereas with over_ it would change nothing. The flush comes first so that earlier
// quads do not land on top of the fill.
void SdlGpuRenderer::Fill(const IntRect& rect, uint32_t premultiplied) {
  Flush();
  UseClip(&rect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, PixelRedOf(premultiplied), PixelGreenOf(premultiplied), PixelBlueOf(premultiplied),
                         PixelAlphaOf(premultiplied));
  SDL_Rect r = ToSdl(rect);
  SDL_RenderFillRect(renderer_, &r);
}

void SdlGpuRenderer::AddQuad(const RenderQueue::Command& c, SDL_Texture* texture, const IntRect& screen) {
  const RasterQuad& q = c.quad;
  // Most quads lie inside what they may touch; only those cut by a camera's viewport need a clip.
  const bool clipped = c.clip != IntRect::Intersect(QuadPixelBounds(q), screen);
  // Unclipped quads share a batch even when their clip rectangles differ, because a clip that cuts
  // nothing off has no effect on the result.
  if (texture != batchTexture_ || clipped != batchClipped_ || (clipped && !(c.clip == batchClip_))) {
    Flush();
    batchTexture_ = texture;
    batchClipped_ = clipped;
    batchClip_ = c.clip;
  }
  const Rect region = QuadRegion(q);
  const float tw = q.texture ? static_cast<float>(q.texture->width) : 1.0f;
  // Texture coordinates are fractions of the whole texture: a source starting at 32 in a texture
  // 128 wide puts the corner at 16 at (32 + 16) / 128 = 0.375. Without a texture the divisors are
  // 1 and the coordinates go unused.
  const float th = q.texture ? static_cast<float>(q.texture->height) : 1.0f;
  const float sx = q.texture ? static_cast<float>(q.source.x) : 0.0f, sy = q.texture ? static_cast<float>(q.source.y) : 0.0f;
  const SDL_Color colour = VertexColour(q.tint);
  const int base = static_cast<int>(vertices_.size());
  const Vector2 corners[4] = {{region.XMin(), region.YMin()},
                              {region.XMax(), region.YMin()},
                              {region.XMax(), region.YMax()},
                              {region.XMin(), region.YMax()}};
  for (const Vector2& corner : corners) {
    Vector2 p = q.toTarget.MultiplyPoint(corner);
    vertices_.push_back({{p.x, p.y}, colour, {(sx + corner.x) / tw, (sy + corner.y) / th}});
  }
  // Two triangles share the diagonal from corner 0 to corner 2. For the second quad of a batch
  // base is 4, which gives 4, 5, 6 and 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlGpuRenderer::Flush() {
  if (vertices_.empty()) return;
  UseClip(batchClipped_ ? &batchClip_ : nullptr);
  // Textured geometry blends by its texture's own mode, but untextured geometry uses the
  // renderer's draw mode, which Fill may have left at no blending.
  if (batchTexture_ == nullptr) SDL_SetRenderDrawBlendMode(renderer_, over_);
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void SdlGpuRenderer::Draw(const RenderQueue& frame, int width, int height) {
  ++frames_;
  EnsureTargets(width, height);
  // The frame goes to whichever target was set on entry, and that target is set again at the end.
  screen_ = SDL_GetRenderTarget(renderer_);
  currentTarget_ = screen_;
  clipSet_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  batchTexture_ = nullptr;
  batchClipped_ = false;
  maskDrawn_ = false;
  const IntRect screen{0, 0, width, height};
  const auto& commands = frame.Commands();
  auto textureOf = [this](const RasterQuad& q) -> SDL_Texture* {
    if (q.texture == nullptr) return nullptr;
    return TextureFor(*q.texture, q.sampling == Sampling::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  };
  for (size_t i = 0; i < commands.size();) {
    const RenderQueue::Command& c = commands[i];
    switch (c.kind) {
      case RenderQueue::Kind::Clear:
        UseTarget(screen_);
        Fill(c.clip, c.color);
        ++i;
        break;
      case RenderQueue::Kind::ClearMask:
        if (mask_ != nullptr) {
          UseTarget(mask_);
          Fill(c.clip, 0);
        }
        ++i;
        break;
      // The mask texture is made by the first shape that needs it and emptied at once, as a new
      // target's content is undefined. It outlives the frame; after that, ClearMask commands empty
      // it.
      case RenderQueue::Kind::WriteMask: {
        if (mask_ == nullptr) {
          mask_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
          if (mask_ == nullptr) throw WindowException(std::string("No mask texture: ") + SDL_GetError());
          UseTarget(mask_);
          Fill(screen, 0);
        }
        UseTarget(mask_);
        if (SDL_Texture* shape = MaskTextureFor(*c.quad.texture, c.alphaCutoff)) AddQuad(c, shape, screen);
        maskDrawn_ = true;
        ++i;
        break;
      }
      case RenderQueue::Kind::Draw: {
        // Before any mask is drawn everything counts as outside, so such quads can go straight to
        // the frame without the layer.
        if (c.quad.mask == MaskTest::None || (c.quad.mask == MaskTest::VisibleOutside && !maskDrawn_)) {
          UseTarget(screen_);
          if (SDL_Texture* t = textureOf(c.quad); t != nullptr || c.quad.texture == nullptr) AddQuad(c, t, screen);
          ++i;
          break;
        }
        // A run of drawings with the same mask test: drawn apart, cut out, laid over the frame.
        size_t end = i;
        IntRect bounds = c.clip;
        // Any other kind of command ends the run, so the mask cannot change within it.
        while (end < commands.size() && commands[end].kind == RenderQueue::Kind::Draw && commands[end].quad.mask == c.quad.mask) {
          const IntRect& r = commands[end].clip;
          int x0 = std::min(bounds.x, r.x), y0 = std::min(bounds.y, r.y);
          // Grows to the union of the clips: {10, 10, 20, 20} and {25, 5, 10, 10} give {10, 5, 25,
          // 25}. Clearing, cutting and copying then touch no more than this part of the layer.
          bounds = {x0, y0, std::max(bounds.XMax(), r.XMax()) - x0, std::max(bounds.YMax(), r.YMax()) - y0};
          ++end;
        }
        if (!maskDrawn_) {  // nothing is inside a mask yet
          i = end;
          break;
        }
        bounds = IntRect::Intersect(bounds, screen);
        if (layer_ == nullptr) {
          layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
          if (layer_ == nullptr) throw WindowException(std::string("No layer texture: ") + SDL_GetError());
          SDL_SetTextureBlendMode(layer_, over_);
        }
        UseTarget(layer_);
        Fill(bounds, 0);
        for (; i < end; ++i)
          if (SDL_Texture* t = textureOf(commands[i].quad); t != nullptr || commands[i].quad.texture == nullptr)
            AddQuad(commands[i], t, screen);
        // The run must be in the layer before the mask is applied, or its last quads would escape
        // the cut.
        Flush();
        SDL_Rect r = ToSdl(bounds);
        UseClip(&bounds);
        SDL_SetTextureBlendMode(mask_, c.quad.mask == MaskTest::VisibleInside ? keepInside_ : keepOutside_);
        // Multiplies the layer by the mask's alpha, or by its complement for drawings visible
        // outside. The mask and the layer have the frame's size, so one rectangle serves as both
        // source and destination.
        SDL_RenderCopy(renderer_, mask_, &r, &r);
        UseTarget(screen_);
        UseClip(&bounds);
        SDL_RenderCopy(renderer_, layer_, &r, &r);
        // The loop above has already moved i to the end of the run.
        break;
      }
    }
  }
  // Gives the caller's target back even when the frame ended on a mask command. The flush then
  // sends the last batch, which the switch does not do if the target was already right.
  UseTarget(screen_);
  Flush();
  // Sweeping comes after the last flush, so no queued quad can still refer to a destroyed texture.
  if (frames_ % 60 == 0) ForgetUnused();
}

}  // namespace puddle

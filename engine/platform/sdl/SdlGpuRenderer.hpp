#pragma once
// Draws recorded frames with an SDL renderer on a GPU: every texture is uploaded once (again only
// when its texels change), quads go as triangles (SDL_RenderGeometry) tinted through their
// vertex colour, with premultiplied "over" blending. Sprite masks are drawn into a mask texture;
// a run of masked drawings is drawn into a layer texture, cut out with the mask and laid over the
// frame. The same frame as the software rasterizer draws, within a GPU's rounding.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/Raster.hpp"

namespace puddle {

class SdlGpuRenderer {
 public:
  // Throws WindowException when the renderer lacks what this needs (texture targets, the blend
  // modes of premultiplied alpha).
  explicit SdlGpuRenderer(SDL_Renderer* renderer);
  ~SdlGpuRenderer();
  SdlGpuRenderer(const SdlGpuRenderer&) = delete;
  SdlGpuRenderer& operator=(const SdlGpuRenderer&) = delete;

  // Draws the frame into the renderer's current target, which is width × height pixels.
  void Draw(const RenderQueue& frame, int width, int height);

  // The GPU lost every texture (a device reset): all go up again when next drawn.
  void ForgetTextures();

  // Frames drawn, textures sent to the GPU so far, and how many the GPU holds now.
  long long FramesDrawn() const { return frames_; }
  long long Uploads() const { return uploads_; }
  size_t TextureCount() const { return textures_.size() + maskTextures_.size(); }

 private:
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint64_t stamp = 0;
    int width = 0, height = 0;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    long long lastUsed = 0;
  };
  SDL_Texture* TextureFor(const RasterTexture& texels, SDL_ScaleMode scale);
  SDL_Texture* MaskTextureFor(const RasterTexture& texels, uint8_t alphaCutoff);
  SDL_Texture* Upload(Uploaded& slot, const RasterTexture& source, const std::vector<uint32_t>& texels);
  void ForgetUnused();
  void EnsureTargets(int width, int height);

  // Quads are gathered while texture, sampling and clip stay the same, and sent together.
  void AddQuad(const RenderQueue::Command& command, SDL_Texture* texture, const IntRect& screen);
  void Flush();
  void UseTarget(SDL_Texture* target);
  void UseClip(const IntRect* clip);
  void Fill(const IntRect& rect, uint32_t premultiplied);

  SDL_Renderer* renderer_;
  SDL_BlendMode over_, keepInside_, keepOutside_;
  int maxTextureWidth_ = 0, maxTextureHeight_ = 0;
  std::map<const RasterTexture*, Uploaded> textures_;
  std::map<std::pair<const RasterTexture*, uint8_t>, Uploaded> maskTextures_;
  SDL_Texture* mask_ = nullptr;   // the frame's mask plane: opaque white inside sprite masks
  SDL_Texture* layer_ = nullptr;  // masked drawings before they are cut out
  int targetWidth_ = 0, targetHeight_ = 0;
  SDL_Texture* screen_ = nullptr;  // what the frame is drawn into (null: the window)
  SDL_Texture* currentTarget_ = nullptr;
  bool maskDrawn_ = false;  // a mask was written this frame

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchClipped_ = false;
  IntRect batchClip_;
  bool clipSet_ = false;
  IntRect clip_;

  long long frames_ = 0;
  long long uploads_ = 0;
  bool warnedTooLarge_ = false;
};

}  // namespace puddle

// The GL backend (OpenGL 3.3 core on the desktop, WebGL 2 in the browser): shadow pass, opaque
// instanced batches, sky, transparent meshes and effects into a scene target; vignette into the
// final target; UI overlay on top; then the final target goes to the window (or stays offscreen
// for read-back).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "gl_api.h"
#include "platform/core/hash.h"
#include "platform/core/log.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_backend.h"
#include "platform/render/shaders_gl.h"
#include "platform/render/still_batches.h"

namespace rubble {
namespace {

class Program {
 public:
  /// defines: lines put after the target's preamble, before both sources (shader variants).
  bool Build(const char* vs, const char* fs, const char* name, std::string& error, const char* defines = "") {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, name, error);
    const GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, defines, name, error) : 0;
    if (!v || !f) return false;
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      error = std::string(name) + " shader link: " + log;
      glDeleteProgram(id);
      id = 0;
      return false;
    }
    return true;
  }
  ~Program() {
    if (id) glDeleteProgram(id);
  }
  GLint U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
  }
  GLuint id = 0;
  std::uint64_t framePass = 0;  // the scene pass whose frame uniforms it holds (mesh variants)

 private:
  static GLuint Compile(GLenum type, const char* src, const char* defines, const char* name, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* parts[] = {gl_api::kShaderPreamble, defines, src};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string(name) + " shader compile: " + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  }
  std::unordered_map<std::string, GLint> uniforms;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  float longestEdge = 0;  // of any of its triangles, in its own units
  struct Range {
    std::size_t offset;  // bytes into the index buffer
    GLsizei count;
    // Both ends are inclusive and count vertices, not indices. An empty submesh keeps 0..0 with
    // count 0.
    GLuint first = 0, last = 0;  // the vertices it uses lie in first..last
  };
  std::vector<Range> submeshes;
};

// A framebuffer with its colour texture and depth renderbuffer, and the size they were allocated
// at. All zero means nothing is allocated, which is the state FreeTarget goes back to.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
};

void SetColor(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void SetVec3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

class GlBackend final : public RenderBackend {
 public:
  GlBackend(std::unique_ptr<GlContext> c, int w, int h, int shadowTexels)
      : ctx(std::move(c)), offW(w), offH(h), shadowSize(shadowTexels < 256 ? 256 : shadowTexels) {}

  ~GlBackend() override {
    ctx->MakeCurrent();
    for (auto& [id, m] : meshes) FreeMesh(m);
    for (auto& [h, t] : textures) glDeleteTextures(1, &t);
    FreeTarget(scene);
    FreeTarget(final);
    for (auto& [h, p] : stillPictures) FreeTarget(p.target);
    GLuint fbos[] = {shadowFbo, stillShadowFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint maps[] = {shadowTex, stillShadowTex};
    glDeleteTextures(2, maps);
    glDeleteTextures(1, &whiteTex);
    GLuint buffers[] = {instanceVbo, effectVbo, overlayVbo};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {effectVao, overlayVao, emptyVao};
    glDeleteVertexArrays(3, vaos);
  }

  bool Init(std::string& error) {
    if (const int version = gl_api::Version(); version < 33) {
      error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is older than 3.3";
      return false;
    }
    // The most general mesh variant, built now so that a GL that cannot take the mesh shader
    // fails here rather than at the first frame; the others are built when first drawn.
    MeshVariant general;
    general.base = MeshVariant::Base::Textured;
    general.lit = general.cutPlane = true;
    general.shadowFilter = 2;
    general.fogMode = 3;
    if (!BuildMeshVariant(general, error) ||
        !depth.Build(shaders::kDepthVs, shaders::kDepthFs, "depth", error) ||
        !effect.Build(shaders::kEffectVs, shaders::kEffectFs, "effect", error) ||
        !vignette.Build(shaders::kFullscreenVs, shaders::kVignetteFs, "vignette", error) ||
        !overlay.Build(shaders::kOverlayVs, shaders::kOverlayFs, "overlay", error)) {
      return false;
    }
    glGenBuffers(1, &instanceVbo);
    glGenBuffers(1, &effectVbo);
    glGenBuffers(1, &overlayVbo);
    glGenVertexArrays(1, &emptyVao);
    // Effect vertices: position, uv, colour.
    glGenVertexArrays(1, &effectVao);
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    // Overlay vertices: pixel position, uv, colour.
    glGenVertexArrays(1, &overlayVao);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    // Rounded-rectangle cut: position from the shape's centre, and the shape.
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, shape)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTex = MakeTexture(1, 1, TextureFormat::Rgba8, white);

    if (!MakeShadowMap(shadowTex, shadowFbo, shadowSize) || !MakeShadowMap(stillShadowTex, stillShadowFbo, shadowSize)) {
      error = "shadow map framebuffer incomplete";
      return false;
    }
    int w = 0, h = 0;
    OutputSize(w, h);
    if (!EnsureTargets(w, h)) {
      error = "scene framebuffer incomplete";
      return false;
    }
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      error = "GL error " + std::to_string(e) + " while setting up";
      return false;
    }
    return true;
  }

  std::string_view Name() const override { return ctx->Kind(); }

  // Gives the window's drawable size in pixels, or the stored size when there is no window or the
  // drawable reports zero or less. EnsureTargets refuses such sizes, so they must not get through
  // to Init.
  void OutputSize(int& w, int& h) override {
    if (ctx->HasWindow()) {
      ctx->DrawableSize(w, h);
      if (w <= 0 || h <= 0) {
        w = offW;
        h = offH;
      }
    } else {
      w = offW;
      h = offH;
    }
  }
  // Only records the fallback size. The targets themselves follow the width and height of the
  // frame passed to Draw.
  void SetOutputSize(int w, int h) override {
    offW = w;
    offH = h;
  }
  void* NativeWindow() override { return ctx->NativeWindow(); }
  float PixelScale() override {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    ctx->WindowSize(ww, wh);
    ctx->DrawableSize(dw, dh);
    // Drawable pixels per window unit, from the widths alone: a 1280 wide window with a 2560 wide
    // drawable gives 2.0. A zero width on either side falls back to 1 and avoids the division.
    return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  }

  void UploadMesh(const Mesh& m) override {
    ctx->MakeCurrent();
    GpuMesh& g = meshes[m.Id()];
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
      for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
      }
    } else {
      glBindVertexArray(g.vao);
    }
    m.BuildInterleaved(vertexScratch);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(MeshVertex)),
                 vertexScratch.data(), GL_STATIC_DRAW);
    indexScratch.clear();
    g.submeshes.clear();
    for (std::size_t s = 0; s < m.SubMeshCount(); ++s) {
      const auto& tri = m.Triangles(s);
      GpuMesh::Range r{indexScratch.size() * sizeof(std::uint32_t), static_cast<GLsizei>(tri.size())};
      if (!tri.empty()) {
        const auto [lo, hi] = std::minmax_element(tri.begin(), tri.end());
        r.first = *lo;
        r.last = *hi;
      }
      g.submeshes.push_back(r);
      indexScratch.insert(indexScratch.end(), tri.begin(), tri.end());
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(std::uint32_t)),
                 indexScratch.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    float longest = 0;
    const std::vector<Vec3>& p = m.Vertices();
    for (std::size_t i = 0; i + 2 < indexScratch.size(); i += 3) {
      const Vec3 a = p[indexScratch[i]], b = p[indexScratch[i + 1]], c = p[indexScratch[i + 2]];
      longest = std::max({longest, (b - a).SqrLength(), (c - b).SqrLength(), (a - c).SqrLength()});
    }
    g.longestEdge = std::sqrt(longest);
  }

  // An unknown id is ignored. Once the entry is gone, DrawBatch returns false for batches that
  // still name this mesh, so they are skipped.
  void ReleaseMesh(std::uint64_t id) override {
    ctx->MakeCurrent();
    auto it = meshes.find(id);
    if (it == meshes.end()) return;
    FreeMesh(it->second);
    meshes.erase(it);
  }

  void CreateTexture(TextureHandle handle, int w, int h, TextureFormat format, const std::uint8_t* pixels) override {
    ctx->MakeCurrent();
    textures[handle] = MakeTexture(w, h, format, pixels);
  }
  void UpdateTexture(TextureHandle handle, TextureFormat format, int x, int y, int w, int h,
                     const std::uint8_t* pixels) override {
    auto it = textures.find(handle);
    if (it == textures.end()) return;
    ctx->MakeCurrent();
    glBindTexture(GL_TEXTURE_2D, it->second);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::Alpha8 && !gl_api::kTextureSwizzle) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, WhiteWithAlpha(pixels, w, h).data());
      return;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
  }
  void DestroyTexture(TextureHandle handle) override {
    auto it = textures.find(handle);
    if (it == textures.end()) return;
    ctx->MakeCurrent();
    if (auto rt = renderTargets.find(handle); rt != renderTargets.end()) {
      FreeTarget(rt->second);  // owns the colour texture
      renderTargets.erase(rt);
      if (auto sp = stillPictures.find(handle); sp != stillPictures.end()) {
        FreeTarget(sp->second.target);
        stillPictures.erase(sp);
      }
    } else {
      glDeleteTextures(1, &it->second);
    }
    textures.erase(it);
  }
  void CreateRenderTarget(TextureHandle handle, int w, int h) override {
    ctx->MakeCurrent();
    Target& t = renderTargets[handle];
    if (!MakeTarget(t, w, h, true)) {
      Log::Error("Renderer: render texture " + std::to_string(w) + "x" + std::to_string(h) + " framebuffer incomplete");
      FreeTarget(t);
      renderTargets.erase(handle);
      return;
    }
    textures[handle] = t.color;
  }
  void DrawToTarget(TextureHandle handle, const FrameData& f, FrameStats& stats) override;

  void Draw(const FrameData& f, FrameStats& stats) override;
  void Present() override {
    ctx->MakeCurrent();
    if (ctx->HasWindow()) {
      if (!frameInWindow) {
        int w = 0, h = 0;
        ctx->DrawableSize(w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, final.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Of one size, a plain copy (a software GL's blit then copies memory instead of filtering).
        glBlitFramebuffer(0, 0, final.w, final.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          w == final.w && h == final.h ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
      }
      ctx->Swap();
    } else {
      glFlush();
    }
  }
  void Finish() override {
    ctx->MakeCurrent();
    glFinish();
  }

  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
    if (!final.fbo) return false;
    ctx->MakeCurrent();
    if (frameInWindow && lastFrame) {
      // The frame went up into the window: put it together again in the final target (the
      // scene target still holds its picture).
      FrameStats unused;
      PostAndOverlay(*lastFrame, unused, false, final.fbo);
    }
    w = final.w;
    h = final.h;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)  // GL rows start at the bottom
      std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
    return true;
  }

 private:
  /// One-channel pixels as white RGBA with the channel in alpha, for GLs without swizzle.
  static std::vector<std::uint8_t> WhiteWithAlpha(const std::uint8_t* alpha, int w, int h) {
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> rgba(n * 4, 255);
    for (std::size_t i = 0; i < n; ++i) rgba[i * 4 + 3] = alpha[i];
    return rgba;
  }
  static void FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  static void FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
  }
  static GLuint MakeTexture(int w, int h, TextureFormat format, const std::uint8_t* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::Alpha8 && !gl_api::kTextureSwizzle) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels ? WhiteWithAlpha(pixels, w, h).data() : nullptr);
    } else if (format == TextureFormat::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
      gl_api::ReadRedAsWhiteWithAlpha();
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }
  static bool MakeTarget(Target& t, int w, int h, bool withDepth) {
    FreeTarget(t);
    t.w = w;
    t.h = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
  }
  bool EnsureTargets(int w, int h, float sceneScale = 1.0f) {
    if (w <= 0 || h <= 0) return false;
    const float s = std::clamp(sceneScale, 0.25f, 1.0f);
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * s)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * s)));
    if (final.w != w || final.h != h || !final.fbo) {
      // With depth: a full-size scene without post-effects is drawn straight into it.
      if (!MakeTarget(final, w, h, true)) return false;
    }
    if (scene.w == sw && scene.h == sh && scene.fbo) return true;
    return MakeTarget(scene, sw, sh, true);
  }
  void EnsureShadowSize(int texels) {
    const int size = std::max(texels, 256);
    if (size == shadowSize) return;
    shadowSize = size;
    shadowValid = stillShadowValid = movingCopyValid = false;
    for (GLuint t : {shadowTex, stillShadowTex}) {
      glBindTexture(GL_TEXTURE_2D, t);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // A depth texture of size texels a side that compares on lookup, and its framebuffer.
  static bool MakeShadowMap(GLuint& tex, GLuint& fbo, int size) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum noColor = GL_NONE;  // glDrawBuffer is not in GL ES
    glDrawBuffers(1, &noColor);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
  }
  GLuint TextureFor(TextureHandle h) const {
    if (h == 0) return whiteTex;
    auto it = textures.find(h);
    return it == textures.end() ? whiteTex : it->second;
  }
  void BindInstances(const GpuMesh& g, std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(Mat4);
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(base + i * 16));
    (void)g;
  }
  // Draws one batch; false when its mesh is not on the GPU.
  bool DrawBatch(const rubble::DrawBatch& b) {
    auto it = meshes.find(b.mesh->Id());
    return it != meshes.end() && DrawBatch(b, it->second);
  }
  // The same with its mesh's GPU side g at hand.
  bool DrawBatch(const rubble::DrawBatch& b, const GpuMesh& g) {
    GpuMesh::Range r{0, 0};
    if (b.submesh == rubble::DrawBatch::kAllSubMeshes) {
      if (g.submeshes.empty()) return false;
      r = {g.submeshes.front().offset, 0, ~0u, 0};
      for (const auto& s : g.submeshes) {  // uploaded back to back
        r.count += s.count;
        if (s.count > 0) {
          r.first = std::min(r.first, s.first);
          r.last = std::max(r.last, s.last);
        }
      }
    } else if (b.submesh < g.submeshes.size()) {
      r = g.submeshes[b.submesh];
    } else {
      return false;
    }
    if (r.count == 0) return false;
    glBindVertexArray(g.vao);
    BindInstances(g, b.firstInstance);
    if (b.instanceCount == 1) {
      // With its vertex range given, the GL need not scan the indices to find it.
      glDrawRangeElements(GL_TRIANGLES, r.first, r.last, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(r.offset));
      return true;
    }
    glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(r.offset),
                            static_cast<GLsizei>(b.instanceCount));
    return true;
  }
  /// The switches of the mesh shader (kMeshFs): what the frame turns on, and what the material does.
  struct MeshVariant {
    enum class Base : std::uint8_t { Textured, Plain, Palette } base = Base::Plain;
    bool lit = false, cutPlane = false, fogPerVertex = false;
    std::uint8_t shadowFilter = 0;  // 0 none, 1 one lookup, 2 four lookups
    std::uint8_t fogMode = 0;       // 0 off, 1 linear, 2 exp, 3 exp2
    std::uint32_t Key() const {
      return static_cast<std::uint32_t>(base) | (lit ? 4u : 0u) | (cutPlane ? 8u : 0u) |
             (static_cast<std::uint32_t>(shadowFilter) << 4) | (static_cast<std::uint32_t>(fogMode) << 6) |
             (fogPerVertex ? 256u : 0u);
    }
  };
  /// Compiles a mesh variant into the cache; false (and the GL's message) when the GL refuses it.
  bool BuildMeshVariant(const MeshVariant& v, std::string& error);
  /// Starts drawing meshes of a pass: the frame's switches and uniforms, the shadow maps bound.
  void BeginMeshPass(const FrameData& f);
  /// Makes the variant for the pass and a material's switches current, with the pass's uniforms;
  /// null when it could not be built (its draws are left out, and the error logged once).
  Program* UseMesh(MeshVariant::Base base, bool lit, bool cutPlane, bool fogPerVertex);
  /// False when the material's variant could not be built. fogPerVertex: the batch's triangles
  /// are small enough for fog worked out at their corners (FogPerVertexFits).
  bool MeshMaterialUniforms(const Material& m, bool fogPerVertex);
  bool MeshPaletteUniforms(const std::vector<std::shared_ptr<Material>>& palette, bool fogPerVertex);
  /// A merged still mesh (in world units, g its GPU side) whose every edge is short beside the
  /// fog's depth: fog at the corners differs from fog per pixel by a few hundredths at most.
  bool FogPerVertexFits(const rubble::DrawBatch& b, const GpuMesh& g) const;
  /// The sky for how far day has turned into night (a day, a night, or both while it turns).
  Program* UseSky(float transition);
  void UploadInstances(const FrameData& f);
  /// Texels of the shadow map, [x0, x1) x [y0, y1).
  struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };
  /// Where casters can darken the map: their boxes as the light sees them, with a texel of
  /// filter around, inside the map's edge texels.
  TexelRect CasterTexels(const std::vector<rubble::DrawBatch>& casters, const FrameData& f) const;
  /// Depth of casters into a shadow framebuffer, cleared first or over what it holds;
  /// mergedAfter > 0: only the casters merged after that still version; within: only there.
  void DrawShadowCasters(GLuint fbo, const std::vector<rubble::DrawBatch>& casters, const FrameData& f,
                         FrameStats& stats, bool clear, std::uint64_t mergedAfter = 0,
                         const TexelRect* within = nullptr);
  /// Post-effects (or the scene scaled up) and the overlay into framebuffer out (the final
  /// target, or 0: the window); direct: the scene pass drew straight into it (nothing to copy).
  void PostAndOverlay(const FrameData& f, FrameStats& stats, bool direct, GLuint out);
  /// What a scene pass draws: everything; the merged still objects and the sky on a cleared
  /// target; the still groups merged after a version over a picture of the earlier ones; or the
  /// rest over what is there.
  enum class ScenePart { All, Still, StillMerged, Moving };
  /// Clear, opaque meshes, sky, transparent meshes and effects into target t (or a part of it).
  void ScenePass(const FrameData& f, FrameStats& stats, const Target& target, ScenePart part = ScenePart::All,
                 std::uint64_t mergedAfter = 0);

  std::unique_ptr<GlContext> ctx;
  int offW, offH;
  int shadowSize;
  Program depth, effect, vignette, overlay;
  // Mesh variants by MeshVariant::Key(), built when first drawn; a null entry could not be built.
  std::unordered_map<std::uint32_t, std::unique_ptr<Program>> meshPrograms;
  // Sky variants: day, night, and the two mixed while one turns into the other.
  std::unique_ptr<Program> skyPrograms[3];
  bool skyFailed[3] = {};
  MeshVariant meshPass;             // the frame's switches of the pass being drawn
  const FrameData* meshPassFrame = nullptr;
  std::uint64_t meshPassSerial = 0;
  Program* meshInUse = nullptr;  // the mesh program last made current by UseMesh
  Target scene, final;
  std::unordered_map<TextureHandle, Target> renderTargets;
  // The last frame went into the window rather than the final target (see Draw); what it was.
  bool frameInWindow = false;
  const FrameData* lastFrame = nullptr;
  // Per render texture: a picture of its still objects, kept while they, the view, the light and
  // every material stay as they were; each update copies it and draws only what moves over it.
  struct StillPicture {
    Target target;
    std::uint64_t key = 0;
    std::uint64_t stillVersion = 0;  // the merged groups it shows: those merged up to this version
    bool valid = false;
  };
  std::unordered_map<TextureHandle, StillPicture> stillPictures;
  GLuint shadowFbo = 0, shadowTex = 0, whiteTex = 0;
  GLuint instanceVbo = 0, effectVbo = 0, overlayVbo = 0;
  GLuint effectVao = 0, overlayVao = 0, emptyVao = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<TextureHandle, GLuint> textures;
  std::vector<MeshVertex> vertexScratch;
  std::vector<std::uint32_t> indexScratch;
  std::vector<OverlayVertex> overlayScratch;
  // The shadow map on the GPU: the light's view-projection it was drawn with, and frames since.
  Mat4 shadowDrawnWith;
  bool shadowValid = false;
  int shadowAge = 0;
  GLuint shadowSampled = 0;  // the map the scene reads: shadowTex, or the still map when nothing moves
  GLuint stillShadowFbo = 0, stillShadowTex = 0;
  // shadowTex as a copy of the still map with what moves drawn over it: it differs from the
  // still map only in movingTexels while movingCopyValid.
  bool movingCopyValid = false;
  TexelRect movingTexels;
  Mat4 stillShadowDrawnWith;
  std::uint64_t stillVersion = 0, stillDissolves = 0;
  bool stillShadowValid = false;
};

bool GlBackend::BuildMeshVariant(const MeshVariant& v, std::string& error) {
  std::string defines;
  switch (v.base) {
    case MeshVariant::Base::Textured: break;
    case MeshVariant::Base::Plain: defines += "#define NO_MAIN_TEXTURE\n"; break;
    case MeshVariant::Base::Palette:
      defines += "#define PALETTE\n#define PALETTE_SIZE " + std::to_string(StillBatches::kPaletteColors) + "\n";
      break;
  }
  if (v.lit) defines += "#define LIT\n";
  if (v.cutPlane) defines += "#define CUT_PLANE\n";
  defines += "#define SHADOW_FILTER " + std::to_string(v.shadowFilter) + "\n";
  defines += "#define FOG_MODE " + std::to_string(v.fogMode) + "\n";
  if (v.fogPerVertex) defines += "#define FOG_PER_VERTEX\n";
  defines += shaders::kFog;
  auto program = std::make_unique<Program>();
  const bool ok = program->Build(shaders::kMeshVs, shaders::kMeshFs, "mesh", error, defines.c_str());
  meshPrograms[v.Key()] = ok ? std::move(program) : nullptr;
  return ok;
}

void GlBackend::BeginMeshPass(const FrameData& f) {
  meshPassFrame = &f;
  ++meshPassSerial;
  meshInUse = nullptr;
  meshPass.shadowFilter = !f.shadows ? 0 : (f.softShadows ? 2 : 1);
  meshPass.fogMode = 0;
  if (f.fog) meshPass.fogMode = f.fogMode == FogMode::Linear ? 1 : (f.fogMode == FogMode::Exponential ? 2 : 3);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowSampled ? shadowSampled : shadowTex);
  glActiveTexture(GL_TEXTURE0);
}

bool GlBackend::FogPerVertexFits(const rubble::DrawBatch& b, const GpuMesh& g) const {
  constexpr float kLongestEdge = 16;  // world units; the cities' fog deepens over 320 to 420
  return b.still && meshPass.fogMode != 0 && g.longestEdge <= kLongestEdge;
}

Program* GlBackend::UseMesh(MeshVariant::Base base, bool lit, bool cutPlane, bool fogPerVertex) {
  MeshVariant v = meshPass;
  v.base = base;
  v.lit = lit;
  v.cutPlane = cutPlane;
  v.fogPerVertex = fogPerVertex && v.fogMode != 0 && !cutPlane;
  if (!lit) v.shadowFilter = 0;  // nothing of the light is looked at
  auto it = meshPrograms.find(v.Key());
  if (it == meshPrograms.end()) {
    std::string error;
    if (!BuildMeshVariant(v, error)) Log::Error("Renderer: " + error);
    it = meshPrograms.find(v.Key());
  }
  Program* p = it->second.get();
  if (!p) return meshInUse = nullptr;
  if (meshInUse != p) glUseProgram(p->id);
  meshInUse = p;
  if (p->framePass == meshPassSerial) return p;
  // The first draw of this variant in the pass: the frame's uniforms.
  p->framePass = meshPassSerial;
  const FrameData& f = *meshPassFrame;
  glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, f.viewProjection.m);
  glUniformMatrix4fv(p->U("uShadowViewProj"), 1, GL_FALSE, shadowDrawnWith.m);
  glUniform1f(p->U("uNormalOffset"), f.shadowTexelWorld * 1.5f + f.shadowBias);
  SetVec3(p->U("uSunDir"), f.hasSun ? -f.sunDirection : Vec3{0, 1, 0});
  SetVec3(p->U("uSunColor"), f.hasSun ? Vec3{f.sunColor.r, f.sunColor.g, f.sunColor.b} : Vec3{});
  SetVec3(p->U("uAmbient"), {f.ambient.r, f.ambient.g, f.ambient.b});
  glUniform1f(p->U("uShadowStrength"), f.shadowStrength);
  glUniform1f(p->U("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
  SetVec3(p->U("uCameraPos"), f.cameraPosition);
  SetVec3(p->U("uFogColor"), {f.fogColor.r, f.fogColor.g, f.fogColor.b});
  glUniform3f(p->U("uFogParams"), f.fogDensity, f.fogEnd, 1.0f / std::max(f.fogEnd - f.fogStart, 1e-4f));
  glUniform1i(p->U("uMainTex"), 0);
  glUniform1i(p->U("uShadowMap"), 1);
  return p;
}

bool GlBackend::MeshMaterialUniforms(const Material& m, bool fogPerVertex) {
  const GLuint texture = TextureFor(m.MainTexture());
  // The slice highlight: an origin at infinity (or never set) hides it.
  const bool highlight = m.Name().rfind("HighlightSlice", 0) == 0;
  const Vec4 o = m.GetVector("CutPlaneOrigin", Vec4(INFINITY, INFINITY, INFINITY, 0));
  const Vec4 n = m.GetVector("CutPlaneNormal", Vec4(0, 1, 0, 0));
  const bool cut = highlight && std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) &&
                   (n.x * n.x + n.y * n.y + n.z * n.z) > 0;
  Program* p = UseMesh(texture == whiteTex ? MeshVariant::Base::Plain : MeshVariant::Base::Textured,
                       m.Shader() == ShaderKind::Lit, cut, fogPerVertex);
  if (!p) return false;
  SetColor(p->U("uColor"), m.GetColor());
  glBindTexture(GL_TEXTURE_2D, texture);
  Color e = Color::Black();
  if (m.IsKeywordEnabled("_EMISSION")) e = m.GetColor("_EmissionColor", Color::Black());
  SetVec3(p->U("uEmission"), {e.r, e.g, e.b});
  if (cut) {
    SetVec3(p->U("uCutPlaneNormal"), {n.x, n.y, n.z});
    SetVec3(p->U("uCutPlaneOrigin"), {o.x, o.y, o.z});
  }
  return true;
}

bool GlBackend::MeshPaletteUniforms(const std::vector<std::shared_ptr<Material>>& palette, bool fogPerVertex) {
  Program* p = UseMesh(MeshVariant::Base::Palette, palette.front()->Shader() == ShaderKind::Lit, false, fogPerVertex);
  if (!p) return false;
  float colors[StillBatches::kPaletteColors * 4] = {};
  const std::size_t n = std::min<std::size_t>(palette.size(), StillBatches::kPaletteColors);
  for (std::size_t i = 0; i < n; ++i) {
    const Color c = palette[i]->GetColor();
    const float rgba[] = {c.r, c.g, c.b, c.a};
    std::memcpy(colors + i * 4, rgba, sizeof rgba);
  }
  glUniform4fv(p->U("uPalette"), static_cast<GLsizei>(n), colors);
  SetVec3(p->U("uEmission"), {});
  return true;
}

Program* GlBackend::UseSky(float transition) {
  const int kind = transition <= 0.0f ? 0 : (transition >= 1.0f ? 1 : 2);
  if (!skyPrograms[kind] && !skyFailed[kind]) {
    static const char* const kDefines[] = {"#define SKY_DAY\n", "#define SKY_NIGHT\n", "#define SKY_DAY\n#define SKY_NIGHT\n"};
    auto program = std::make_unique<Program>();
    std::string error;
    if (program->Build(shaders::kSkyVs, shaders::kSkyFs, "sky", error, kDefines[kind])) {
      skyPrograms[kind] = std::move(program);
    } else {
      skyFailed[kind] = true;
      Log::Error("Renderer: " + error);
    }
  }
  Program* p = skyPrograms[kind].get();
  if (p) glUseProgram(p->id);
  return p;
}

// Puts the matrices of all batches into one buffer, which each batch then indexes by
// firstInstance. It must run before the first DrawBatch of a frame, and it also resets state that
// the overlay or another pass may have changed.
void GlBackend::UploadInstances(const FrameData& f) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Replacing the whole store lets the driver provide fresh memory instead of waiting for earlier
  // draws that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(Mat4)), f.instances.data(),
               GL_STREAM_DRAW);
  glFrontFace(GL_CW);  // clockwise front faces (left-handed world)
  // glClear and the blits honour the scissor rectangle, so one left on would limit them to a part
  // of the target.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

void GlBackend::Draw(const FrameData& f, FrameStats& stats) {
  ctx->MakeCurrent();
  if (!EnsureTargets(f.width, f.height, f.sceneScale)) return;
  if (f.shadows) EnsureShadowSize(f.shadowMapSize);
  UploadInstances(f);

  // Shadow map. A level may keep it for a few frames: the map is in world space, so only things
  // that move show their shadow a frame late, and a software GL is spared a pass and a flush.
  if (f.hasCamera && f.shadows) ++shadowAge;
  else shadowValid = stillShadowValid = movingCopyValid = false;  // a frame without shadows (a scene change, a new sun) starts afresh
  if (f.hasCamera && f.shadows && (!shadowValid || shadowAge >= std::max(f.shadowInterval, 1))) {
    shadowAge = 0;
    shadowValid = true;
    shadowDrawnWith = f.shadowViewProjection;
    if (f.stillShadowCasters.empty()) {
      stillShadowValid = movingCopyValid = false;
      DrawShadowCasters(shadowFbo, f.shadowCasters, f, stats, true);
      shadowSampled = shadowTex;
    } else {
      // The merged still objects have a map of their own, redrawn only when they or the light
      // box change; what moves is drawn over a copy of it, so a pixel looks up one map.
      const bool sameBox = stillShadowValid && stillDissolves == f.stillDissolves &&
                           std::memcmp(stillShadowDrawnWith.m, f.shadowViewProjection.m, sizeof stillShadowDrawnWith.m) == 0;
      if (sameBox && stillVersion != f.stillVersion) {
        // Only groups were merged: their shadows go over the kept map (depth keeps the nearest
        // either way), instead of every still caster again.
        DrawShadowCasters(stillShadowFbo, f.stillShadowCasters, f, stats, false, stillVersion);
        stillVersion = f.stillVersion;
        movingCopyValid = false;
      } else if (!sameBox) {
        DrawShadowCasters(stillShadowFbo, f.stillShadowCasters, f, stats, true);
        movingCopyValid = false;
        stillShadowValid = true;
        stillDissolves = f.stillDissolves;
        stillVersion = f.stillVersion;
        stillShadowDrawnWith = f.shadowViewProjection;
      }
      shadowSampled = stillShadowTex;
      if (!f.shadowCasters.empty()) {
        // A copy of a depth map is a plain copy of its memory on a software GL: cheaper than a
        // second lookup for every pixel. Once copied, only where the casters were last time
        // goes back to the still map's depths, and they are drawn where they are now.
        const TexelRect now = CasterTexels(f.shadowCasters, f);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadowFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
        if (!movingCopyValid) {
          glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
          movingCopyValid = true;
        } else if (!movingTexels.Empty()) {
          const TexelRect& r = movingTexels;
          glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        if (!now.Empty()) DrawShadowCasters(shadowFbo, f.shadowCasters, f, stats, false, 0, &now);
        movingTexels = now;
        shadowSampled = shadowTex;
      }
    }
  }

  const bool direct = !f.vignette.active && scene.w == final.w && scene.h == final.h;
  ScenePass(f, stats, direct ? final : scene);
  // In a window, a scene drawn at its own size goes up into the window with the overlay over it:
  // the frame is not copied once more. A scene of the window's size is drawn into the final
  // target (the window has no depth buffer) and copied there when presented.
  frameInWindow = ctx->HasWindow() && !direct;
  lastFrame = &f;
  PostAndOverlay(f, stats, direct, frameInWindow ? 0 : final.fbo);
}

GlBackend::TexelRect GlBackend::CasterTexels(const std::vector<rubble::DrawBatch>& casters, const FrameData& f) const {
  float x0 = 1, y0 = 1, x1 = -1, y1 = -1;  // in the light's clip space, -1 .. 1
  for (const rubble::DrawBatch& b : casters) {
    for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
      const Bounds seen = b.mesh->GetBounds().Transformed(f.shadowViewProjection * f.instances[b.firstInstance + i]);
      x0 = std::min(x0, seen.Min().x);
      y0 = std::min(y0, seen.Min().y);
      x1 = std::max(x1, seen.Max().x);
      y1 = std::max(y1, seen.Max().y);
    }
  }
  if (!(x0 <= x1 && y0 <= y1)) return {};  // nothing, or nothing but non-finite boxes
  const float size = static_cast<float>(shadowSize);
  auto texel = [&](float clip, float grow) {
    const float t = std::floor((clip * 0.5f + 0.5f) * size + grow);
    return static_cast<int>(std::clamp(t, 1.0f, size - 1.0f));
  };
  return {texel(x0, -2), texel(y0, -2), texel(x1, 3), texel(y1, 3)};
}

void GlBackend::DrawShadowCasters(GLuint fbo, const std::vector<rubble::DrawBatch>& casters, const FrameData& f,
                                  FrameStats& stats, bool clear, std::uint64_t mergedAfter, const TexelRect* within) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  // The edge texels stay cleared: a lookup outside the map clamps to them and reads lit.
  glEnable(GL_SCISSOR_TEST);
  if (within) {
    glScissor(within->x0, within->y0, within->x1 - within->x0, within->y1 - within->y0);
  } else {
    glScissor(1, 1, shadowSize - 2, shadowSize - 2);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Only faces toward the sun: a closed mesh's far side never ends up in the map anyway.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth.id);
  glUniformMatrix4fv(depth.U("uShadowViewProj"), 1, GL_FALSE, f.shadowViewProjection.m);
  for (const auto& b : casters) {
    if (mergedAfter > 0 && b.mergedAt <= mergedAfter) continue;
    if (DrawBatch(b)) {
      ++stats.drawCalls;
      ++stats.shadowDrawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
}

void GlBackend::DrawToTarget(TextureHandle handle, const FrameData& f, FrameStats& stats) {
  auto it = renderTargets.find(handle);
  if (it == renderTargets.end()) return;
  ctx->MakeCurrent();
  UploadInstances(f);
  const Target& target = it->second;
  const bool anyStill = std::any_of(f.opaque.begin(), f.opaque.end(), [](const rubble::DrawBatch& b) { return b.still; });
  if (!anyStill) {
    ScenePass(f, stats, target);
  } else {
    // Everything the still picture depends on.
    const std::uint64_t edits = Material::EditCount();
    // Merges alone leave the key: the groups merged since are drawn over the kept picture.
    std::uint64_t key = Fnv1a(&f.stillDissolves, sizeof f.stillDissolves);
    key = Fnv1a(&edits, sizeof edits, key);
    key = Fnv1a(f.viewProjection.m, sizeof f.viewProjection.m, key);
    const float look[] = {f.clearColor.r, f.clearColor.g, f.clearColor.b, f.ambient.r, f.ambient.g, f.ambient.b,
                          f.sunColor.r, f.sunColor.g, f.sunColor.b, f.sunDirection.x, f.sunDirection.y, f.sunDirection.z,
                          f.fogColor.r, f.fogColor.g, f.fogColor.b, f.fogDensity, f.fogStart, f.fogEnd,
                          f.fog ? 1.0f : 0.0f, f.hasSun ? 1.0f : 0.0f, static_cast<float>(f.fogMode),
                          f.drawSky ? 1.0f : 0.0f};
    key = Fnv1a(look, sizeof look, key);
    StillPicture& picture = stillPictures[handle];
    if (!picture.valid || picture.key != key || picture.target.w != target.w || picture.target.h != target.h) {
      if (picture.target.w != target.w || picture.target.h != target.h || !picture.target.fbo)
        MakeTarget(picture.target, target.w, target.h, true);
      ScenePass(f, stats, picture.target, ScenePart::Still);
      picture.key = key;
      picture.valid = true;
      picture.stillVersion = f.stillVersion;
    } else if (picture.stillVersion != f.stillVersion) {
      ScenePass(f, stats, picture.target, ScenePart::StillMerged, picture.stillVersion);
      picture.stillVersion = f.stillVersion;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    glBlitFramebuffer(0, 0, target.w, target.h, 0, 0, target.w, target.h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    ScenePass(f, stats, target, ScenePart::Moving);
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::ScenePass(const FrameData& f, FrameStats& stats, const Target& target, ScenePart part,
                          std::uint64_t mergedAfter) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.w, target.h);
  glDepthMask(GL_TRUE);
  if (part == ScenePart::All || part == ScenePart::Still) {
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (f.hasCamera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    BeginMeshPass(f);
    const Material* last = nullptr;
    bool lastFogPerVertex = false;
    bool ready = false;  // the current batch's variant is in use
    for (const auto& b : f.opaque) {
      if ((part == ScenePart::Still && !b.still) || (part == ScenePart::Moving && b.still)) continue;
      if (part == ScenePart::StillMerged && (!b.still || b.mergedAt <= mergedAfter)) continue;
      auto gpu = meshes.find(b.mesh->Id());
      if (gpu == meshes.end()) continue;  // not on the GPU: nothing to draw
      const bool fogPerVertex = FogPerVertexFits(b, gpu->second);
      if (b.palette) {
        ready = MeshPaletteUniforms(*b.palette, fogPerVertex);
        last = nullptr;
      } else if (b.material != last || fogPerVertex != lastFogPerVertex) {
        ready = MeshMaterialUniforms(*b.material, fogPerVertex);
        last = b.material;
        lastFogPerVertex = fogPerVertex;
      }
      if (ready && DrawBatch(b, gpu->second)) ++stats.drawCalls;
    }
    // The sky fills what no geometry covers (it writes no depth, so later geometry covers it).
    Program* skyProgram = nullptr;
    if ((part == ScenePart::All || part == ScenePart::Still) && f.drawSky && f.sky &&
        (skyProgram = UseSky(f.sky->GetFloat("_CubemapTransition", 0.0f)))) {
      Program& sky = *skyProgram;
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glUniformMatrix4fv(sky.U("uInvViewProj"), 1, GL_FALSE, f.viewProjection.Inverse().m);
      const Material& s = *f.sky;
      glUniform1f(sky.U("uTransition"), s.GetFloat("_CubemapTransition", 0.0f));
      glUniform1f(sky.U("uExposure"), s.GetFloat("_Exposure", 1.0f));
      SetVec3(sky.U("uSunDir"), f.hasSun ? -f.sunDirection : Vec3{0.3f, 0.6f, 0.4f}.Normalized());
      auto c3 = [&](const char* name, Color def) {
        const Color c = s.GetColor(name, def);
        return Vec3{c.r, c.g, c.b};
      };
      SetVec3(sky.U("uDayTop"), c3("_DayTopColor", {0.20f, 0.42f, 0.82f}));
      SetVec3(sky.U("uDayHorizon"), c3("_DayHorizonColor", {0.72f, 0.83f, 0.95f}));
      SetVec3(sky.U("uNightTop"), c3("_NightTopColor", {0.008f, 0.012f, 0.04f}));
      SetVec3(sky.U("uNightHorizon"), c3("_NightHorizonColor", {0.04f, 0.06f, 0.14f}));
      SetVec3(sky.U("uGround"), c3("_GroundColor", {0.36f, 0.37f, 0.39f}));
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
    }
    if (part == ScenePart::Still || part == ScenePart::StillMerged) {
      glDepthMask(GL_TRUE);
      return;
    }
    // Transparent meshes, then effects: blended, no depth writes.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!f.transparent.empty()) {
      glEnable(GL_CULL_FACE);
      BeginMeshPass(f);
      for (const auto& b : f.transparent) {
        if (!MeshMaterialUniforms(*b.material, false)) continue;  // never merged: fog per pixel
        if (b.material->Shader() == ShaderKind::Additive) {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (DrawBatch(b)) ++stats.drawCalls;
      }
    }
    if (!f.effects.empty()) {
      glDisable(GL_CULL_FACE);
      glUseProgram(effect.id);
      glUniformMatrix4fv(effect.U("uViewProj"), 1, GL_FALSE, f.viewProjection.m);
      glUniform1i(effect.U("uMainTex"), 0);
      glBindVertexArray(effectVao);
      glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.effectVertices.size() * sizeof(EffectVertex)),
                   f.effectVertices.data(), GL_STREAM_DRAW);
      for (const auto& e : f.effects) {
        const bool additive = e.material->Shader() == ShaderKind::Additive;
        if (additive) {
          glBlendFunc(GL_ONE, GL_ONE);
        } else {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUniform1i(effect.U("uAdditive"), additive ? 1 : 0);
        SetColor(effect.U("uColor"), e.material->GetColor());
        const TextureHandle t = e.material->MainTexture();
        glUniform1i(effect.U("uTextured"), t != 0 ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(t));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(e.firstVertex), static_cast<GLsizei>(e.vertexCount));
        ++stats.drawCalls;
      }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

void GlBackend::PostAndOverlay(const FrameData& f, FrameStats& stats, bool direct, GLuint out) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (f.vignette.active) {
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, final.w, final.h);
    glUseProgram(vignette.id);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glUniform1i(vignette.U("uScene"), 0);
    glUniform1f(vignette.U("uIntensity"), f.vignette.intensity);
    glUniform1f(vignette.U("uSmoothness"), f.vignette.smoothness);
    SetVec3(vignette.U("uColor"), {f.vignette.color.r, f.vignette.color.g, f.vignette.color.b});
    glUniform2f(vignette.U("uCenter"), f.vignette.center.x, f.vignette.center.y);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
  } else if (!direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out);
    glBlitFramebuffer(0, 0, scene.w, scene.h, 0, 0, final.w, final.h, GL_COLOR_BUFFER_BIT,
                      scene.w == final.w && scene.h == final.h ? GL_NEAREST : GL_LINEAR);
  }

  // UI overlay, in submission order.
  glBindFramebuffer(GL_FRAMEBUFFER, out);
  glViewport(0, 0, final.w, final.h);
  if (f.overlay && !f.overlay->empty()) {
    overlayScratch.clear();
    for (const auto& b : *f.overlay) overlayScratch.insert(overlayScratch.end(), b.vertices.begin(), b.vertices.end());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    glUniform2f(overlay.U("uScreen"), static_cast<float>(final.w), static_cast<float>(final.h));
    glUniform1i(overlay.U("uTex"), 0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayScratch.size() * sizeof(OverlayVertex)),
                 overlayScratch.data(), GL_STREAM_DRAW);
    GLint first = 0;
    for (const auto& b : *f.overlay) {
      const auto n = static_cast<GLsizei>(b.vertices.size());
      if (n >= 3) {
        if (b.hasClip) {
          glEnable(GL_SCISSOR_TEST);
          const int x = static_cast<int>(b.clipX), w = static_cast<int>(b.clipW), h = static_cast<int>(b.clipH);
          const int y = final.h - static_cast<int>(b.clipY) - h;  // GL scissor counts from the bottom
          glScissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, first, n - n % 3);
        ++stats.drawCalls;
      }
      first += n;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!gl_api::kCheapErrorQuery) return;
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    static int reported = 0;
    if (reported++ < 5) Log::Error("Renderer: GL error " + std::to_string(e) + " in a frame");
  }
}

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(const GlBackendRequest& req, std::string& error) {
  std::unique_ptr<GlContext> ctx = CreateGlContext(req, error);
  if (!ctx) return nullptr;
  auto backend = std::make_unique<GlBackend>(std::move(ctx), req.width, req.height, req.shadowMapSize);
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace rubble

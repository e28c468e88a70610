/*
 * Draws a frame's batches with a deliberately plain OpenGL renderer, one sun, one shadow map and
 * flat material colours, and times it beside the game's own backend. The wrapper passes meshes and
 * size changes to both renderers, sends frames to the game's backend and keeps a copy of the
 * latest one. The caller's probe holds two callbacks that draw that copy through the plain
 * renderer and read its pixels back. The two renderers have separate GL contexts, so the plain one
 * makes its own current before it touches GL. Meshes have to be uploaded before a batch that uses
 * them can appear.
 */
#include "floor_backend.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/render/gl_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace rubble::bench {
namespace {

constexpr int kShadowSize = 2048;

// The model matrix comes per instance and takes four attribute slots, 3 to 6, one for each column.
// UploadMesh and DrawOne rely on these numbers, so a change here has to be made there too.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
out vec3 vNormal;
out vec4 vShadow;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vNormal = mat3(aModel) * aNormal;
  vShadow = uShadowViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// The shadow position is divided by w and moved from -1..1 to 0..1 to match the depth map, so a
// clip depth of 0 is looked up at 0.5. The 0.002 taken off the depth keeps a lit surface from
// shadowing itself through rounding. The lookup returns the lit share, which scales only the sun's
// part: ambient light stays in full shadow.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vShadow;
uniform vec3 uColor;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
void main() {
  vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  float lit = texture(uShadowMap, vec3(s.xy, s.z - 0.002));
  float d = max(dot(normalize(vNormal), uToSun), 0.0) * lit;
  outColor = vec4(uColor * (uAmbient + uSun * d), 1.0);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
)";

// Empty because the shadow pass needs only the depth that the rasteriser writes by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// A shader deleted while attached is only marked for deletion, so the program keeps both for as
// long as it lives.
GLuint Link(const char* vs, const char* fs) {
  const GLuint p = glCreateProgram();
  const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  struct Range {
    // Offset is in bytes into the index buffer, as glDrawElementsInstanced takes it, while count
    // is in indices.
    std::size_t offset;
    GLsizei count;
  };
  std::vector<Range> submeshes;
};

class FloorBackend final : public RenderBackend {
 public:
  // Issues GL calls without making the context current first, so the context handed in must
  // already be current on this thread.
  FloorBackend(std::unique_ptr<GlContext> c, int w, int h) : ctx(std::move(c)), width(w), height(h) {
    lit = Link(kLitVertex, kLitFragment);
    depth = Link(kDepthVertex, kDepthFragment);
    glGenBuffers(1, &instanceBuffer);
    MakeTarget();
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Makes a texture read return the result of a depth comparison, which the sampler2DShadow in
    // the lit shader requires. Without it the lookup is undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // This framebuffer has depth only, so colour writes and reads are turned off; desktop GL may
    // otherwise call it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }

  std::string_view Name() const override { return "floor"; }
  void OutputSize(int& w, int& h) override {
    w = width;
    h = height;
  }
  // Only the colour and depth target depends on the output size; the shadow map keeps its own.
  void SetOutputSize(int w, int h) override {
    width = w;
    height = h;
    ctx->MakeCurrent();
    MakeTarget();
  }

  // The first upload of an id creates its vertex array and buffers, and a later one refills the
  // same buffers, so a changed mesh can be sent again.
  void UploadMesh(const Mesh& m) override {
    ctx->MakeCurrent();  // the game's own renderer may run beside this one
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
      // The index buffer binding is stored in the vertex array. Binding the vertex array below is
      // therefore enough for the index upload to reach this mesh's buffer, whereas the vertex
      // buffer has to be bound again by hand.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
      // Sets the matrix columns to advance once per instance instead of once per vertex. Their
      // pointers are left to DrawOne, as they differ for each batch.
      for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
      }
    }
    glBindVertexArray(g.vao);
    std::vector<MeshVertex> vertices;
    m.BuildInterleaved(vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    std::vector<std::uint32_t> indices;
    g.submeshes.clear();
    for (std::size_t s = 0; s < m.SubMeshCount(); ++s) {
      const auto& tri = m.Triangles(s);
      // Submeshes are packed end to end in one index buffer: with 6 and then 12 indices the ranges
      // are {0, 6} and {24, 12}. DrawOne counts on there being no gaps when it draws a whole mesh
      // at once.
      g.submeshes.push_back({indices.size() * sizeof(std::uint32_t), static_cast<GLsizei>(tri.size())});
      indices.insert(indices.end(), tri.begin(), tri.end());
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  void ReleaseMesh(std::uint64_t id) override {
    ctx->MakeCurrent();
    auto it = meshes.find(id);
    if (it == meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    meshes.erase(it);
  }
  // Textures are ignored, since the lit shader takes its colour from the material alone.
  void CreateTexture(TextureHandle, int, int, TextureFormat, const std::uint8_t*) override {}
  void UpdateTexture(TextureHandle, TextureFormat, int, int, int, int, const std::uint8_t*) override {}
  void DestroyTexture(TextureHandle) override {}

  // Uploads the instance matrices of the whole frame once, and each batch then picks its run by
  // firstInstance. A frame without a camera draws nothing and leaves the target as it was.
  void Draw(const FrameData& f, FrameStats& stats) override {
    ctx->MakeCurrent();
    if (!f.hasCamera) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(Mat4)), f.instances.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the game's winding (a left-handed world): the same faces are culled
    // The shadow pass adds its draw calls and triangles to stats, so the first frame drawn with a
    // camera reports more work than later ones and takes longer.
    if (!shadowDrawn) {
      // Once: the floor keeps its shadow map, as a scene that stands still may.
      shadowDrawn = true;
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glViewport(0, 0, kShadowSize, kShadowSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glUseProgram(depth);
      glUniformMatrix4fv(glGetUniformLocation(depth, "uViewProj"), 1, GL_FALSE, f.shadowViewProjection.m);
      for (const auto* list : {&f.shadowCasters, &f.stillShadowCasters})
        for (const DrawBatch& b : *list) DrawOne(b, stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The shadow pass leaves its own square viewport set, so the output size is restored here.
    glViewport(0, 0, width, height);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(lit);
    glUniformMatrix4fv(glGetUniformLocation(lit, "uViewProj"), 1, GL_FALSE, f.viewProjection.m);
    glUniformMatrix4fv(glGetUniformLocation(lit, "uShadowViewProj"), 1, GL_FALSE, f.shadowViewProjection.m);
    // The shader's dot product needs the direction towards the sun, the reverse of the way its
    // light travels.
    const Vec3 toSun = -f.sunDirection;
    glUniform3f(glGetUniformLocation(lit, "uToSun"), toSun.x, toSun.y, toSun.z);
    glUniform3f(glGetUniformLocation(lit, "uSun"), f.sunColor.r, f.sunColor.g, f.sunColor.b);
    glUniform3f(glGetUniformLocation(lit, "uAmbient"), f.ambient.r, f.ambient.g, f.ambient.b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform1i(glGetUniformLocation(lit, "uShadowMap"), 0);
    const GLint color = glGetUniformLocation(lit, "uColor");
    // Transparent batches come after the opaque ones but are drawn the same way: blending is never
    // enabled here and the shader writes an alpha of 1.
    for (const auto* list : {&f.opaque, &f.transparent})
      for (const DrawBatch& b : *list) {
        const Color c = b.material ? b.material->GetColor() : Color::White();
        glUniform3f(color, c.r, c.g, c.b);
        DrawOne(b, stats);
      }
  }
  void Present() override {}
  // Waits until the GPU has done all the work issued so far, which lets a timing around Draw and
  // Finish cover the drawing and not just the submission.
  void Finish() override {
    ctx->MakeCurrent();
    glFinish();
  }
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
    ctx->MakeCurrent();
    w = width;
    h = height;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Flips the image to start at the top: at a height of 720, output row 0 is copied from raw row
    // 719.
    for (int y = 0; y < h; ++y)  // GL rows start at the bottom
      std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
    return true;
  }

 private:
  std::unique_ptr<GlContext> ctx;
  int width, height;
  GLuint lit = 0, depth = 0, instanceBuffer = 0;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  GLuint shadowFbo = 0, shadowMap = 0;
  // Stays set once the map is drawn, also across a change of output size.
  bool shadowDrawn = false;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;

  // Replaces the colour and depth target with one of the current width and height, freeing the
  // previous one if there is any. The caller makes the context current.
  void MakeTarget() {
    if (fbo) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteRenderbuffers(1, &colorRb);
      glDeleteRenderbuffers(1, &depthRb);
    }
    glGenRenderbuffers(1, &colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
  }

  // Returns false, and counts nothing, when the mesh was not uploaded, the submesh index is out of
  // range or the range holds no indices.
  bool DrawOne(const DrawBatch& b, FrameStats& stats) {
    auto it = meshes.find(b.mesh->Id());
    if (it == meshes.end()) return false;
    const GpuMesh& g = it->second;
    GLsizei count = 0;
    std::size_t offset = 0;
    // The ranges lie back to back, so the first offset and the summed counts cover the whole mesh
    // in one call.
    if (b.submesh == DrawBatch::kAllSubMeshes) {
      if (g.submeshes.empty()) return false;
      offset = g.submeshes.front().offset;
      for (const auto& s : g.submeshes) count += s.count;
    } else if (b.submesh < g.submeshes.size()) {
      offset = g.submeshes[b.submesh].offset;
      count = g.submeshes[b.submesh].count;
    }
    if (count == 0) return false;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The draw call has no base instance, so the matrix pointers are moved to the batch's first
    // instance instead. With 64-byte matrices and firstInstance 3, the columns start at bytes 192,
    // 208, 224 and 240. The pointers refer to the buffer bound at that moment, hence the bind just
    // above.
    const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(Mat4);
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(base + i * 16));
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset),
                            static_cast<GLsizei>(b.instanceCount));
    ++stats.drawCalls;
    // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
    stats.triangles += static_cast<long long>(count / 3) * b.instanceCount;
    return true;
  }
};

/// The game's own backend, with the floor beside it: every mesh goes to both, every frame to the
/// game's, and the floor draws the last frame when asked (outside the game's frame).
class GameWithFloor final : public RenderBackend {
 public:
  GameWithFloor(std::unique_ptr<RenderBackend> g, std::unique_ptr<FloorBackend> f, std::shared_ptr<FloorProbe> p)
      : game(std::move(g)), floor(std::move(f)), probe(std::move(p)) {
    // The time returned includes waiting for the GPU. Stats start fresh for each call, so they
    // describe this one draw.
    probe->drawFloor = [this] {
      FrameStats stats;
      const auto t0 = std::chrono::steady_clock::now();
      floor->Draw(last, stats);
      floor->Finish();
      probe->stats = stats;
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    probe->readFloor = [this](std::vector<std::uint8_t>& rgba, int& w, int& h) { return floor->ReadPixels(rgba, w, h); };
  }
  // The caller shares the probe and may keep it longer than this object. Both callbacks capture
  // this, so they are emptied here, and a caller should test them before use.
  ~GameWithFloor() override {
    probe->drawFloor = nullptr;
    probe->readFloor = nullptr;
  }
  std::string_view Name() const override { return game->Name(); }
  void OutputSize(int& w, int& h) override { game->OutputSize(w, h); }
  void SetOutputSize(int w, int h) override {
    game->SetOutputSize(w, h);
    floor->SetOutputSize(w, h);
  }
  void UploadMesh(const Mesh& m) override {
    game->UploadMesh(m);
    floor->UploadMesh(m);
  }
  void ReleaseMesh(std::uint64_t id) override {
    game->ReleaseMesh(id);
    floor->ReleaseMesh(id);
  }
  void CreateTexture(TextureHandle h, int w, int ht, TextureFormat f, const std::uint8_t* px) override {
    game->CreateTexture(h, w, ht, f, px);
  }
  void UpdateTexture(TextureHandle h, TextureFormat f, int x, int y, int w, int ht, const std::uint8_t* px) override {
    game->UpdateTexture(h, f, x, y, w, ht, px);
  }
  void DestroyTexture(TextureHandle h) override { game->DestroyTexture(h); }
  void CreateRenderTarget(TextureHandle h, int w, int ht) override { game->CreateRenderTarget(h, w, ht); }
  // Frames for a render target go to the game's backend only and do not replace the kept one, so
  // the floor redraws the main view.
  void DrawToTarget(TextureHandle h, const FrameData& f, FrameStats& stats) override { game->DrawToTarget(h, f, stats); }
  void Draw(const FrameData& f, FrameStats& stats) override {
    game->Draw(f, stats);
    // The floor draws from this copy later, following the mesh and material of each batch, so
    // those must still exist when the probe is called. The overlay pointer is dropped because the
    // floor does not draw it.
    last = f;
    last.overlay = nullptr;
  }
  void Present() override { game->Present(); }
  void Finish() override { game->Finish(); }
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override { return game->ReadPixels(rgba, w, h); }

 private:
  std::unique_ptr<RenderBackend> game;
  std::unique_ptr<FloorBackend> floor;
  std::shared_ptr<FloorProbe> probe;
  FrameData last;
};

}  // namespace

// Returns null if either the game's backend or the second context can't be created, with error
// handed to both creators for the reason.
std::unique_ptr<RenderBackend> CreateGameWithFloor(int width, int height, std::shared_ptr<FloorProbe> probe,
                                                   std::string& error) {
  GlBackendRequest request;
  request.window = false;
  request.width = width;
  request.height = height;
  std::unique_ptr<RenderBackend> game = CreateGlBackend(request, error);
  if (!game) return nullptr;
  // Created after the game's backend and directly before FloorBackend, whose constructor issues
  // its GL calls into the current context.
  std::unique_ptr<GlContext> ctx = CreateEglContext(error);
  if (!ctx) return nullptr;
  auto floor = std::make_unique<FloorBackend>(std::move(ctx), width, height);
  return std::make_unique<GameWithFloor>(std::move(game), std::move(floor), std::move(probe));
}

}  // namespace rubble::bench

#include "fracture/obj_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "fracture/mesh_attributes.h"
#include "fracture/text_scan.h"

namespace rubble::fracture {
namespace {

/// A face corner: position, uv and normal indices (0-based; -1 when absent).
struct Corner {
  std::int32_t v, t, n;
  bool operator==(const Corner&) const = default;
};

/// Corner -> vertex index, by open addressing (the corner table is the hot spot of large files).
class CornerTable {
 public:
  CornerTable() { Rehash(1024); }
  /// The vertex of c, adding it as vertex `next` when new; added says which.
  std::uint32_t Find(const Corner& c, std::uint32_t next, bool& added) {
    if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
    std::size_t i = Hash(c) & (slots_.size() - 1);
    while (slots_[i].vertex != kEmpty) {
      if (slots_[i].corner == c) {
        added = false;
        return slots_[i].vertex;
      }
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {c, next};
    ++count_;
    added = true;
    return next;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  struct Slot {
    Corner corner{};
    std::uint32_t vertex = kEmpty;
  };
  static std::size_t Hash(const Corner& c) {
    std::uint64_t h = static_cast<std::uint32_t>(c.v) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.t)) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.n)) + 0x165667B19E3779F9ull) * 0x27D4EB2F165667C5ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  void Rehash(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    count_ = 0;
    for (const Slot& s : old) {
      if (s.vertex == kEmpty) continue;
      std::size_t i = Hash(s.corner) & (size - 1);
      while (slots_[i].vertex != kEmpty) i = (i + 1) & (size - 1);
      slots_[i] = s;
      ++count_;
    }
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

/// The object being read: its corners, and its triangles by material.
struct ObjectBuilder {
  std::string name;
  CornerTable table;
  std::vector<Corner> corners;
  std::vector<std::string> materials;
  std::vector<std::vector<std::uint32_t>> submeshes;
  int current = -1;  // sub-mesh of the material in use; -1 until a face needs it
  bool missingNormals = false, missingUvs = false;

  std::vector<std::uint32_t>& Target(const std::string& material) {
    if (current < 0) {
      for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] == material) current = static_cast<int>(i);
      }
      if (current < 0) {
        materials.push_back(material);
        submeshes.emplace_back();
        current = static_cast<int>(submeshes.size()) - 1;
      }
    }
    return submeshes[static_cast<std::size_t>(current)];
  }
};

/// Resolves a 1-based (or negative, relative) OBJ index against count; -1 when out of range.
std::int32_t Resolve(long long index, std::size_t count) {
  const long long n = static_cast<long long>(count);
  const long long r = index > 0 ? index - 1 : n + index;
  return (index == 0 || r < 0 || r >= n) ? -1 : static_cast<std::int32_t>(r);
}

}  // namespace

MeshReadResult ReadObj(std::string_view text) {
  MeshReadResult result;
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  ObjectBuilder object;
  std::string material;
  std::vector<std::uint32_t> face;
  TextScanner scan(text);

  auto fail = [&](const std::string& why) {
    result = {};
    result.error = "line " + std::to_string(scan.LineNumber()) + ": " + why;
    return result;
  };
  auto finish = [&] {
    std::size_t triangles = 0;
    for (const auto& s : object.submeshes) triangles += s.size();
    if (triangles == 0) return;
    MeshObject out;
    MeshData& mesh = out.mesh;
    mesh.name = object.name;
    mesh.positions.reserve(object.corners.size());
    for (const Corner& c : object.corners) mesh.positions.push_back(positions[static_cast<std::size_t>(c.v)]);
    if (!object.missingNormals) {
      mesh.normals.reserve(object.corners.size());
      for (const Corner& c : object.corners) mesh.normals.push_back(normals[static_cast<std::size_t>(c.n)]);
    }
    if (!object.missingUvs) {
      mesh.uvs.reserve(object.corners.size());
      for (const Corner& c : object.corners) mesh.uvs.push_back(uvs[static_cast<std::size_t>(c.t)]);
    }
    mesh.submeshes = std::move(object.submeshes);
    out.materials = std::move(object.materials);
    CompleteNormalsAndUvs(mesh, result.generatedNormals, result.generatedUvs);
    result.objects.push_back(std::move(out));
  };
  // Reads count numbers of a v, vt or vn line into out; the message says which kind failed.
  auto numbers = [&](float* out, int required, int optional, const char* what, std::string& why) {
    for (int k = 0; k < required + optional; ++k) {
      const std::string_view tok = scan.Token();
      if (tok.empty()) {
        if (k < required) {
          why = std::string(what) + " needs " + std::to_string(required) + " numbers";
          return false;
        }
        return true;
      }
      switch (ParseFloatToken(tok, out[k])) {
        case NumberStatus::Ok: break;
        case NumberStatus::Malformed: why = std::string("bad ") + what + " '" + std::string(tok) + "'"; return false;
        case NumberStatus::NotFinite:
          why = std::string(what) + " '" + std::string(tok) + "' is not a finite number";
          return false;
      }
    }
    return true;
  };

  std::string why;
  while (scan.NextLine()) {
    scan.DropComment();
    const std::string_view kind = scan.Token();
    if (kind.empty()) continue;
    if (kind == "v") {
      float p[3];
      if (!numbers(p, 3, 0, "vertex coordinate", why)) return fail(why);
      positions.emplace_back(p[0], p[1], p[2]);
    } else if (kind == "vt") {
      float t[2] = {0, 0};
      if (!numbers(t, 1, 1, "texture coordinate", why)) return fail(why);
      uvs.emplace_back(t[0], t[1]);
    } else if (kind == "vn") {
      float n[3];
      if (!numbers(n, 3, 0, "normal", why)) return fail(why);
      normals.emplace_back(n[0], n[1], n[2]);
    } else if (kind == "f") {
      face.clear();
      for (std::string_view tok = scan.Token(); !tok.empty(); tok = scan.Token()) {
        std::string_view parts[3];
        int count = 0;
        while (true) {
          const std::size_t slash = tok.find('/');
          if (count == 3) return fail("bad face corner");
          parts[count++] = tok.substr(0, slash);
          if (slash == std::string_view::npos) break;
          tok.remove_prefix(slash + 1);
        }
        Corner c{-1, -1, -1};
        long long raw = 0;
        if (!ParseIntToken(parts[0], raw)) return fail("bad face corner '" + std::string(parts[0]) + "'");
        if ((c.v = Resolve(raw, positions.size())) < 0) {
          return fail("face refers to a missing vertex (" + std::to_string(raw) + "; " +
                      std::to_string(positions.size()) + " defined so far)");
        }
        if (count > 1 && !parts[1].empty()) {
          if (!ParseIntToken(parts[1], raw) || (c.t = Resolve(raw, uvs.size())) < 0) {
            return fail("face refers to a missing texture coordinate");
          }
        }
        if (count > 2 && !parts[2].empty()) {
          if (!ParseIntToken(parts[2], raw) || (c.n = Resolve(raw, normals.size())) < 0) {
            return fail("face refers to a missing normal");
          }
        }
        object.missingUvs |= c.t < 0;
        object.missingNormals |= c.n < 0;
        bool added = false;
        const std::uint32_t vertex = object.table.Find(c, static_cast<std::uint32_t>(object.corners.size()), added);
        if (added) object.corners.push_back(c);
        face.push_back(vertex);
      }
      if (face.size() < 3) return fail("face needs at least three corners");
      std::vector<std::uint32_t>& target = object.Target(material);
      for (std::size_t k = 1; k + 1 < face.size(); ++k) {
        target.insert(target.end(), {face[0], face[k], face[k + 1]});
      }
    } else if (kind == "usemtl") {
      material = std::string(scan.Rest());
      object.current = -1;
    } else if (kind == "o") {
      finish();
      object = ObjectBuilder{};
      object.name = std::string(scan.Rest());
    }
    // Other statements (g, s, l, p, mtllib, ...) do not change the surface.
  }
  finish();
  if (result.objects.empty()) return fail("no faces");
  result.ok = true;
  return result;
}

}  // namespace rubble::fracture

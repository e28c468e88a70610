/*
 * Turns the bytes of an STL file into mesh objects. ReadStl tries the text reader first when the
 * bytes look like text, and otherwise, or when that fails, checks the byte count against the
 * header before the binary reader runs. Both readers pass one triangle at a time to a SoupBuilder,
 * which settles the normal, merges equal corners and hands over its object once at the end. An
 * error returns a fresh result holding just the message, so objects read before it are dropped.
 */
#include "fracture/stl_reader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "fracture/mesh_attributes.h"
#include "fracture/text_scan.h"

namespace rubble::fracture {
namespace {

// The triangle count fills the last four of these bytes, 80 to 83.
constexpr std::size_t kHeaderBytes = 84;
// Twelve floats take 48 bytes (normal, then three corners); the last two bytes of a record are
// skipped.
constexpr std::size_t kTriangleBytes = 50;

/// Builds one object from triangle soup, sharing corners with equal position and normal bits.
class SoupBuilder {
 public:
  explicit SoupBuilder(std::string name) { object_.mesh.name = std::move(name); }

  void Add(const Vec3 (&p)[3], Vec3 normal) {
    // For corners (0,0,0), (1,0,0), (0,1,0) this is (0,0,1), so a given normal of (0,0,-1) has dot
    // product -1 and is replaced. A flat triangle has a zero cross product, so a nonzero given
    // normal is kept there.
    const Vec3 own = Vec3::Cross(p[1] - p[0], p[2] - p[0]);
    // Many exporters write zeros; some write a normal that disagrees with the winding. The
    // winding decides which side is out, so the triangle's own normal wins then.
    if (!(normal.SqrLength() > 0) || Vec3::Dot(normal, own) < 0) {
      normal = own.Normalized();
      computedNormals_ = true;
    } else {
      normal = normal.Normalized();
    }
    for (const Vec3& corner : p) indices_.push_back(Vertex(corner, normal));
  }
  std::size_t TriangleCount() const { return indices_.size() / 3; }

  // Call once, after the last Add: the indices and the object are moved out. Callers test
  // TriangleCount first, so an empty mesh never gets here.
  MeshObject Finish(MeshReadResult& result) {
    object_.mesh.submeshes.push_back(std::move(indices_));
    object_.materials.emplace_back();
    // OR-ed in, so a solid whose normals were all usable does not clear what an earlier solid set.
    result.generatedNormals |= computedNormals_;
    CompleteNormalsAndUvs(object_.mesh, result.generatedNormals, result.generatedUvs);
    return std::move(object_);
  }

 private:
  // Comparing bits keeps equality in step with the hash. With the normal in the key, a cube's 8
  // corners become 24 vertices, one per adjoining face direction, which keeps its edges sharp.
  struct Key {
    std::uint32_t bits[6];
    bool operator==(const Key& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = 0xcbf29ce484222325ull;
      for (std::uint32_t b : k.bits) h = (h ^ b) * 0x100000001b3ull;
      return static_cast<std::size_t>(h);
    }
  };
  std::uint32_t Vertex(Vec3 p, Vec3 n) {
    // +0 and -0 are one position.
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f == 0 ? 0.0f : f); };
    const Key key{{bits(p.x), bits(p.y), bits(p.z), bits(n.x), bits(n.y), bits(n.z)}};
    // The size before the push is the index the new vertex will get, so positions and normals must
    // grow together, and only when the key is new.
    auto [it, added] = vertices_.try_emplace(key, static_cast<std::uint32_t>(object_.mesh.positions.size()));
    if (added) {
      object_.mesh.positions.push_back(p);
      object_.mesh.normals.push_back(n);
    }
    return it->second;
  }

  MeshObject object_;
  std::vector<std::uint32_t> indices_;
  std::unordered_map<Key, std::uint32_t, KeyHash> vertices_;
  bool computedNormals_ = false;
};

// Assembles the value from the highest byte down, so the host's byte order does not matter: 00 00
// 80 3F gives 0x3F800000, which is 1.0. The unsigned cast stops bytes from 0x80 up from
// sign-extending over the others.
float LittleFloat(const char* p) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p[i]);
  return std::bit_cast<float>(u);
}

MeshReadResult Fail(std::string why) {
  MeshReadResult r;
  r.error = std::move(why);
  return r;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Does no bounds checks of its own: the caller must have matched count to the size of bytes.
// Record 2, for example, starts at 84 + 2 * 50 = 184.
MeshReadResult ReadBinary(std::string_view bytes, std::uint32_t count) {
  MeshReadResult result;
  SoupBuilder soup("");
  for (std::uint32_t t = 0; t < count; ++t) {
    const char* rec = bytes.data() + kHeaderBytes + static_cast<std::size_t>(t) * kTriangleBytes;
    Vec3 n(LittleFloat(rec), LittleFloat(rec + 4), LittleFloat(rec + 8));
    Vec3 p[3];
    for (int k = 0; k < 3; ++k) {
      const char* c = rec + 12 + 12 * k;
      p[k] = Vec3(LittleFloat(c), LittleFloat(c + 4), LittleFloat(c + 8));
      if (!Finite(p[k])) {
        return Fail("triangle " + std::to_string(t) + " has a coordinate that is not a finite number");
      }
    }
    // A bad normal can be rebuilt from the corners, so it becomes zero and Add computes one; a bad
    // coordinate cannot, so it ends the read.
    if (!Finite(n)) n = Vec3{};
    soup.Add(p, n);
  }
  if (soup.TriangleCount() == 0) return Fail("no triangles");
  result.objects.push_back(soup.Finish(result));
  result.ok = true;
  return result;
}

MeshReadResult ReadAscii(std::string_view text) {
  MeshReadResult result;
  TextScanner scan(text);
  // Holds the scanner by reference, so the message names the line being read when it is called.
  auto fail = [&](const std::string& why) { return Fail("line " + std::to_string(scan.LineNumber()) + ": " + why); };
  std::optional<SoupBuilder> solid;
  Vec3 normal, corners[3];
  int cornerCount = -1;  // -1 outside a facet
  while (scan.NextLine()) {
    const std::string_view kind = scan.Token();
    if (kind.empty()) continue;
    if (kind == "solid") {
      if (solid) return fail("'solid' inside a solid");
      solid.emplace(std::string(scan.Rest()));
    } else if (!solid) {
      return fail("'" + std::string(kind) + "' outside a solid");
    } else if (kind == "facet") {
      if (cornerCount >= 0) return fail("'facet' inside a facet");
      float n[3] = {0, 0, 0};
      if (scan.Token() != "normal") return fail("'facet' needs 'normal nx ny nz'");
      for (float& v : n) {
        // A missing number arrives as an empty token and counts as malformed, so a bare "facet
        // normal" gives the zero vector.
        if (ParseFloatToken(scan.Token(), v) != NumberStatus::Ok) v = 0;  // a bad normal is recomputed
      }
      normal = Vec3(n[0], n[1], n[2]);
      cornerCount = 0;
    } else if (kind == "vertex") {
      if (cornerCount < 0) return fail("'vertex' outside a facet");
      // Must come before the store below, since corners has room for three.
      if (cornerCount == 3) return fail("facet with more than three vertices");
      float v[3];
      for (float& c : v) {
        const std::string_view tok = scan.Token();
        switch (ParseFloatToken(tok, c)) {
          case NumberStatus::Ok: break;
          case NumberStatus::Malformed:
            return fail(tok.empty() ? std::string("vertex needs three coordinates") : "bad vertex coordinate '" + std::string(tok) + "'");
          case NumberStatus::NotFinite:
            return fail("vertex coordinate '" + std::string(tok) + "' is not a finite number");
        }
      }
      corners[cornerCount++] = Vec3(v[0], v[1], v[2]);
    } else if (kind == "endfacet") {
      if (cornerCount != 3) return fail("facet without three vertices");
      solid->Add(corners, normal);
      cornerCount = -1;
    } else if (kind == "endsolid") {
      if (cornerCount >= 0) return fail("'endsolid' inside a facet");
      // A solid without facets adds no object and is no error in itself; the read fails only if no
      // solid had any.
      if (solid->TriangleCount() > 0) result.objects.push_back(solid->Finish(result));
      solid.reset();
    } else if (kind != "outer" && kind != "endloop") {
      return fail("unknown statement '" + std::string(kind) + "'");
    }
  }
  if (solid || cornerCount >= 0) return fail("the file ends inside a solid (truncated?)");
  if (result.objects.empty()) return Fail("no triangles");
  result.ok = true;
  return result;
}

}  // namespace

MeshReadResult ReadStl(std::string_view bytes) {
  // Binary headers often start with "solid" too; text never holds a zero byte.
  const bool text = bytes.starts_with("solid") && std::memchr(bytes.data(), 0, bytes.size()) == nullptr;
  // Kept after a failed text read, because its message with a line number is more use than a
  // complaint about binary size.
  std::optional<MeshReadResult> ascii;
  if (text) {
    ascii = ReadAscii(bytes);
    if (ascii->ok) return *ascii;
  }
  // Guards both the count bytes read below and the unsigned subtraction, which would wrap for a
  // shorter file.
  if (bytes.size() < kHeaderBytes) {
    if (ascii) return *ascii;
    return Fail("not an STL file: too short for a binary one (" + std::to_string(bytes.size()) +
                " bytes) and not text starting with 'solid'");
  }
  const auto count = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[80]) |
                                                static_cast<unsigned char>(bytes[81]) << 8 |
                                                static_cast<unsigned char>(bytes[82]) << 16 |
                                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[83])) << 24);
  const std::size_t have = (bytes.size() - kHeaderBytes) / kTriangleBytes;
  // Text that happens to parse as a binary header is text with a mistake in it.
  if (ascii && bytes.size() != kHeaderBytes + static_cast<std::size_t>(count) * kTriangleBytes) return *ascii;
  if (have < count) {
    return Fail("truncated binary STL: the header counts " + std::to_string(count) + " triangles, the file holds " +
                std::to_string(have));
  }
  // The division above rounds down, so extra bytes pass the truncation test: with a count of 2, a
  // 200-byte file holds 2 whole records but should have 184 bytes.
  if (bytes.size() != kHeaderBytes + static_cast<std::size_t>(count) * kTriangleBytes) {
    return Fail("binary STL of " + std::to_string(bytes.size()) + " bytes does not match its count of " +
                std::to_string(count) + " triangles");
  }
  return ReadBinary(bytes, count);
}

}  // namespace rubble::fracture

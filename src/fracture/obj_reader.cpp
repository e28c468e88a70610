/*
 * Turns OBJ text into an indexed triangle mesh, one line at a time. Attribute lines fill separate
 * lists; face lines look their corners up in them and give each distinct position, texture and
 * normal combination one output vertex. The mesh is built only after the last line, when it is
 * known whether normals or texture coordinates have to be generated. A malformed line ends the
 * read with an error and an empty mesh.
 */
#include "fracture/obj_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rubble::fracture {
namespace {

// Succeeds only if the whole token is a number, so "1.5x" fails. from_chars also accepts "inf" and
// "nan", which the finite test turns away.
bool ParseFloat(std::string_view s, float& out) {
  // from_chars does not take a leading '+'.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, long long& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The tokens are views into line and hold only as long as its text does, here until the next
// getline.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Resolves a 1-based (or negative, relative) OBJ index against count; -1 when out of range.
long long Resolve(long long index, std::size_t count) {
  const long long n = static_cast<long long>(count);
  // With four entries, 1 gives 0, -1 gives 3 and -4 gives 0, while 5 and -5 fall outside.
  const long long r = index > 0 ? index - 1 : n + index;
  return (index == 0 || r < 0 || r >= n) ? -1 : r;
}

// One output vertex. A position used with two different normals yields two corners, since a mesh
// vertex holds a single normal.
struct Corner {
  long long v, t, n;  // -1 when absent
  bool operator==(const Corner& o) const { return v == o.v && t == o.t && n == o.n; }
};
struct CornerHash {
  std::size_t operator()(const Corner& c) const {
    std::size_t h = std::hash<long long>()(c.v);
    h = h * 31 + std::hash<long long>()(c.t);
    return h * 31 + std::hash<long long>()(c.n);
  }
};

// Makes planar texture coordinates from the bounds. For a size of (4, 2, 1) z is dropped and both
// axes are divided by 4, so u spans 0 to 1 and v 0 to 0.5; the shared scale avoids stretching. A
// mesh without extent gets zeros instead of a division by zero.
void ProjectUvs(MeshData& mesh) {
  mesh.RecalculateBounds();
  const Vec3 size = mesh.bounds.Size();
  const Vec3 mn = mesh.bounds.Min();
  // Project onto the two axes with the largest extent.
  int drop = 0;
  if (size.y <= size.x && size.y <= size.z) drop = 1;
  else if (size.z <= size.x && size.z <= size.y) drop = 2;
  const int a = drop == 0 ? 1 : 0, b = drop == 2 ? 1 : 2;
  const float scale = std::max(size[a], size[b]);
  mesh.uvs.resize(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    mesh.uvs[i] = scale > 0 ? Vec2((p[a] - mn[a]) / scale, (p[b] - mn[b]) / scale) : Vec2{};
  }
}

}  // namespace

ObjReadResult ReadObj(std::istream& in) { return ReadObj(in, std::string_view()); }

ObjReadResult ReadObj(std::istream& in, std::string_view cutFaceMaterial) {
  ObjReadResult result;
  std::vector<std::uint32_t> cutIndices;
  bool inCutFaces = false;
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::unordered_map<Corner, std::uint32_t, CornerHash> cornerIndex;
  std::vector<Corner> corners;
  std::vector<std::uint32_t> indices;
  bool missingNormals = false, missingUvs = false;

  // Returns a copy of result with the reason set. It is called only before result.mesh is filled.
  auto fail = [&](std::size_t lineNo, const std::string& why) {
    result.ok = false;
    result.error = "line " + std::to_string(lineNo) + ": " + why;
    return result;
  };

  std::string line;
  std::size_t lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the carriage return of CRLF files in place, and it would otherwise stick to
    // the last token.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view view(line);
    if (const std::size_t hash = view.find('#'); hash != std::string_view::npos) view = view.substr(0, hash);
    const std::vector<std::string_view> tok = Split(view);
    if (tok.empty()) continue;
    const std::string_view kind = tok[0];
    if (kind == "v") {
      // Further values on the line, such as a weight, are ignored.
      if (tok.size() < 4) return fail(lineNo, "vertex needs three coordinates");
      Vec3 p;
      if (!ParseFloat(tok[1], p.x) || !ParseFloat(tok[2], p.y) || !ParseFloat(tok[3], p.z)) {
        return fail(lineNo, "bad vertex coordinate");
      }
      positions.push_back(p);
    } else if (kind == "vt") {
      if (tok.size() < 2) return fail(lineNo, "texture coordinate needs a value");
      Vec2 t;
      if (!ParseFloat(tok[1], t.x) || (tok.size() > 2 && !ParseFloat(tok[2], t.y))) {
        return fail(lineNo, "bad texture coordinate");
      }
      uvs.push_back(t);
    } else if (kind == "vn") {
      if (tok.size() < 4) return fail(lineNo, "normal needs three components");
      Vec3 n;
      if (!ParseFloat(tok[1], n.x) || !ParseFloat(tok[2], n.y) || !ParseFloat(tok[3], n.z)) {
        return fail(lineNo, "bad normal");
      }
      normals.push_back(n);
    } else if (kind == "f") {
      if (tok.size() < 4) return fail(lineNo, "face needs at least three corners");
      std::vector<std::uint32_t> face;
      for (std::size_t k = 1; k < tok.size(); ++k) {
        std::string_view s = tok[k];
        std::string_view parts[3];
        int count = 0;
        // Cuts a corner at its slashes: "7//3" gives "7", "" and "3", and the empty middle leaves
        // the texture index at -1. A third slash is an error.
        while (count < 3) {
          const std::size_t slash = s.find('/');
          parts[count++] = s.substr(0, slash);
          if (slash == std::string_view::npos) break;
          s.remove_prefix(slash + 1);
          if (count == 3) return fail(lineNo, "bad face corner");
        }
        Corner c{-1, -1, -1};
        long long raw = 0;
        // Indices resolve against the entries read so far, so negative ones count back from this
        // line and a reference to a later vertex fails.
        if (!ParseInt(parts[0], raw) || (c.v = Resolve(raw, positions.size())) < 0) {
          return fail(lineNo, "face refers to a missing vertex");
        }
        if (count > 1 && !parts[1].empty()) {
          if (!ParseInt(parts[1], raw) || (c.t = Resolve(raw, uvs.size())) < 0) {
            return fail(lineNo, "face refers to a missing texture coordinate");
          }
        }
        if (count > 2 && !parts[2].empty()) {
          if (!ParseInt(parts[2], raw) || (c.n = Resolve(raw, normals.size())) < 0) {
            return fail(lineNo, "face refers to a missing normal");
          }
        }
        missingUvs |= c.t < 0;
        missingNormals |= c.n < 0;
        // The next free index is the current length of corners, so a corner's place in that list
        // is also its vertex number in the mesh.
        auto [it, added] = cornerIndex.try_emplace(c, static_cast<std::uint32_t>(corners.size()));
        if (added) corners.push_back(c);
        face.push_back(it->second);
      }
      std::vector<std::uint32_t>& target = inCutFaces ? cutIndices : indices;
      // Fans the polygon around its first corner: four corners give (0, 1, 2) and (0, 2, 3). The
      // result covers the face properly when it is convex.
      for (std::size_t k = 1; k + 1 < face.size(); ++k) {
        target.push_back(face[0]);
        target.push_back(face[k]);
        target.push_back(face[k + 1]);
      }
    } else if (kind == "usemtl") {
      // Any other material switches back to sub-mesh 0, so the two kinds of face may alternate.
      inCutFaces = !cutFaceMaterial.empty() && tok.size() > 1 && tok[1] == cutFaceMaterial;
    } else if (kind == "l" || kind == "p") {
      continue;  // lines and points carry no surface
    }
    // Other statements (o, g, s, mtllib, ...) do not change the geometry.
  }
  if (in.bad()) return fail(lineNo, "read error");
  if (indices.empty() && cutIndices.empty()) return fail(lineNo, "no faces");

  MeshData& mesh = result.mesh;
  mesh.positions.reserve(corners.size());
  // Positions that no face uses do not reach the mesh.
  for (const Corner& c : corners) mesh.positions.push_back(positions[static_cast<std::size_t>(c.v)]);
  mesh.submeshes.push_back(std::move(indices));
  if (!cutFaceMaterial.empty()) mesh.submeshes.push_back(std::move(cutIndices));
  // A single corner without a normal causes all of them to be computed. The other branch can
  // therefore index without meeting a -1; texture coordinates below work the same way.
  if (missingNormals) {
    mesh.RecalculateNormals();
    result.generatedNormals = true;
  } else {
    for (const Corner& c : corners) mesh.normals.push_back(normals[static_cast<std::size_t>(c.n)]);
  }
  if (missingUvs) {
    ProjectUvs(mesh);
    result.generatedUvs = true;
  } else {
    for (const Corner& c : corners) mesh.uvs.push_back(uvs[static_cast<std::size_t>(c.t)]);
  }
  mesh.RecalculateBounds();
  result.ok = true;
  return result;
}

ObjReadResult ReadObjFile(const std::string& path, std::string_view cutFaceMaterial) {
  // Binary mode passes line ends through untouched; ReadObj strips the carriage returns itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ObjReadResult r;
    r.error = "cannot open '" + path + "'";
    return r;
  }
  return ReadObj(in, cutFaceMaterial);
}

}  // namespace rubble::fracture

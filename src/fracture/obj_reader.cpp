#include "fracture/obj_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fracture/mesh_attributes.h"
#include "fracture/text_scan.h"

namespace rubble::fracture {
namespace {

// Large files are parsed in chunks of whole lines on several threads; the chunks are then joined
// in order on one thread, which resolves indices and shares corners. A file of one chunk goes the
// same way on the calling thread.
constexpr std::size_t kBytesPerChunk = std::size_t{2} << 20;
constexpr std::size_t kMaxChunks = 8;

/// A face corner's index as the chunk saw it: absolute (0-based, from a positive index), relative
/// to the chunk's own count (from a negative index; kRelative added), or absent.
constexpr std::int64_t kAbsent = -1;
constexpr std::int64_t kRelative = std::int64_t{1} << 60;

struct RawCorner {
  std::int64_t v, t, n;
};

/// A change of state between faces: a new object, or a new material.
struct Event {
  std::size_t face;  // it applies before this face of the chunk
  bool object;
  std::string name;
};

/// Index checks a chunk cannot finish alone: an absolute index must name an element defined
/// before it (need: the most the chunks before must define), a relative one must not reach back
/// before the file's first (low: the lowest chunk-relative index).
struct IndexReach {
  std::int64_t need = 0, low = 0;
  bool Fits(std::size_t before) const {
    const auto b = static_cast<std::int64_t>(before);
    return need <= b && low >= -b;
  }
  /// Where a raw index points among the count elements defined so far in the chunk (positive:
  /// 1-based absolute; negative: counting back, returned with kRelative added), widening the
  /// reach by what it needs.
  std::int64_t Resolve(std::int64_t raw, std::size_t count) {
    const auto n = static_cast<std::int64_t>(count);
    if (raw > 0) {
      need = std::max(need, raw - n);
      return raw - 1;
    }
    low = std::min(low, n + raw);
    return kRelative + n + raw;
  }
};

/// What one chunk of lines holds.
struct Chunk {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<RawCorner> corners;     // of every face, back to back
  std::vector<std::size_t> faceEnds;  // end of each face in corners
  std::vector<Event> events;
  IndexReach reachV, reachT, reachN;
  std::size_t lines = 0;
  std::string error;  // the first, with its line counted within the chunk
  std::size_t errorLine = 0;
};

/// Reserves the chunk's arrays for what its first lines suggest the whole holds (a little more):
/// growing them as they fill copied them several times over, into fresh pages each time.
void ReserveFromSample(std::string_view text, Chunk& chunk) {
  constexpr std::size_t kSample = 64 << 10;
  if (text.size() <= kSample) return;
  TextScanner scan(text.substr(0, kSample), '#');
  std::size_t v = 0, vt = 0, vn = 0, faces = 0, corners = 0;
  while (scan.NextLine()) {
    const std::string_view kind = scan.Token();
    if (kind == "v") ++v;
    else if (kind == "vt") ++vt;
    else if (kind == "vn") ++vn;
    else if (kind == "f") {
      ++faces;
      while (!scan.Token().empty()) ++corners;
    }
  }
  const double scale = 1.1 * static_cast<double>(text.size()) / static_cast<double>(kSample);
  const auto scaled = [&](std::size_t n) { return static_cast<std::size_t>(static_cast<double>(n) * scale) + 16; };
  chunk.positions.reserve(scaled(v));
  chunk.uvs.reserve(scaled(vt));
  chunk.normals.reserve(scaled(vn));
  chunk.faceEnds.reserve(scaled(faces));
  chunk.corners.reserve(scaled(corners));
}

/// Reads the lines of the common simple forms straight from the text: "v x y z", "vt u v",
/// "vn x y z" and "f" with corners a, a/b, a//c or a/b/c, with nothing else on the line. Returns
/// the start of the next line, or null for a line of any other form (or with anything wrong in
/// it), which the general path then reads, with its messages.
const char* FastLine(const char* p, const char* end, bool alone, Chunk& chunk) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const auto skipBlanks = [&] {
    const char* start = p;
    while (p < end && blank(*p)) ++p;
    return p > start;
  };
  const auto lineEnd = [&]() -> const char* {
    skipBlanks();
    if (p < end && *p == '\r') ++p;
    if (p == end) return p;
    return *p == '\n' ? p + 1 : nullptr;
  };
  const auto floats = [&](float* out, int count) {
    for (int k = 0; k < count; ++k) {
      if (!skipBlanks()) return false;
      const auto r = std::from_chars(p, end, out[k]);
      if (r.ec != std::errc() || !std::isfinite(out[k])) return false;
      p = r.ptr;
    }
    return p == end || blank(*p) || *p == '\r' || *p == '\n';
  };
  if (end - p < 2 || (p[0] != 'v' && p[0] != 'f')) return nullptr;
  if (p[0] == 'v') {
    float v[3];
    if (blank(p[1])) {
      ++p;
      if (!floats(v, 3)) return nullptr;
      const char* next = lineEnd();
      if (next) chunk.positions.emplace_back(v[0], v[1], v[2]);
      return next;
    }
    if (end - p < 3 || !blank(p[2]) || (p[1] != 't' && p[1] != 'n')) return nullptr;
    const bool uv = p[1] == 't';
    p += 2;
    if (!floats(v, uv ? 2 : 3)) return nullptr;
    const char* next = lineEnd();
    if (!next) return nullptr;
    if (uv) chunk.uvs.emplace_back(v[0], v[1]);
    else chunk.normals.emplace_back(v[0], v[1], v[2]);
    return next;
  }
  if (!blank(p[1])) return nullptr;
  ++p;
  const std::size_t first = chunk.corners.size();
  const auto undo = [&]() -> const char* {
    chunk.corners.resize(first);
    return nullptr;
  };
  // The reach is taken on only with the whole line, so that a line read again by the general path
  // is judged as if read there alone.
  IndexReach reachV = chunk.reachV, reachT = chunk.reachT, reachN = chunk.reachN;
  const auto index = [&](std::size_t count, IndexReach& reach, std::int64_t& out) {
    // Digits by hand: indices are short, and the general conversion was a good part of the time.
    const bool negative = p < end && *p == '-';
    const char* digits = negative ? p + 1 : p;
    const char* q = digits;
    std::int64_t raw = 0;
    while (q < end && *q >= '0' && *q <= '9' && raw < kRelative / 2) raw = raw * 10 + (*q++ - '0');
    if (q == digits || q - digits > 18 || raw == 0 || raw >= kRelative / 2) return false;
    if (negative) raw = -raw;
    p = q;
    out = reach.Resolve(raw, count);
    return !alone || reach.Fits(0);
  };
  while (true) {
    const bool separated = skipBlanks();
    if (p == end || *p == '\r' || *p == '\n') break;
    if (!separated) return undo();
    RawCorner c{kAbsent, kAbsent, kAbsent};
    if (!index(chunk.positions.size(), reachV, c.v)) return undo();
    if (p < end && *p == '/') {
      ++p;
      if (p < end && *p != '/' && !index(chunk.uvs.size(), reachT, c.t)) return undo();
      if (p < end && *p == '/') {
        ++p;
        if (!index(chunk.normals.size(), reachN, c.n)) return undo();
      }
    }
    if (p < end && !blank(*p) && *p != '\r' && *p != '\n') return undo();
    chunk.corners.push_back(c);
  }
  const char* next = lineEnd();
  if (!next || chunk.corners.size() - first < 3) return undo();
  chunk.faceEnds.push_back(chunk.corners.size());
  chunk.reachV = reachV;
  chunk.reachT = reachT;
  chunk.reachN = reachN;
  return next;
}

/// Parses the lines of text into chunk. With alone set, the chunk is the whole file: index checks
/// are finished here, so that their messages name the line.
void ParseChunk(std::string_view text, bool alone, Chunk& chunk) {
  ReserveFromSample(text, chunk);
  TextScanner scan(text, '#');
  const auto fail = [&](const std::string& why) {
    chunk.error = why;
    chunk.errorLine = scan.LineNumber();
  };
  // Reads up to required + optional numbers of a v, vt or vn line.
  const auto numbers = [&](float* out, int required, int optional, const char* what) {
    for (int k = 0; k < required + optional; ++k) {
      const std::string_view tok = scan.Token();
      if (tok.empty()) {
        if (k < required) fail(std::string(what) + " needs " + std::to_string(required) + " numbers");
        return k >= required;
      }
      switch (ParseFloatToken(tok, out[k])) {
        case NumberStatus::Ok: break;
        case NumberStatus::Malformed: fail(std::string("bad ") + what + " '" + std::string(tok) + "'"); return false;
        case NumberStatus::NotFinite: fail(std::string(what) + " '" + std::string(tok) + "' is not a finite number"); return false;
      }
    }
    return true;
  };
  // One index of a corner; false (with the message) when it cannot name anything.
  const auto index = [&](std::string_view s, std::size_t count, IndexReach& reach, const char* what, std::int64_t& out) {
    std::int64_t raw = 0;
    if (!ParseIntToken(s, raw) || raw >= kRelative / 2 || raw <= -kRelative / 2) {
      fail("bad face corner '" + std::string(s) + "'");
      return false;
    }
    const auto missing = [&] {
      fail(std::string("face refers to a missing ") + what + " (" + std::to_string(raw) + "; " + std::to_string(count) +
           " defined so far)");
      return false;
    };
    if (raw == 0) return missing();
    out = reach.Resolve(raw, count);
    return !alone || reach.Fits(0) || missing();
  };

  while (chunk.error.empty()) {
    if (const char* next = FastLine(scan.NextLineStart(), scan.End(), alone, chunk)) {
      scan.SkipLine(next);
      continue;
    }
    if (!scan.NextLine()) break;
    const std::string_view kind = scan.Token();
    if (kind.empty()) continue;
    if (kind == "v") {
      float p[3];
      if (numbers(p, 3, 0, "vertex coordinate")) chunk.positions.emplace_back(p[0], p[1], p[2]);
    } else if (kind == "vt") {
      float t[2] = {0, 0};
      if (numbers(t, 1, 1, "texture coordinate")) chunk.uvs.emplace_back(t[0], t[1]);
    } else if (kind == "vn") {
      float n[3];
      if (numbers(n, 3, 0, "normal")) chunk.normals.emplace_back(n[0], n[1], n[2]);
    } else if (kind == "f") {
      const std::size_t first = chunk.corners.size();
      for (std::string_view tok = scan.Token(); !tok.empty() && chunk.error.empty(); tok = scan.Token()) {
        std::string_view parts[3];
        int count = 0;
        while (true) {
          const std::size_t slash = tok.find('/');
          if (count == 3) {
            fail("bad face corner");
            break;
          }
          parts[count++] = tok.substr(0, slash);
          if (slash == std::string_view::npos) break;
          tok.remove_prefix(slash + 1);
        }
        RawCorner c{kAbsent, kAbsent, kAbsent};
        if (!chunk.error.empty() || !index(parts[0], chunk.positions.size(), chunk.reachV, "vertex", c.v)) break;
        if (count > 1 && !parts[1].empty() && !index(parts[1], chunk.uvs.size(), chunk.reachT, "texture coordinate", c.t)) break;
        if (count > 2 && !parts[2].empty() && !index(parts[2], chunk.normals.size(), chunk.reachN, "normal", c.n)) break;
        chunk.corners.push_back(c);
      }
      if (chunk.error.empty() && chunk.corners.size() - first < 3) fail("face needs at least three corners");
      chunk.faceEnds.push_back(chunk.corners.size());
    } else if (kind == "usemtl" || kind == "o") {
      scan.DropComment();
      chunk.events.push_back({chunk.faceEnds.size(), kind == "o", std::string(scan.Rest())});
    }
    // Other statements (g, s, l, p, mtllib, ...) do not change the surface.
  }
  chunk.lines = scan.LineNumber();
}

/// Corner -> vertex index within one object. Most corners repeat the first corner seen at their
/// position (files written per vertex, or smooth meshes): that is looked up by position directly;
/// the others by open addressing.
class CornerTable {
 public:
  explicit CornerTable(std::size_t positions) : first_(positions), slots_(1024) {}
  /// Starts a new object: no corner is known.
  void Clear() {
    ++object_;
    slots_.assign(1024, Slot{});
    count_ = 0;
  }
  /// The vertex of c, adding it as vertex `next` when new; added says which.
  std::uint32_t Find(const RawCorner& c, const std::vector<RawCorner>& corners, std::uint32_t next, bool& added) {
    First& f = first_[static_cast<std::size_t>(c.v)];
    if (f.object == object_) {
      if (f.t == c.t && f.n == c.n) {
        added = false;
        return f.vertex;
      }
    } else {
      f = {next, object_, c.t, c.n};
      added = true;
      return next;
    }
    if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
    std::size_t i = Hash(c) & (slots_.size() - 1);
    while (slots_[i].vertex != kEmpty) {
      const RawCorner& known = corners[slots_[i].vertex];
      if (known.v == c.v && known.t == c.t && known.n == c.n) {
        added = false;
        return slots_[i].vertex;
      }
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {next, Hash(c)};
    ++count_;
    added = true;
    return next;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  /// The first corner at a position: its vertex and the rest of its key, kept here so that the
  /// common case reads one entry.
  struct First {
    std::uint32_t vertex = kEmpty;
    std::uint32_t object = 0;
    std::int64_t t = 0, n = 0;
  };
  struct Slot {
    std::uint32_t vertex = kEmpty;
    std::size_t hash = 0;
  };
  static std::size_t Hash(const RawCorner& c) {
    std::uint64_t h = static_cast<std::uint64_t>(c.v) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(c.t) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (static_cast<std::uint64_t>(c.n) + 0x165667B19E3779F9ull) * 0x27D4EB2F165667C5ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  void Rehash(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    for (const Slot& s : old) {
      if (s.vertex == kEmpty) continue;
      std::size_t i = s.hash & (size - 1);
      while (slots_[i].vertex != kEmpty) i = (i + 1) & (size - 1);
      slots_[i] = s;
    }
  }
  std::vector<First> first_;
  std::uint32_t object_ = 1;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

/// The object being assembled: its corners (resolved to file-wide indices), and its triangles by
/// material.
struct ObjectBuilder {
  std::string name;
  std::vector<RawCorner> corners;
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

/// Splits text into up to kMaxChunks pieces of whole lines.
std::vector<std::string_view> SplitIntoChunks(std::string_view text, std::size_t bytesPerChunk) {
  const std::size_t hardware = std::max(2u, std::thread::hardware_concurrency());
  const std::size_t count = std::clamp<std::size_t>(text.size() / std::max<std::size_t>(bytesPerChunk, 1), 1,
                                                    std::min(kMaxChunks, hardware));
  std::vector<std::string_view> chunks;
  std::size_t start = 0;
  for (std::size_t k = 1; k <= count && start < text.size(); ++k) {
    std::size_t end = k == count ? text.size() : std::max(start, text.size() * k / count);
    if (end < text.size()) {
      const std::size_t nl = text.find('\n', end);
      end = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    chunks.push_back(text.substr(start, end - start));
    start = end;
  }
  if (chunks.empty()) chunks.push_back(text);
  return chunks;
}

/// Parses every chunk, on threads when there are several (and on this one if none can start).
std::vector<Chunk> ParseChunks(const std::vector<std::string_view>& pieces) {
  std::vector<Chunk> chunks(pieces.size());
  if (pieces.size() == 1) {
    ParseChunk(pieces[0], true, chunks[0]);
    return chunks;
  }
  std::vector<std::thread> threads;
  std::size_t started = 0;
  try {
    for (; started + 1 < pieces.size(); ++started) {
      threads.emplace_back([&, started] { ParseChunk(pieces[started], false, chunks[started]); });
    }
  } catch (const std::system_error&) {
    // No threads on this platform or none left: the rest are parsed here.
  }
  for (std::size_t k = started; k < pieces.size(); ++k) ParseChunk(pieces[k], false, chunks[k]);
  for (std::thread& t : threads) t.join();
  return chunks;
}

}  // namespace

MeshReadResult ReadObj(std::string_view text) { return ReadObj(text, kBytesPerChunk); }

MeshReadResult ReadObj(std::string_view text, std::size_t bytesPerChunk) {
  std::vector<Chunk> chunks = ParseChunks(SplitIntoChunks(text, bytesPerChunk));
  MeshReadResult result;
  // Errors first, in file order, each with its line in the file.
  struct Start {
    std::size_t v = 0, t = 0, n = 0;
  };
  std::vector<Start> starts;
  Start next;
  std::size_t lines = 0;
  for (const Chunk& c : chunks) {
    if (!c.error.empty()) {
      result.error = "line " + std::to_string(lines + c.errorLine) + ": " + c.error;
      return result;
    }
    if (!c.reachV.Fits(next.v) || !c.reachT.Fits(next.t) || !c.reachN.Fits(next.n)) {
      // An index that reaches outside the file: only the whole-file parse can name its line.
      Chunk whole;
      ParseChunk(text, true, whole);
      result.error = "line " + std::to_string(whole.errorLine) + ": " + whole.error;
      return result;
    }
    starts.push_back(next);
    lines += c.lines;
    next = {next.v + c.positions.size(), next.t + c.uvs.size(), next.n + c.normals.size()};
  }
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  positions.reserve(next.v);
  uvs.reserve(next.t);
  normals.reserve(next.n);
  for (const Chunk& c : chunks) {
    positions.insert(positions.end(), c.positions.begin(), c.positions.end());
    uvs.insert(uvs.end(), c.uvs.begin(), c.uvs.end());
    normals.insert(normals.end(), c.normals.begin(), c.normals.end());
  }

  CornerTable table(positions.size());
  ObjectBuilder object;
  std::string material;
  std::vector<std::uint32_t> face;
  const auto finish = [&] {
    std::size_t triangles = 0;
    for (const auto& sub : object.submeshes) triangles += sub.size();
    if (triangles == 0) return;
    MeshObject out;
    MeshData& mesh = out.mesh;
    mesh.name = object.name;
    mesh.positions.reserve(object.corners.size());
    for (const RawCorner& c : object.corners) mesh.positions.push_back(positions[static_cast<std::size_t>(c.v)]);
    if (!object.missingNormals) {
      mesh.normals.reserve(object.corners.size());
      for (const RawCorner& c : object.corners) mesh.normals.push_back(normals[static_cast<std::size_t>(c.n)]);
    }
    if (!object.missingUvs) {
      mesh.uvs.reserve(object.corners.size());
      for (const RawCorner& c : object.corners) mesh.uvs.push_back(uvs[static_cast<std::size_t>(c.t)]);
    }
    mesh.submeshes = std::move(object.submeshes);
    out.materials = std::move(object.materials);
    CompleteNormalsAndUvs(mesh, result.generatedNormals, result.generatedUvs);
    result.objects.push_back(std::move(out));
  };
  const auto apply = [&](const Event& e) {
    if (e.object) {
      finish();
      object = ObjectBuilder{};
      object.name = e.name;
      table.Clear();
    } else {
      material = e.name;
      object.current = -1;
    }
  };
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    const Chunk& c = chunks[k];
    const Start& s = starts[k];
    const auto resolve = [](std::int64_t raw, std::size_t start) {
      return raw >= kRelative / 2 ? static_cast<std::int64_t>(start) + (raw - kRelative) : raw;
    };
    std::size_t event = 0, corner = 0;
    for (std::size_t f = 0; f < c.faceEnds.size(); ++f) {
      while (event < c.events.size() && c.events[event].face == f) apply(c.events[event++]);
      face.clear();
      for (; corner < c.faceEnds[f]; ++corner) {
        const RawCorner& raw = c.corners[corner];
        const RawCorner g{resolve(raw.v, s.v), resolve(raw.t, s.t), resolve(raw.n, s.n)};
        object.missingUvs |= g.t < 0;
        object.missingNormals |= g.n < 0;
        bool added = false;
        const std::uint32_t vertex = table.Find(g, object.corners, static_cast<std::uint32_t>(object.corners.size()), added);
        if (added) object.corners.push_back(g);
        face.push_back(vertex);
      }
      std::vector<std::uint32_t>& target = object.Target(material);
      for (std::size_t i = 1; i + 1 < face.size(); ++i) target.insert(target.end(), {face[0], face[i], face[i + 1]});
    }
    while (event < c.events.size()) apply(c.events[event++]);
  }
  finish();
  if (result.objects.empty()) {
    result.error = "line " + std::to_string(lines) + ": no faces";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace rubble::fracture

/*
 * Parses the text header into a list of elements with typed properties, then walks the data in
 * exactly that order, because nothing in the data marks where a record or a value begins. Every
 * value comes through one ValueReader, which hides the encoding, so the loop over elements,
 * records and properties is the same for text and binary. Unused values are still read, to keep
 * the position right. Vertex values pass through a row of scratch values into the mesh, face
 * corners through a corner list into triangles. The first failure ends the read with an error
 * text, and ok is set only at the very end.
 */
#include "fracture/ply_reader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fracture/mesh_attributes.h"
#include "fracture/text_scan.h"

namespace rubble::fracture {
namespace {

enum class Encoding { Ascii, LittleEndian, BigEndian };
enum class Type { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64, Invalid };

// Both spellings of a type give the same value. Invalid makes the header loop fail, so the data
// loop only meets types with a real size.
Type TypeFromName(std::string_view n) {
  if (n == "char" || n == "int8") return Type::Int8;
  if (n == "uchar" || n == "uint8") return Type::UInt8;
  if (n == "short" || n == "int16") return Type::Int16;
  if (n == "ushort" || n == "uint16") return Type::UInt16;
  if (n == "int" || n == "int32") return Type::Int32;
  if (n == "uint" || n == "uint32") return Type::UInt32;
  if (n == "float" || n == "float32") return Type::Float32;
  if (n == "double" || n == "float64") return Type::Float64;
  return Type::Invalid;
}

std::size_t SizeOf(Type t) {
  switch (t) {
    case Type::Int8: case Type::UInt8: return 1;
    case Type::Int16: case Type::UInt16: return 2;
    case Type::Int32: case Type::UInt32: case Type::Float32: return 4;
    case Type::Float64: return 8;
    case Type::Invalid: break;
  }
  return 0;
}

struct Property {
  std::string name;
  Type type = Type::Invalid;
  bool list = false;
  // Read only when list is true; it stays Invalid for a single value.
  Type countType = Type::Invalid;
};

struct Element {
  std::string name;
  std::size_t count = 0;
  // Kept in header order, which is the order of the values in a record.
  std::vector<Property> properties;
  // The first property of that name wins; -1 means there is none. The index also addresses the row
  // of values in ReadPly.
  int Find(std::string_view n) const {
    for (std::size_t i = 0; i < properties.size(); ++i) {
      if (properties[i].name == n) return static_cast<int>(i);
    }
    return -1;
  }
};

/// Reads the values of the data section, one at a time, in either encoding. Every read says
/// whether a value was there.
class ValueReader {
 public:
  ValueReader(std::string_view data, Encoding encoding) : p_(data.data()), end_(data.data() + data.size()), encoding_(encoding) {}

  /// The next value as a double; Malformed for text that is not a number, NotFinite for nan/inf;
  /// false (in ok) at the end of the data.
  bool Next(Type type, double& out, NumberStatus& status) {
    status = NumberStatus::Ok;
    if (encoding_ == Encoding::Ascii) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
      // At the end of the data out keeps its old value and status stays Ok, so the caller has to
      // test the return value first.
      if (p_ == end_) return false;
      const char* start = p_;
      while (p_ < end_ && *p_ != ' ' && *p_ != '\t' && *p_ != '\r' && *p_ != '\n') ++p_;
      std::string_view tok(start, static_cast<std::size_t>(p_ - start));
      // from_chars takes a leading minus but no plus, so "+1.5" would otherwise be malformed.
      if (!tok.empty() && tok.front() == '+') tok.remove_prefix(1);
      const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), out);
      // The number has to use up the whole token: "12abc" stops at the 'a' and is malformed.
      // from_chars accepts "nan" and "inf" as numbers, hence the separate finite test. For
      // whole-number types 3.0 passes and 3.5 does not.
      if (r.ec == std::errc::result_out_of_range && r.ptr == tok.data() + tok.size()) status = NumberStatus::NotFinite;
      else if (tok.empty() || r.ec != std::errc() || r.ptr != tok.data() + tok.size()) status = NumberStatus::Malformed;
      else if (!std::isfinite(out)) status = NumberStatus::NotFinite;
      else if (type != Type::Float32 && type != Type::Float64 && out != std::floor(out)) status = NumberStatus::Malformed;
      return true;
    }
    const std::size_t size = SizeOf(type);
    // Tested before any byte is touched, so a value cut off by the end of the data is not read in
    // part.
    if (static_cast<std::size_t>(end_ - p_) < size) return false;
    std::uint64_t u = 0;
    // Builds the value from its most significant byte down. The little-endian bytes 34 12 (hex)
    // are taken from the back: u becomes 0x12, then 0x1234.
    for (std::size_t i = 0; i < size; ++i) {
      const auto b = static_cast<unsigned char>(p_[encoding_ == Encoding::LittleEndian ? size - 1 - i : i]);
      u = (u << 8) | b;
    }
    p_ += size;
    switch (type) {
      // The narrowing cast brings back the sign: byte 0xFF gives u = 255 and out = -1.
      case Type::Int8: out = static_cast<std::int8_t>(u); break;
      case Type::UInt8: out = static_cast<std::uint8_t>(u); break;
      case Type::Int16: out = static_cast<std::int16_t>(u); break;
      case Type::UInt16: out = static_cast<std::uint16_t>(u); break;
      case Type::Int32: out = static_cast<std::int32_t>(u); break;
      case Type::UInt32: out = static_cast<std::uint32_t>(u); break;
      case Type::Float32: out = std::bit_cast<float>(static_cast<std::uint32_t>(u)); break;
      case Type::Float64: out = std::bit_cast<double>(u); break;
      case Type::Invalid: break;
    }
    if (!std::isfinite(out)) status = NumberStatus::NotFinite;
    return true;
  }
  // In text this also moves past trailing white space, so a final line break does not count as
  // data.
  bool AtEnd() {
    if (encoding_ == Encoding::Ascii) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
    }
    return p_ == end_;
  }

 private:
  // Both pointers refer to the caller's bytes, which have to outlive the reader.
  const char* p_;
  const char* end_;
  Encoding encoding_;
};

MeshReadResult Fail(std::string why) {
  MeshReadResult r;
  r.error = std::move(why);
  return r;
}

}  // namespace

MeshReadResult ReadPly(std::string_view bytes) {
  if (!bytes.starts_with("ply\n") && !bytes.starts_with("ply\r\n")) {
    return Fail("not a PLY file: it does not start with the line 'ply'");
  }
  // The header is text up to "end_header".
  TextScanner scan(bytes);
  scan.NextLine();
  Encoding encoding = Encoding::Ascii;
  bool haveFormat = false, ended = false;
  std::vector<Element> elements;
  // For errors tied to the current header line. What is found missing after the loop has no line
  // of its own and goes through Fail directly.
  auto fail = [&](const std::string& why) { return Fail("header line " + std::to_string(scan.LineNumber()) + ": " + why); };
  // ended is tested before NextLine, so the scanner stays on the end_header line and
  // NextLineOffset later gives the first byte of the data.
  while (!ended && scan.NextLine()) {
    const std::string_view kind = scan.Token();
    if (kind == "format") {
      const std::string_view name = scan.Token();
      if (name == "ascii") encoding = Encoding::Ascii;
      else if (name == "binary_little_endian") encoding = Encoding::LittleEndian;
      else if (name == "binary_big_endian") encoding = Encoding::BigEndian;
      else return fail("unknown format '" + std::string(name) + "'");
      if (scan.Token() != "1.0") return fail("only version 1.0 is read");
      haveFormat = true;
    } else if (kind == "element") {
      Element e;
      e.name = std::string(scan.Token());
      if (e.name.empty() || !ParseIntToken(scan.Token(), e.count)) return fail("element needs a name and a count");
      elements.push_back(std::move(e));
    } else if (kind == "property") {
      // A property belongs to the element declared last before it.
      if (elements.empty()) return fail("property before any element");
      Property prop;
      std::string_view type = scan.Token();
      if (type == "list") {
        prop.list = true;
        prop.countType = TypeFromName(scan.Token());
        type = scan.Token();
        if (prop.countType == Type::Invalid || prop.countType == Type::Float32 || prop.countType == Type::Float64) {
          return fail("list needs a whole-number count type");
        }
      }
      prop.type = TypeFromName(type);
      prop.name = std::string(scan.Token());
      if (prop.type == Type::Invalid || prop.name.empty()) return fail("property needs a known type and a name");
      elements.back().properties.push_back(std::move(prop));
    } else if (kind == "end_header") {
      ended = true;
    } else if (kind != "comment" && kind != "obj_info" && !kind.empty()) {
      return fail("unknown header statement '" + std::string(kind) + "'");
    }
  }
  if (!ended) return Fail("the header has no 'end_header' line (truncated?)");
  if (!haveFormat) return Fail("the header has no 'format' line");

  // Points into elements, which must not grow from here on. The data loop compares this address,
  // not the name, to recognise the vertex element.
  const Element* vertexElement = nullptr;
  for (const Element& e : elements) {
    if (e.name == "vertex") vertexElement = &e;
  }
  if (!vertexElement) return Fail("no 'vertex' element");
  const Element& ve = *vertexElement;
  const int px = ve.Find("x"), py = ve.Find("y"), pz = ve.Find("z");
  if (px < 0 || py < 0 || pz < 0) return Fail("the vertex element lacks x, y or z");
  const int nx = ve.Find("nx"), ny = ve.Find("ny"), nz = ve.Find("nz");
  // One or two normal components count as none and are read past like other unused properties.
  const bool hasNormals = nx >= 0 && ny >= 0 && nz >= 0;
  int pu = -1, pv = -1;
  for (const auto& [u, v] : {std::pair{"u", "v"}, std::pair{"s", "t"}, std::pair{"texture_u", "texture_v"},
                             std::pair{"texture_s", "texture_t"}}) {
    // The first complete pair wins. A vertex with u, s and t but no v takes s and t.
    if (pu < 0 && ve.Find(u) >= 0 && ve.Find(v) >= 0) {
      pu = ve.Find(u);
      pv = ve.Find(v);
    }
  }

  MeshReadResult result;
  MeshObject object;
  MeshData& mesh = object.mesh;
  std::vector<std::uint32_t> triangles;
  std::vector<double> values, list;
  std::vector<std::uint32_t> face;
  ValueReader reader(bytes.substr(scan.NextLineOffset(bytes.data())), encoding);
  for (const Element& e : elements) {
    const bool isVertex = &e == vertexElement;
    const bool isFace = e.name == "face";
    // vertex_indices is preferred when both names are present. The -1 of other elements matches no
    // property index below.
    const int indicesAt = isFace ? (e.Find("vertex_indices") >= 0 ? e.Find("vertex_indices") : e.Find("vertex_index")) : -1;
    if (isFace && indicesAt < 0) return Fail("the face element has no 'vertex_indices' list");
    // An element without properties has no data, however many it counts.
    if (e.properties.empty()) continue;
    if (isVertex) {
      // Every record takes at least a byte: a count beyond the file's size is read until the data
      // ends, not reserved.
      const std::size_t room = std::min(e.count, bytes.size());
      mesh.positions.reserve(room);
      if (hasNormals) mesh.normals.reserve(room);
      if (pu >= 0) mesh.uvs.reserve(room);
    }
    // One slot per property, so px, nx or pu index it directly. The row is reused from record to
    // record.
    values.resize(e.properties.size());
    for (std::size_t r = 0; r < e.count; ++r) {
      const auto where = [&] { return e.name + " " + std::to_string(r); };
      for (std::size_t k = 0; k < e.properties.size(); ++k) {
        const Property& prop = e.properties[k];
        NumberStatus status;
        double v = 0;
        // Looks at status when it is called, so a caller can set status first to choose the
        // message.
        const auto bad = [&](const std::string& what) {
          if (status == NumberStatus::NotFinite) return Fail(where() + ": " + prop.name + " is not a finite number");
          return Fail(where() + ": bad " + what + " of " + prop.name);
        };
        const auto truncated = [&] {
          return Fail(std::string(encoding == Encoding::Ascii ? "the data" : "truncated binary PLY: the data") +
                      " ends in " + where());
        };
        if (!prop.list) {
          if (!reader.Next(prop.type, v, status)) return truncated();
          // Values we do not use may be anything; those we use must be numbers that fit a float.
          const bool used = isVertex && (static_cast<int>(k) == px || static_cast<int>(k) == py || static_cast<int>(k) == pz ||
                                         (hasNormals && (static_cast<int>(k) == nx || static_cast<int>(k) == ny || static_cast<int>(k) == nz)) ||
                                         static_cast<int>(k) == pu || static_cast<int>(k) == pv);
          // Malformed comes only from text. There an unreadable word fails the file even in an
          // unused property, while nan or inf in one passes.
          if (status == NumberStatus::Malformed && (used || encoding == Encoding::Ascii)) return bad("value");
          // The bound is the largest finite float. A double such as 1e39 is finite but would not
          // survive the cast to float below.
          if (used && (status == NumberStatus::NotFinite || std::fabs(v) > 3.4028234663852886e38)) {
            status = NumberStatus::NotFinite;
            return bad("value");
          }
          values[k] = v;
          continue;
        }
        if (!reader.Next(prop.countType, v, status)) return truncated();
        // Rejects a negative count before the cast to an unsigned size.
        if (status != NumberStatus::Ok || v < 0) return bad("list count");
        const auto n = static_cast<std::size_t>(v);
        const bool indices = static_cast<int>(k) == indicesAt;
        if (indices) face.clear();
        // Nothing is reserved for n, so an absurd count just runs into the end of the data and is
        // reported as truncated.
        for (std::size_t i = 0; i < n; ++i) {
          if (!reader.Next(prop.type, v, status)) return truncated();
          if (status != NumberStatus::Ok && (indices || encoding == Encoding::Ascii)) return bad("list value");
          if (!indices) continue;
          // Compared with the declared count, not with the vertices read so far, so faces may come
          // before vertices. With 8 vertices index 7 passes and 8 fails.
          if (v < 0 || v >= static_cast<double>(ve.count)) {
            return Fail(where() + ": vertex index " + std::to_string(static_cast<long long>(v)) + " out of range (" +
                        std::to_string(ve.count) + " vertices)");
          }
          face.push_back(static_cast<std::uint32_t>(v));
        }
        if (indices) {
          if (face.size() < 3) return Fail(where() + ": a face needs at least three corners");
          // Fans out from the first corner and keeps the winding: corners 0 1 2 3 4 give (0,1,2),
          // (0,2,3), (0,3,4).
          for (std::size_t i = 1; i + 1 < face.size(); ++i) triangles.insert(triangles.end(), {face[0], face[i], face[i + 1]});
        }
      }
      // Done after the whole record is read, so the header may list x, y, z and the rest in any
      // order.
      if (isVertex) {
        const auto f = [&](int k) { return static_cast<float>(values[static_cast<std::size_t>(k)]); };
        mesh.positions.emplace_back(f(px), f(py), f(pz));
        if (hasNormals) mesh.normals.emplace_back(f(nx), f(ny), f(nz));
        if (pu >= 0) mesh.uvs.emplace_back(f(pu), f(pv));
      }
    }
  }
  // Extra bytes after binary data are ignored; extra text is an error.
  if (!reader.AtEnd() && encoding == Encoding::Ascii) return Fail("values after the last element");
  if (triangles.empty()) return Fail("no faces");
  mesh.submeshes.push_back(std::move(triangles));
  object.materials.emplace_back();
  // mesh refers into object, so this has to run before object is moved into the result, and after
  // the triangles are in place.
  CompleteNormalsAndUvs(mesh, result.generatedNormals, result.generatedUvs);
  result.objects.push_back(std::move(object));
  result.ok = true;
  return result;
}

}  // namespace rubble::fracture

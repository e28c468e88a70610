/*
 * Turns the argument list into one ToolOptions value or one error message, and works out where
 * glTF output goes. ParseArguments walks the list once from left to right, starting from the
 * struct's defaults, and the first bad argument ends the walk. Checks that depend on several
 * options wait until the walk is over, so those options may come in any order. GltfOutputFile
 * relies on the format settled there.
 */
#include "tool_options.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "fracture/mesh_file.h"

namespace rubble::tool {
namespace {

// Inclusive upper limit for --pieces, shared by the range check and its message; Usage() spells
// the number out, so the two must change together.
constexpr std::int32_t kMaxPieces = 100000;

// Splits at commas and fails unless every part is a complete, finite number. The loop runs while
// start <= size, so a trailing comma yields one more, empty part: "1,2," has size 4, start becomes
// 4, and the empty part is refused, as is an empty text. After a failure out may hold the parts
// read so far; checking how many values came is left to the caller.
bool ParseFloats(const std::string& text, std::vector<float>& out) {
  out.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    float v = 0;
    // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
    // character it cannot use, hence the end-pointer test: "1.5x" would otherwise pass as 1.5. It
    // does read "inf" and "nan", which isfinite turns away.
    const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size() || !std::isfinite(v)) return false;
    out.push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// The type of out sets the range: for the 32-bit unsigned seed, 4294967296 is out of range and
// "-1" does not parse. Trailing text returns false after out has changed ("12x" stores 12), so
// callers must give up on false.
template <typename T>
bool ParseInteger(const std::string& text, T& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::string Usage() {
  return "usage: rubble-fracture INPUT [options]\n"
         "Fractures a closed mesh into pieces (or slices it by one plane), writes the fragments and\n"
         "prints a JSON summary on standard output. Reads OBJ, glTF (.gltf, .glb), STL and PLY; every\n"
         "object and material of the input is cut as one surface.\n"
         "  -n, --pieces N            pieces to cut the mesh into (default 10, at most 100000)\n"
         "  --seed S                  seed of the random cut directions (default 0)\n"
         "  --no-x, --no-y, --no-z    keep that component of every cut normal at zero\n"
         "  --parts                   split every piece into its connected parts\n"
         "  --texture-scale U,V       scale of cut-face texture coordinates (default 1,1)\n"
         "  --texture-offset U,V      offset of cut-face texture coordinates (default 0,0)\n"
         "  --slice NX,NY,NZ[,OX,OY,OZ]  one cut by this plane (origin: the bounds centre)\n"
         "  -o, --output PATH         output directory (default 'fragments'), or the file with --single-file;\n"
         "                            a directory also gets prefractured.json, the set a scene loads frozen\n"
         "  --format obj|gltf|glb     obj (default): OBJ files; gltf, glb: one glTF file with a node per\n"
         "                            fragment (its mass in the node's extras), a set a scene loads as well:\n"
         "                            PATH when it ends in .gltf or .glb (which also chooses the format),\n"
         "                            else prefractured.gltf or .glb in the PATH folder\n"
         "  --overwrite               replace the fragments of an earlier run in a non-empty output directory\n"
         "  --mass KG                 mass shared out over the prefractured set by volume (default 1)\n"
         "  --single-file             one OBJ file with one object per fragment\n"
         "  --inside-material NAME    material name of cut faces (default 'inside')\n"
         "  --no-write                print the summary only\n"
         "  --allow-open              accept a mesh that is not closed\n"
         "Progress goes to standard error on runs longer than a second.\n"
         "  -h, --help                this text\n"
         "Exit codes: 0 done, 1 bad command line, 2 bad input mesh, 3 cannot write output, 4 internal error.\n";
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
  ToolOptions o;
  ParseResult result;
  auto fail = [&](const std::string& why) {
    result.options.reset();
    result.error = why;
    return result;
  };
  std::vector<float> values;
  bool formatGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option. A
    // leading dash is not examined, which lets negative values such as "-1,0" through. False means
    // the option was the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      // No early return: a bad argument elsewhere on the line still fails, even with --help.
      o.help = true;
    } else if (a == "-n" || a == "--pieces") {
      if (!value(v) || !ParseInteger(v, o.fracture.fragmentCount) || o.fracture.fragmentCount < 1 ||
          o.fracture.fragmentCount > kMaxPieces) {
        return fail("--pieces needs a whole number from 1 to " + std::to_string(kMaxPieces));
      }
    } else if (a == "--seed") {
      if (!value(v) || !ParseInteger(v, o.seed)) return fail("--seed needs a whole number from 0 to 4294967295");
    } else if (a == "--no-x") {
      o.fracture.xAxis = false;
    } else if (a == "--no-y") {
      o.fracture.yAxis = false;
    } else if (a == "--no-z") {
      o.fracture.zAxis = false;
    } else if (a == "--parts") {
      o.fracture.detectFloatingFragments = true;
    } else if (a == "--texture-scale" || a == "--texture-offset") {
      if (!value(v) || !ParseFloats(v, values) || values.size() != 2) return fail(a + " needs two numbers U,V");
      (a == "--texture-scale" ? o.fracture.textureScale : o.fracture.textureOffset) = Vec2(values[0], values[1]);
    } else if (a == "--slice") {
      if (!value(v) || !ParseFloats(v, values) || (values.size() != 3 && values.size() != 6)) {
        return fail("--slice needs NX,NY,NZ or NX,NY,NZ,OX,OY,OZ");
      }
      // The zero test below compares the squared length, so a normal shorter than about 1e-6 is
      // refused: 1e-7,0,0 gives 1e-14.
      o.sliceNormal = Vec3(values[0], values[1], values[2]);
      // A zero normal would put the whole mesh on one side: no cut at all.
      if (o.sliceNormal->SqrLength() < 1e-12f) return fail("--slice needs a normal that is not zero");
      if (values.size() == 6) o.sliceOrigin = Vec3(values[3], values[4], values[5]);
    } else if (a == "-o" || a == "--output") {
      if (!value(o.output) || o.output.empty()) return fail("--output needs a path");
    } else if (a == "--format") {
      if (!value(v) || (v != "obj" && v != "gltf" && v != "glb")) return fail("--format needs obj, gltf or glb");
      o.format = v == "obj" ? OutputFormat::Obj : v == "gltf" ? OutputFormat::Gltf : OutputFormat::Glb;
      formatGiven = true;
    } else if (a == "--single-file") {
      o.singleFile = true;
    } else if (a == "--inside-material") {
      if (!value(o.insideMaterial) || o.insideMaterial.empty() ||
          o.insideMaterial.find_first_of(" \t\r\n") != std::string::npos) {
        return fail("--inside-material needs a name without spaces");
      }
    } else if (a == "--no-write") {
      o.write = false;
    } else if (a == "--allow-open") {
      o.allowOpen = true;
    } else if (a == "--overwrite") {
      o.overwrite = true;
    } else if (a == "--mass") {
      if (!value(v) || !ParseFloats(v, values) || values.size() != 1 || !(values[0] > 0)) {
        return fail("--mass needs a positive number");
      }
      o.mass = values[0];
    } else if (!a.empty() && a[0] == '-') {
      return fail("unknown option '" + a + "'");
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return fail("more than one input file ('" + o.input + "', '" + a + "')");
    }
  }
  if (!o.help && o.input.empty()) return fail("no input file");
  // An explicit --format wins over the extension: -o out.glb alone selects Glb, but with --format
  // obj it stays Obj.
  const fracture::MeshFileFormat named = fracture::FormatFromPath(o.output);
  if (!formatGiven && named == fracture::MeshFileFormat::Gltf) o.format = OutputFormat::Gltf;
  if (!formatGiven && named == fracture::MeshFileFormat::Glb) o.format = OutputFormat::Glb;
  // Tests the final format, so -o out.glb --single-file is refused even without --format.
  if (o.format != OutputFormat::Obj && o.singleFile) return fail("--single-file is for OBJ output (glTF is one file anyway)");
  result.options = o;
  return result;
}

std::string GltfOutputFile(const ToolOptions& options) {
  const fracture::MeshFileFormat named = fracture::FormatFromPath(options.output);
  const bool binary = options.format == OutputFormat::Glb;
  if (named == (binary ? fracture::MeshFileFormat::Glb : fracture::MeshFileFormat::Gltf)) return options.output;
  return (std::filesystem::path(options.output) / (binary ? "prefractured.glb" : "prefractured.gltf")).string();
}

}  // namespace rubble::tool

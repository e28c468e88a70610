// rubble-fracture: fractures a mesh file ahead of time and writes the fragments as OBJ.
#include <iostream>
#include <string>
#include <vector>

#include "tool_options.h"
#include "tool_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const rubble::tool::ParseResult parsed = rubble::tool::ParseArguments(args);
  if (!parsed.options) {
    std::cerr << "rubble-fracture: error: " << parsed.error << "\nTry 'rubble-fracture --help'.\n";
    return rubble::tool::kUsage;
  }
  if (parsed.options->help) {
    std::cout << rubble::tool::Usage();
    return rubble::tool::kOk;
  }
  return rubble::tool::Run(*parsed.options, std::cout, std::cerr);
}

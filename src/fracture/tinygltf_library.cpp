// The compiled part of the header-only glTF library, configured as everywhere else in this
// library.
#define TINYGLTF_IMPLEMENTATION
#include "fracture/tinygltf_config.h"

#pragma once
// The one way this library includes tinygltf: geometry only, so no image decoding or encoding and
// no image files read from disk (textures are not needed to cut or place meshes). Include from
// .cpp files only; tinygltf_library.cpp holds the implementation.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

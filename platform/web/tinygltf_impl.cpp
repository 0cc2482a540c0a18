// The glTF loader's implementation for the browser build (the desktop links Debian's library);
// web_deps.cmake leaves stb's image reader and writer out of it and of every user of its header.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

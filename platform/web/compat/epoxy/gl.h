// The browser's OpenGL is WebGL 2, which is OpenGL ES 3.0: the renderer's GL calls come from
// its header instead of the desktop's function loader.
#pragma once
#include <GLES3/gl3.h>

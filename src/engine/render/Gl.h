#pragma once

// The one place that includes the OpenGL ES 3.0 headers, for the drawing code of this folder.
#include <GLES3/gl3.h>

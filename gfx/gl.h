// The GL API as the rendering code sees it (entry points through libepoxy).
#pragma once

#include <epoxy/gl.h>

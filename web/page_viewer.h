// The viewer the page runs, main's, for the page's entry points outside platform_web.cpp.
#pragma once

#include "app/viewer.h"

Viewer& pageViewer();

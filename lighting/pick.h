// The pick: which drawn thing lies under a pixel's centre, found on the CPU from the frame's
// own camera, clock and meshes, with the values the vertex stage hands the fragment stage
// there and their differences to the neighbouring pixels, as the shader's derivatives take them.
#pragma once

#include "lighting/frame.h"
#include "scene/camera.h"
#include "scene/vecmath.h"

// What a frame drew, as far as the pick needs it.
struct PickFrame {
    Camera camera;
    int meshToggle;      // the objects' mesh, as FrameSettings has it
    int renderingType;   // which markers are drawn
    float instanceTime;  // the scene clock the instances turned to
    Vec3 movingLightPos;
    LightMarkerModels markerModels;  // lights 1 to 6, drawn in type 12
    int width;                       // the viewport in pixels
    int height;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // not normalised: one unit of it goes one unit along the view
};

// Through the point (x, y) of the viewport, counted from its bottom left as GL counts;
// a pixel's centre is at (px + 0.5, py + 0.5).
Ray pixelRay(const Camera& camera, int width, int height, float x, float y);

// The values the rasteriser interpolates, at a point of one triangle.
struct Interpolated {
    Vec3 position;  // fragPos
    Vec3 normal;    // the vertex stage's normal, not yet normalised
    Vec3 colour;
    float s, t;
};

struct Pick {
    bool hit;
    int object;       // 0 to 9, or -1 for a light's marker
    int markerLight;  // the light a marker stands for, -1 for an object
    float along;      // the ray's parameter at the point
    Interpolated at;
    // The differences to the next pixel right and up in the 2 x 2 block the pixel belongs to:
    // dFdx and dFdy of fragPos and of texCoord.
    Vec3 dPdx, dPdy;
    float dsdx, dtdx, dsdy, dtdy;
};

// The nearest front face under the centre of pixel (px, py) beyond the ray parameter
// `beyond` (0 for the first; a fragment discarded there lets the next one show).
Pick pickPixel(const PickFrame& frame, int px, int py, float beyond = 0.0f);

// The fly camera: the one program-wide `camera`, its frame timing, mouse look and
// arrow-key flight, and the view and projection matrices built from it each frame.
// Mouse look and flight are plain functions over the state; processInput alone asks the
// window library, polling the arrow keys itself, and reads the clock.
#pragma once

#include "scene/vecmath.h"

struct GLFWwindow;

struct Camera {
    Vec3 position;
    Vec3 front;
    Vec3 up;
    Vec3 right;
    Vec3 worldUp;
    float yaw;    // radians, never wrapped
    float pitch;  // radians, held within the pitch limit by mouse look
    float movementSpeed;
    float mouseSensitivity;
    float zoom;  // horizontal field of view in degrees

    void updateCameraVectors();
};

struct FrameTiming {
    float deltaTime;
    float lastFrame;
};

extern Camera camera;
extern FrameTiming frameTiming;

constexpr float pitchLimit = 1.553f;

// The camera as it stands before main runs, direction vectors derived.
Camera startCamera();

// Mouse look over plain state; cursorPosCallback hands it the program-wide values.
void mouseLook(Camera& cam, bool& firstMouse, float& lastX, float& lastY, double x, double y);

struct ArrowKeys {
    bool up, down, left, right;
};

// Advances the timing to the clock reading and returns the new deltaTime.
float advanceFrameTiming(FrameTiming& timing, float currentFrame);
void moveCamera(Camera& cam, float step, ArrowKeys keys);

// Reads the clock, polls the four arrow keys and flies the program-wide camera.
void processInput(GLFWwindow* window);

Mat4 viewMatrix(const Camera& cam);
Mat4 projectionMatrix(const Camera& cam);

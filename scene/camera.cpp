// Fly camera state and motion.
#include "scene/camera.h"

#include <GLFW/glfw3.h>

#include <cmath>

#include "scene/clock.h"

// Turns mouse and arrow-key input into a camera pose, and the pose into view and projection
// matrices. The yaw and pitch angles are the source: startCamera and mouseLook set them, then call
// updateCameraVectors to derive front, right and up. moveCamera and viewMatrix use those vectors
// as they stand, so code that changes an angle or worldUp must call updateCameraVectors before
// either runs.
void Camera::updateCameraVectors()
{
    float cosP = static_cast<float>(std::cos(static_cast<double>(pitch)));
    float sinP = static_cast<float>(std::sin(static_cast<double>(pitch)));
    float cosY = static_cast<float>(std::cos(static_cast<double>(yaw)));
    float sinY = static_cast<float>(std::sin(static_cast<double>(yaw)));
    front = normalize({cosY * cosP, sinP, sinY * cosP});
    right = normalize(cross(front, worldUp));
    up = normalize(cross(right, front));
}

Camera startCamera()
{
    Camera cam{};
    cam.position = {0, 0, 5};
    cam.worldUp = {0, 1, 0};
    cam.yaw = 4.712f;  // a hair below 3π/2: almost, not exactly, along −z
    cam.pitch = 0;
    cam.movementSpeed = 2.5f;
    cam.mouseSensitivity = 0.001745329f;
    cam.zoom = 45;
    // Needs yaw, pitch and worldUp already set: with worldUp still zero, the cross product would
    // be zero and normalize would divide by zero.
    cam.updateCameraVectors();
    return cam;
}

Camera camera = startCamera();
FrameTiming frameTiming = {0, 0};

void mouseLook(Camera& cam, bool& firstMouse, float& lastX, float& lastY, double x, double y)
{
    // The first event only records the cursor, so both offsets come out zero and the view does not
    // jump.
    if (firstMouse) {
        lastX = static_cast<float>(x);
        lastY = static_cast<float>(y);
        firstMouse = false;
    }
    // y grows downward on screen; moving the mouse up must look up.
    float xOffset = static_cast<float>(x - lastX);
    float yOffset = static_cast<float>(lastY - y);
    lastX = static_cast<float>(x);
    lastY = static_cast<float>(y);

    cam.yaw += xOffset * cam.mouseSensitivity;
    cam.pitch += yOffset * cam.mouseSensitivity;
    // The limit, about 89 degrees, keeps front from becoming parallel to worldUp, where right
    // would have no direction.
    if (cam.pitch > pitchLimit)
        cam.pitch = pitchLimit;
    else if (cam.pitch < -pitchLimit)
        cam.pitch = -pitchLimit;
    cam.updateCameraVectors();
}

float advanceFrameTiming(FrameTiming& timing, float currentFrame)
{
    timing.deltaTime = currentFrame - timing.lastFrame;
    timing.lastFrame = currentFrame;
    return timing.deltaTime;
}

// Held keys add up: opposite ones cancel, and up with right at step 1 moves about 1.41 units, as
// front and right are perpendicular unit vectors.
void moveCamera(Camera& cam, float step, ArrowKeys keys)
{
    // Per component, so the arithmetic is the plain single-precision update.
    Vec3& p = cam.position;
    if (keys.up) {
        p.x = p.x + cam.front.x * step;
        p.y = p.y + cam.front.y * step;
        p.z = p.z + cam.front.z * step;
    }
    if (keys.down) {
        p.x = p.x - cam.front.x * step;
        p.y = p.y - cam.front.y * step;
        p.z = p.z - cam.front.z * step;
    }
    if (keys.left) {
        p.x = p.x - cam.right.x * step;
        p.y = p.y - cam.right.y * step;
        p.z = p.z - cam.right.z * step;
    }
    if (keys.right) {
        p.x = p.x + cam.right.x * step;
        p.y = p.y + cam.right.y * step;
        p.z = p.z + cam.right.z * step;
    }
}

void processInput(GLFWwindow* window)
{
    float currentFrame = static_cast<float>(readClock());
    // Scaling by elapsed time keeps the speed independent of the frame rate: 0.02 s at 2.5 units
    // per second gives a step of 0.05.
    float step = advanceFrameTiming(frameTiming, currentFrame) * camera.movementSpeed;
    ArrowKeys keys{};
    keys.up = glfwGetKey(window, GLFW_KEY_UP) == GLFW_PRESS;
    keys.down = glfwGetKey(window, GLFW_KEY_DOWN) == GLFW_PRESS;
    keys.left = glfwGetKey(window, GLFW_KEY_LEFT) == GLFW_PRESS;
    keys.right = glfwGetKey(window, GLFW_KEY_RIGHT) == GLFW_PRESS;
    moveCamera(camera, step, keys);
}

Mat4 viewMatrix(const Camera& cam)
{
    return lookAt(cam.position, cam.position + cam.front, cam.up);
}

Mat4 projectionMatrix(const Camera& cam)
{
    // Fixed aspect and planes: nothing follows the window size.
    return perspective(cam.zoom, 1.333333f, 0.1f, 100.0f);
}

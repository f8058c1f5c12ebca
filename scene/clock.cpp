// Binds the program clock to the window library's timer, and keeps the scene's pause.
#include "scene/clock.h"

#include <GLFW/glfw3.h>

ClockSource readClock = glfwGetTime;

ScenePause scenePause = {false, 0, 0};

double sceneTime(const ScenePause& pause, double clock)
{
    return (pause.paused ? pause.since : clock) - pause.stood;
}

void setScenePaused(ScenePause& pause, bool paused, double clock)
{
    if (paused == pause.paused)
        return;
    if (paused)
        pause.since = clock;
    else
        pause.stood += clock - pause.since;
    pause.paused = paused;
}

double readSceneClock() { return sceneTime(scenePause, readClock()); }

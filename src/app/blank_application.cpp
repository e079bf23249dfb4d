/*
 * Clears colour and depth to opaque black each frame and swaps the result onto the window.
 */
#include "app/blank_application.h"

#include <GL/gl.h>

void BlankApplication::onFrame(float) {
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::swapBuffers(deviceContext);
}

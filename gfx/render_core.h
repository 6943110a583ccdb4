// The rendering core set up once at start-up: the full-screen quad and the plot
// program that copies the texture on unit 0 onto the bound target.
#pragma once

class TriangleModel;
class ShaderProgram;

void initRenderCore();
void shutdownRenderCore();

TriangleModel* fullScreenQuad();
ShaderProgram* plotProgram();

// Draws the texture bound on unit 0 over the whole bound target (then waits for the GPU
// on the plain path).
void plotTexture();

// Draws the texture bound on unit 0 over the whole window's back buffer of `width` x
// `height` pixels, filtered linearly and clamped at its edges, and leaves that viewport
// set: frames drawn smaller than the window (a render scale below 1) fill it smoothly.
// Otherwise as plotTexture(), blending included.
void plotTextureScaledUp(int width, int height);

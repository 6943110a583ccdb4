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

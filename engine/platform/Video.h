// Video.h -- video output, screen scalers and screenshots.
#pragma once

#include <string>

// Sets the video mode from the configuration and prepares the renderer.
// Returns false when the video mode cannot be set.
bool InitVideo();

// Shows the finished frame in the window.
void PresentFrame();

// Writes the window surface as a BMP file; nothing is written when it cannot be created.
void SaveScreenshot(const std::string& path);

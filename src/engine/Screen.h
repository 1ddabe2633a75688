#pragma once

// Size of the drawing surface in pixels; the window backend keeps it current.
namespace Screen {
int width();
int height();
void setSize(int width, int height);
}  // namespace Screen

#pragma once

// Puts the interface into the engine: its component types ("RectTransform", "Canvas", "CanvasGroup",
// "RectMask", "Image", "Text", "Button", "ScrollRect", "LayoutGroup", "Animator", "Animation"), the
// pointer handling before every scene frame, the canvas draw pass, and the script command
//   press PATH     tap the centre of the widget at PATH (from the scene root, or below a canvas) as a
//                  player would: whatever lies on top there takes the tap; a hidden widget is not tapped.
namespace UiModule {
void registerComponents();
void install();
// Draw calls of the last interface pass.
int lastDrawCalls();
}  // namespace UiModule

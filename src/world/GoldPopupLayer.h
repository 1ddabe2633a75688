#pragma once

class GameObject;

// Gold pop-ups fly over the main screen's panels into the gold counter, but never over a dialog: while a
// menu, dialog or lesson is open they are drawn with the world, under the interface.
void placeGoldPopupLayer(GameObject& popup);
